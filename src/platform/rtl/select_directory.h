#pragma once
// The folder chooser: one replaceable handler, as ShowMessage has. Without
// one (a program without windows) the person is taken to have cancelled.
// The windowing layer installs a modal chooser; tests install an answer.
#include <functional>

#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

// Given the caption and the directory to start in; true with the chosen
// directory in directory, false when cancelled (directory unchanged).
using TSelectDirectoryHandler =
    std::function<bool(const WideString& caption, WideString& directory)>;

namespace rtl {

bool ChooseDirectory(const WideString& caption, WideString& directory);
TSelectDirectoryHandler SetSelectDirectoryHandler(TSelectDirectoryHandler handler);
using TScopedSelectDirectoryHandler =
    TScopedHandler<TSelectDirectoryHandler, &SetSelectDirectoryHandler>;

} // namespace rtl
