// Includes its own folder by a path from its own folder: allowed.
#include "../low/low.h"
#include "low.h"
