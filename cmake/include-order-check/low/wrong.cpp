// Includes a header of the folder above its own: the check names it.
#include "high/high.h"
#include "low/low.h"
