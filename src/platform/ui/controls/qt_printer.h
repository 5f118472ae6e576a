#pragma once
// The Qt side of Printer(); included by this folder's sources only.
#include <QPrinter>
#include <functional>

#include "platform/ui/controls/printer.h"

namespace ui {

// Draws on a printer set as Printer() is, titled; raises EPrinter when there
// is nowhere to print. A PDF file is written beside the one named and takes
// its place only once whole: a print that fails raises EPrinter (or the
// file error) and leaves the old file as it was.
void PrintOnChosenPrinter(const WideString& title, const std::function<void(QPrinter&)>& draw);

} // namespace ui
