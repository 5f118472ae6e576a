// Includes the folder above by a path from its own folder: the check names it.
#include "../high/high.h"
