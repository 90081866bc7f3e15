// Reading and writing the settings file (filled in with the settings file work).
#include "frame/config.h"

void readConfigFile() {}
void writeConfigFile() {}
