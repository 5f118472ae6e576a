#pragma once
// The folder browser's window, behind rtl::BrowseForFolder (the hook of
// platform/rtl/folder_chooser.h, installed by ui::InstallDialogHandlers; the
// shell's browser of the wide layer asks through it): a modal form with the caption, an optional
// status line, the folders as a tree, an optional edit box and OK and
// Cancel. The tree shows the root, the folders on the way down to the one
// selected with the folders beside each of them, and the folders inside the
// one selected; a click or the arrow keys select (Left: the folder above,
// Right: the first inside). The edit box shows the selected folder's name;
// a person may type a folder there instead, and OK takes it when it is one
// of the tree. With the new dialog style the window can be resized and a
// button makes a new folder in the selected one, which the person names in
// the tree. The request hears the form shown and each new selection, and
// may change the selection, the OK button and the status line meanwhile.
#include <optional>
#include <vector>

#include "platform/rtl/folder_chooser.h"
#include "platform/ui/form.h"

class TButton;
class TEdit;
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
    // An existing folder that is the root or lies inside it (cleaned paths).
    bool Holds(const WideString& folder) const;
    // A person's new selection (a click, a key, a folder made or named).
    TNotifyEvent OnChange;

    // Makes a folder "Nouveau dossier" (or "Nouveau dossier (2)"...) in the
    // selected one, selects it and opens its name for editing; says so when
    // the file system refuses.
    void MakeFolder();
    // An edit over the selected folder's row (not the root's): Return or
    // leaving it renames the folder, Esc keeps the name. A name refused on
    // Return is said and stays for another; when leaving, the folder keeps
    // its name.
    void EditSelectedName();
    // The edit while a folder is named, else null.
    TEdit* NameEditor() const;
    // Ends the naming: applied (false, still naming, when the name is
    // refused and the person told why) or dropped.
    bool EndNaming(bool apply, bool tellRefusal);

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
    void SelectMade(const WideString& folder);
    void ScrollToSelection();
    int VisibleRows() const;
    void Tell(const WideString& text);

    WideString FRoot = u"/";
    WideString FSelected = u"/";
    std::vector<TRow> FRows;
    int FTopRow = 0;
    TEdit* FNameEdit = nullptr;
    WideString FNaming; // the folder being named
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
    // Null without the edit box.
    TEdit* EditBox() const { return FEdit; }
    // Null without the new dialog style, or when the request declines it.
    TButton* NewFolderButton() const { return FNewFolder; }
    // The folder OK took (the selection, or the one typed).
    const WideString& Chosen() const { return FChosen; }

    static constexpr int kWidth = 380;
    static constexpr int kHeight = 420;

protected:
    void VisibleChanged() override;

private:
    int PlaceTop(int top);
    void PlaceBottom();
    void SelectionChanged();
    void ShowSelectedName();
    void AnnounceSelection();
    void Accept();
    void Refuse(const WideString& named, const WideString& folder);

    TFolderBrowseRequest& FRequest;
    TFolderTree* FTree = nullptr;
    TButton* FOk = nullptr;
    TButton* FCancel = nullptr;
    TLabel* FStatus = nullptr;
    TEdit* FEdit = nullptr;
    TButton* FNewFolder = nullptr;
    WideString FShownName; // what the edit box was given for the selection
    WideString FChosen;
    bool FInitialized = false;
    bool FAnnouncing = false;
    std::optional<WideString> FAnnounced;
};

namespace ui {

// Shows the browser for the request; true with the chosen folder in it.
bool BrowseForFolder(TFolderBrowseRequest& request);

} // namespace ui
