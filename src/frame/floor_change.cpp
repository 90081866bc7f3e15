// Floor transitions (filled in with floor play).
#include "frame/floor_change.h"

void changeFloor(int, int, int) {}
