#pragma once
// A person at the folder browser: a click on a row of its tree, by its name;
// a folder typed in its edit box.
#include <gtest/gtest.h>

#include "platform/rtl/utf.h"
#include "platform/ui/controls/folder_browser.h"
#include "platform/ui/controls/std_controls.h"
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

// Tab from the tree into the edit box (its text selected), the text typed
// over it, Return for OK.
inline void TypeInEditBox(TFolderBrowserForm& form, const WideString& text) {
    ui::SimulateKey(form.Tree(), VK_TAB);
    ui::SimulateText(*form.EditBox(), text);
    ui::SimulateKey(*form.EditBox(), VK_RETURN);
}

} // namespace testsupport
