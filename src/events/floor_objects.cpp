// Floor objects (filled in with the items work).
#include "events/floor_objects.h"

void openFloorObjects() {}
