#pragma once
// The Qt side of Printer(); included by this folder's sources only.
#include <QPrinter>

#include "platform/ui/controls/printer.h"

namespace ui {

// A printer set as Printer() is, titled; raises EPrinter when there is
// nowhere to print.
void ConfigurePrinter(QPrinter& printer, const WideString& title);

} // namespace ui
