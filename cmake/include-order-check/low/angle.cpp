// Includes the folder above in angle brackets: the check names it.
#include <high/high.h>
