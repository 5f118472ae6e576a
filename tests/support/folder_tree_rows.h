#pragma once
// A person's click on a row of the folder browser's tree, by its name.
#include <gtest/gtest.h>

#include "platform/rtl/utf.h"
#include "platform/ui/controls/folder_browser.h"
#include "platform/ui/input.h"

namespace testsupport {

inline void ClickFolderRow(TFolderTree& tree, const WideString& name) {
    for (size_t i = 0; i < tree.Rows().size(); ++i)
        if (tree.Rows()[i].Name == name) {
            const TRect rect = tree.RowRect(static_cast<int>(i));
            return ui::SimulateClick(tree, 10 + 16 * tree.Rows()[i].Depth,
                                     rect.Top + rect.Height() / 2);
        }
    ADD_FAILURE() << "no row " << rtl::Utf16ToUtf8(name);
}

} // namespace testsupport
