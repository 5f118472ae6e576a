#pragma once
// A header of the higher folder, which may use the lower one.
#include "low/low.h"
