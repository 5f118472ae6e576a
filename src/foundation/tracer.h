#pragma once
// The trace sink lives in the runtime base, so that its destructors can trace
// too; the libraries above reach it through this header.
#include "platform/rtl/trace.h"
