// Message signs (filled in with the message files).
#include "events/messages.h"

#include "world/play.h"

void showMessageFile() { pendingAction = 0; }
