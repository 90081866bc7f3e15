// The higher layer's header, which uses the lower one.
#pragma once

#include "low/bottom.h"
