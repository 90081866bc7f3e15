// The lower layer's header.
#pragma once

#include <cstdint>
