#pragma once
// The folder browser behind rtl::BrowseForFolder (installed by
// ui::InstallDialogHandlers): a modal form with the caption, an optional
// status line, the folders as a tree and OK and Cancel. The tree shows the
// root, the folders on the way down to the one selected with the folders
// beside each of them, and the folders inside the one selected; a click or
// the arrow keys select (Left: the folder above, Right: the first inside).
// The request hears the form shown and each new selection, and may change
// the selection, the OK button and the status line meanwhile.
#include <optional>
#include <vector>

#include "platform/rtl/select_directory.h"
#include "platform/ui/form.h"

class TButton;
class TLabel;

// The folder tree of the browser, painted by its rows.
class TFolderTree : public TCustomControl {
public:
    explicit TFolderTree(TComponent* owner);
    WideString ClassName() const override { return u"TFolderTree"; }

    // The top of the tree ("/" for the whole file system).
    void SetRoot(const WideString& root);
    const WideString& Root() const { return FRoot; }
    // Selects a folder of the tree: false (nothing changed) for any other.
    bool Select(const WideString& folder);
    const WideString& Selected() const { return FSelected; }
    // A person's new selection (a click, a key).
    TNotifyEvent OnChange;

    struct TRow {
        WideString Folder;
        WideString Name;
        int Depth = 0;
    };
    const std::vector<TRow>& Rows() const { return FRows; }
    // The row's place in the control (empty when scrolled out of view).
    TRect RowRect(int index) const;
    static constexpr int kRowHeight = 18;
    // The folders listed inside any one folder, at most (the first the file
    // system gives, then sorted by name).
    static constexpr size_t kMaxFolders = 1000;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    bool MouseWheel(TShiftState shift, int delta, int x, int y) override;

protected:
    void Paint(TCanvas& canvas) override;

private:
    void Rebuild();
    int SelectedRow() const;
    void SelectByPerson(int row);
    void ScrollToSelection();
    int VisibleRows() const;

    WideString FRoot = u"/";
    WideString FSelected = u"/";
    std::vector<TRow> FRows;
    int FTopRow = 0;
};

class TFolderBrowserForm : public TForm, public TFolderBrowser {
public:
    explicit TFolderBrowserForm(TFolderBrowseRequest& request);
    WideString ClassName() const override { return u"TFolderBrowserForm"; }

    bool SetSelection(const WideString& folder) override;
    void EnableOk(bool enabled) override;
    void SetStatusText(const WideString& text) override;

    TFolderTree& Tree() const { return *FTree; }
    TButton& OkButton() const { return *FOk; }
    TButton& CancelButton() const { return *FCancel; }
    // Null without a status line.
    TLabel* StatusLabel() const { return FStatus; }

protected:
    void VisibleChanged() override;

private:
    void AnnounceSelection();

    TFolderBrowseRequest& FRequest;
    TFolderTree* FTree;
    TButton* FOk;
    TButton* FCancel;
    TLabel* FStatus = nullptr;
    bool FInitialized = false;
    bool FAnnouncing = false;
    std::optional<WideString> FAnnounced;
};

namespace ui {

// Shows the browser for the request; true with the chosen folder in it.
bool BrowseForFolder(TFolderBrowseRequest& request);

} // namespace ui
