// The status bar (filled in with the items work).
#include "events/status_bar.h"

int32_t statusBarTopOnly = 0;

void drawStatusBar() {}
