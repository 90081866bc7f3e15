// Reading the debug file (filled in with floor play).
#include "frame/debug_file.h"

int readDebugFile() { return 0; }
