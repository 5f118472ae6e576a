/*
 * Lets a person choose a folder at or under a root, in a modal window built from a request. The
 * tree keeps a root, a selection and a flat list of rows that is rebuilt from the disk whenever
 * the selection moves, showing just the folders along the way to it. Changes made in the tree
 * reach the form through OnChange; the form then updates its edit box and tells the request. OK
 * checks the selected or typed folder against the tree before accepting it, and BrowseForFolder
 * copies the result into the request. Paths are compared as strings, so they must be cleaned
 * first.
 */
#include "platform/ui/controls/folder_browser.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>

#include <QDir>
#include <QString>

#include "platform/graphics/colors.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/message_box.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/qt_view.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrame = 1;
constexpr int kIndent = 16;
constexpr int kTextLeft = 4;
constexpr int kWheelRows = 3;

// Gives each folder one spelling, which the comparisons below rely on: "/srv//data/../www/"
// becomes "/srv/www". An empty path means the top of the file system.
WideString Clean(const WideString& path) {
    return path.empty() ? WideString(u"/") : FromQ(QDir::cleanPath(ToQ(path)));
}

// "/" already ends in the separator; joining it like the others would give "//srv".
WideString ChildOf(const WideString& folder, const WideString& name) {
    return folder == u"/" ? u"/" + name : folder + u"/" + name;
}

// "/srv/www" gives "www"; "/" has no last part and stands for itself.
WideString NameOf(const WideString& folder) {
    const size_t slash = folder.find_last_of(u'/');
    return folder == u"/" || slash == WideString::npos ? folder : folder.substr(slash + 1);
}

// "/srv/www" gives "/srv"; "/srv", whose one slash is at 0, gives "/", and so does "/" itself.
WideString ParentOf(const WideString& folder) {
    const size_t slash = folder.find_last_of(u'/');
    return slash == 0 || slash == WideString::npos ? WideString(u"/") : folder.substr(0, slash);
}

WideString Quoted(const WideString& text) { return u"« " + text + u" »"; }

// The folder a typed text names: a path from the top of the file system, or
// a name or path under the selected folder ('\' read as '/', as every path).
WideString TypedFolder(WideString typed, const WideString& selected) {
    std::replace(typed.begin(), typed.end(), u'\\', u'/');
    // With "/srv" selected, "../opt" becomes "/srv/../opt" and then "/opt". The result may thus
    // leave the root, so the caller has to check it with Holds. An empty text gives the selected
    // folder.
    return Clean(typed.starts_with(u'/') ? typed : ChildOf(selected, typed));
}

// The error_code form answers false for a missing or unreadable path instead of throwing. A link
// to a folder counts as a folder.
bool IsFolder(const WideString& folder) {
    std::error_code error;
    return fs::is_directory(rtl::ToOsPath(folder), error);
}

// Folder lies in root or is it (both clean).
bool LiesIn(const WideString& folder, const WideString& root) {
    if (folder == root || root == u"/") return true;
    // The slash test keeps "/srv/www2" out of "/srv/www", though its first characters match. The
    // size test comes first so that the index is valid.
    return folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 &&
           folder[root.size()] == u'/';
}

// The folders inside one, hidden ones left out, at most kMaxFolders (the
// first the file system gives), by name whatever the case; the one on the
// way to the selection always.
std::vector<WideString> SubFolders(const WideString& folder, const WideString& keep) {
    std::vector<WideString> names;
    std::error_code error;
    // On failure the iterator is at its end and error is set, so the loop is skipped and the
    // result holds at most keep.
    fs::directory_iterator entries(rtl::ToOsPath(folder),
                                   fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::directory_iterator() && names.size() < TFolderTree::kMaxFolders;
         entries.increment(error)) {
        // Has its own error code, so that one entry whose kind cannot be read is left out without
        // ending the listing.
        std::error_code kind;
        const WideString name = rtl::Utf8ToUtf16(entries->path().filename().string());
        if (!name.empty() && name[0] != u'.' && entries->is_directory(kind)) names.push_back(name);
    }
    // Covers a folder on the way that is hidden or beyond the limit; the list can then hold
    // kMaxFolders + 1 names.
    if (!keep.empty() && std::find(names.begin(), names.end(), keep) == names.end())
        names.push_back(keep);
    std::sort(names.begin(), names.end(), [](const WideString& a, const WideString& b) {
        const int order = ToQ(a).compare(ToQ(b), Qt::CaseInsensitive);
        // Names that differ only in case, such as "Data" and "data", are ordered by their code
        // units, so their order does not depend on the file system's.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

// The new folder's name, then the same with (2), (3)... while taken.
constexpr const char16_t* kNewFolderName = u"Nouveau dossier";

// Makes a new folder in parent: its path, or empty (errno set) when the
// file system refuses, or kMaxFolders names are taken.
WideString MakeNewFolderIn(const WideString& parent) {
    for (size_t n = 1; n <= TFolderTree::kMaxFolders; ++n) {
        WideString name = kNewFolderName;
        // The first try has no number; the second gives "Nouveau dossier (2)".
        if (n > 1) name += u" (" + rtl::Utf8ToUtf16(std::to_string(n)) + u")";
        WideString folder = ChildOf(parent, name);
        // mkdir both tests the name and takes it, leaving no moment between the two for another
        // program to create it.
        if (::mkdir(rtl::ToOsPath(folder).c_str(), 0777) == 0) return folder;
        // Only a taken name is worth another number; any other error would meet the next name too.
        if (errno != EEXIST) return {};
    }
    return {};
}

// Why a folder cannot take that name (it is renamed otherwise); empty when
// it took it, or has it already.
WideString RenameFolder(const WideString& folder, const WideString& name) {
    // Ending a naming without an edit lands here and leaves the disk alone.
    if (name == NameOf(folder)) return {};
    // A separator would turn the rename into a move to another folder, and "." and ".." already
    // stand for existing ones.
    if (name.empty() || name == u"." || name == u".." ||
        name.find_first_of(u"/\\") != WideString::npos)
        return Quoted(name) + u" ne peut pas nommer un dossier.";
    if (rtl::RenameWithoutReplacing(folder, ChildOf(ParentOf(folder), name))) return {};
    if (errno == EEXIST) return u"Le nom " + Quoted(name) + u" est déjà pris dans ce dossier.";
    return u"Impossible de renommer le dossier " + Quoted(NameOf(folder)) + u".";
}

// The edit that names a folder of the tree anew over its row.
class TFolderNameEdit : public TEdit {
public:
    // The tree both owns the edit and is its parent; the edit stays hidden until EditSelectedName
    // places it over a row.
    explicit TFolderNameEdit(TFolderTree& tree) : TEdit(&tree), FTree(tree) {
        SetVisible(false);
        TabStop = false;
        SetParent(&tree);
    }
    WideString ClassName() const override { return u"TFolderNameEdit"; }
    // Return and Esc end the naming instead of clicking the form's buttons.
    bool WantsDialogKey(uint16_t key) const override {
        return key == VK_RETURN || key == VK_ESCAPE;
    }
    void KeyDown(uint16_t& key, TShiftState shift) override {
        TEdit::KeyDown(key, shift);
        if (key != VK_RETURN && key != VK_ESCAPE) return;
        const bool apply = key == VK_RETURN;
        // Marks the key as used, after apply has been read from it.
        key = 0;
        FTree.EndNaming(apply, true);
    }

protected:
    // Leaving the edit applies the name, but a refused one is dropped without a message and the
    // folder keeps its old name.
    void DoExit() override {
        TEdit::DoExit();
        FTree.EndNaming(true, false);
    }

private:
    TFolderTree& FTree;
};

} // namespace

// ---- TFolderTree

TFolderTree::TFolderTree(TComponent* owner) : TCustomControl(owner) {
    TabStop = true;
    SetColor(clWindow);
    Rebuild();
}

// Takes the root as given, without checking that it exists, selects it and does not fire OnChange.
void TFolderTree::SetRoot(const WideString& root) {
    FRoot = Clean(root);
    FSelected = FRoot;
    FTopRow = 0;
    Rebuild();
}

// Refuses, with nothing changed, a path outside the root or one that is no folder. It does not
// fire OnChange: callers that need it told do so themselves.
bool TFolderTree::Select(const WideString& folder) {
    const WideString clean = Clean(folder);
    if (!Holds(clean)) return false;
    FSelected = clean;
    // Must precede the scrolling, which looks the selection up in the new rows.
    Rebuild();
    ScrollToSelection();
    return true;
}

bool TFolderTree::Holds(const WideString& folder) const {
    return LiesIn(folder, FRoot) && IsFolder(folder);
}

// Selects a folder this control has just made or renamed and, unlike Select alone, fires OnChange.
// A folder already selected is not told again.
void TFolderTree::SelectMade(const WideString& folder) {
    if (folder == FSelected || !Select(folder)) return;
    if (OnChange) OnChange(this);
}

void TFolderTree::Tell(const WideString& text) {
    const TForm* form = ui::ParentForm(this);
    ui::MessageBox(text, form ? form->Caption() : WideString(), TMsgDlgType::mtError,
                   TMsgButtons::mbOK);
}

void TFolderTree::MakeFolder() {
    // A pending rename can change the path of the selected folder, so it is settled before
    // FSelected is used as the parent.
    EndNaming(true, false);
    const WideString made = MakeNewFolderIn(FSelected);
    if (made.empty())
        return Tell(u"Impossible de créer un dossier dans " + Quoted(NameOf(FSelected)) + u".");
    SelectMade(made);
    EditSelectedName();
}

// FNaming, the path of the folder being named, is what marks a naming as open; the edit itself is
// kept, hidden, between namings.
TEdit* TFolderTree::NameEditor() const { return FNaming.empty() ? nullptr : FNameEdit; }

void TFolderTree::EditSelectedName() {
    const int row = SelectedRow();
    // The root keeps its name here: renaming it would move the path that every other row hangs
    // from.
    if (FSelected == FRoot || !Showing()) return;
    if (!FNameEdit) FNameEdit = new TFolderNameEdit(*this);
    // RowRect is empty for a row out of view, so the row has to be brought in before its place is
    // asked.
    ScrollToSelection();
    const TRect rect = RowRect(row);
    // Starts 3 pixels before the row's text: at depth 2 the text is at 1 + 4 + 2 * 16 = 37 and the
    // edit at 34.
    const int left = kFrame + kTextLeft + FRows[static_cast<size_t>(row)].Depth * kIndent - 3;
    FNameEdit->SetBounds(left, rect.Top - 1, std::max(kIndent, Width() - kFrame - left),
                         kRowHeight + 2);
    FNameEdit->SetText(FRows[static_cast<size_t>(row)].Name);
    // Remembers the path itself, so that the rename applies to this folder even if the selection
    // moves meanwhile.
    FNaming = FSelected;
    FNameEdit->Show();
    FNameEdit->SetFocus();
}

// Closes the open naming, renaming the folder if apply is set. Returns false only after telling a
// refusal; with no naming open it does nothing and returns true, so callers may call it first
// without asking.
bool TFolderTree::EndNaming(bool apply, bool tellRefusal) {
    if (FNaming.empty()) return true;
    const WideString name = FNameEdit->Text();
    const WideString refusal = apply ? RenameFolder(FNaming, name) : WideString();
    if (!refusal.empty() && tellRefusal) {
        Tell(refusal);
        FNameEdit->SetFocus();
        FNameEdit->SelectAll();
        return false;
    }
    // An unchanged name counts as renamed too; SelectMade then does nothing if that folder is
    // still selected.
    const bool renamed = apply && refusal.empty();
    // Worked out before FNaming, which it is built from, is cleared.
    const WideString folder = ChildOf(ParentOf(FNaming), name);
    // Cleared first: the focus leaving the edit below ends no naming again.
    FNaming.clear();
    // Takes the focus back only from the edit, so that another control that has it keeps it.
    if (FNameEdit->Focused()) SetFocus();
    FNameEdit->Hide();
    // The old path is gone after a rename; this moves the selection to the new one, rebuilds the
    // rows and tells the listener.
    if (renamed) SelectMade(folder);
    return true;
}

// The root's row, then under each folder on the way to the selection the
// folders inside it, and those inside the selection.
void TFolderTree::Rebuild() {
    std::vector<WideString> chain{FRoot};
    // Cuts the selection at each slash after the root. Root "/srv" and selection "/srv/www/site"
    // give "/srv", "/srv/www" and "/srv/www/site". For "/" the search starts at 0, its own slash;
    // when root and selection are equal, no step is made.
    for (size_t at = FRoot == u"/" ? 0 : FRoot.size(); at + 1 < FSelected.size();) {
        const size_t next = std::min(FSelected.find(u'/', at + 1), FSelected.size());
        chain.push_back(FSelected.substr(0, next));
        at = next;
    }
    FRows.clear();
    FRows.push_back({FRoot, NameOf(FRoot), 0});
    for (size_t level = 0; level < chain.size(); ++level) {
        // The next folder on the way is forced into the list, as the following level must find its
        // row to put children under it.
        const WideString keep = level + 1 < chain.size() ? NameOf(chain[level + 1]) : WideString();
        const auto parent = std::find_if(FRows.begin(), FRows.end(), [&](const TRow& row) {
            return row.Folder == chain[level];
        });
        if (parent == FRows.end()) break;
        std::vector<TRow> children;
        for (const WideString& name : SubFolders(chain[level], keep))
            children.push_back({ChildOf(chain[level], name), name, parent->Depth + 1});
        // Children go directly after their parent, which keeps the flat list in tree order. They
        // are collected apart first because inserting into FRows makes parent invalid.
        FRows.insert(parent + 1, children.begin(), children.end());
    }
    Invalidate();
}

// Falls back to row 0, the root's, which Rebuild puts in first, so the result is a valid index.
int TFolderTree::SelectedRow() const {
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Folder == FSelected) return static_cast<int>(i);
    return 0;
}

// Counts whole rows, and at least one so that scrolling still works in a control too low for a
// row.
int TFolderTree::VisibleRows() const { return std::max(1, (Height() - 2 * kFrame) / kRowHeight); }

void TFolderTree::ScrollToSelection() {
    const int row = SelectedRow();
    if (row < FTopRow) FTopRow = row;
    // Puts a row below the view last in it: row 12 with 10 visible rows gives 12 - 10 + 1 = 3 as
    // the top row.
    if (row >= FTopRow + VisibleRows()) FTopRow = row - VisibleRows() + 1;
    Invalidate();
}

// Empty for a row above the view or one that does not fit wholly inside the bottom frame.
TRect TFolderTree::RowRect(int index) const {
    const int top = kFrame + (index - FTopRow) * kRowHeight;
    if (index < FTopRow || top + kRowHeight > Height() - kFrame) return TRect{};
    return TRect{kFrame, top, Width() - kFrame, top + kRowHeight};
}

void TFolderTree::SelectByPerson(int row) {
    // The range check is made here so that the mouse and key handlers can pass row - 1, row + 1 or
    // a point below the last row as it comes.
    if (row < 0 || row >= static_cast<int>(FRows.size()) || FRows[row].Folder == FSelected) return;
    // The argument refers into FRows, which Select rebuilds. Select works on a cleaned copy, and
    // the old row must not be read afterwards.
    if (!Select(FRows[row].Folder)) return;
    if (OnChange) OnChange(this);
}

void TFolderTree::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    // Without the test of y, a click on the top frame would select the first visible row, as a
    // small negative number divides to 0.
    if (button == TMouseButton::mbLeft && y >= kFrame)
        SelectByPerson(FTopRow + (y - kFrame) / kRowHeight);
}

void TFolderTree::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    const int row = SelectedRow();
    const int last = static_cast<int>(FRows.size()) - 1;
    switch (key) {
    case VK_UP:
        return SelectByPerson(row - 1);
    case VK_DOWN:
        return SelectByPerson(row + 1);
    case VK_HOME:
        return SelectByPerson(0);
    case VK_END:
        return SelectByPerson(last);
    case VK_LEFT:
        // The nearest row above with a smaller depth is the parent; the root has none, so nothing
        // happens there.
        for (int above = row - 1; above >= 0; --above)
            if (FRows[above].Depth < FRows[row].Depth) return SelectByPerson(above);
        return;
    case VK_RIGHT:
        // Children follow their parent directly, so a deeper next row is the first child.
        if (row < last && FRows[row + 1].Depth > FRows[row].Depth) SelectByPerson(row + 1);
        return;
    default:
        return;
    }
}

bool TFolderTree::MouseWheel(TShiftState shift, int delta, int x, int y) {
    if (TCustomControl::MouseWheel(shift, delta, x, y)) return true;
    EndNaming(true, false); // its row moves away
    // Counted after EndNaming, which may rebuild the rows. It is 0 when all rows fit.
    const int most = std::max(0, static_cast<int>(FRows.size()) - VisibleRows());
    // A positive delta goes up: 120 moves the top row from 5 to 5 - 1 * 3 = 2. The clamp stops at
    // the first row and at the last full view.
    FTopRow = std::clamp(FTopRow - delta / 120 * kWheelRows, 0, most);
    Invalidate();
    return true;
}

void TFolderTree::Paint(TCanvas& canvas) {
    TCustomControl::Paint(canvas);
    canvas.Font().Assign(&Font());
    for (int i = FTopRow; i < static_cast<int>(FRows.size()); ++i) {
        const TRect rect = RowRect(i);
        // The rows after one that does not fit cannot fit either.
        if (rect.IsEmpty()) break;
        const TRow& row = FRows[static_cast<size_t>(i)];
        const bool selected = row.Folder == FSelected;
        const int left = kFrame + kTextLeft + row.Depth * kIndent;
        const int width = canvas.TextWidth(row.Name);
        if (selected) {
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.Brush().SetColor(clHighlight);
            canvas.FillRect(TRect{left - 2, rect.Top, left + width + 2, rect.Bottom});
        }
        // A clear brush keeps the text from painting its own background over the highlight.
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
        canvas.TextOut(left, rect.Top + (kRowHeight - canvas.TextHeight(row.Name)) / 2, row.Name);
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(ClientRect());
}

// ---- TFolderBrowserForm

namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kEditHeight = 22;

// Kept at the edges named, stretched between two.
TAnchors AnchoredTo(bool left, bool top, bool right, bool bottom) {
    return TAnchors{.Left = left, .Top = top, .Right = right, .Bottom = bottom};
}

} // namespace

TFolderBrowserForm::TFolderBrowserForm(TFolderBrowseRequest& request)
    : TForm(nullptr), FRequest(request) {
    SetCaption(u"Rechercher un dossier");
    SetBounds(0, 0, kWidth, kHeight);
    const int top = PlaceTop(10);
    PlaceBottom();
    // The tree fills what the top and bottom parts leave, so both are placed before it. FEdit is
    // null when the request wants no edit box.
    const int treeBottom = (FEdit ? FEdit->Top() : FOk->Top()) - 10;
    FTree = Place<TFolderTree>(this, this, kMargin, top, kWidth - 2 * kMargin, treeBottom - top);
    FTree->SetAnchors(AnchoredTo(true, true, true, true));
    FTree->SetTabOrder(0);
    FTree->SetRoot(request.Root);
    // A starting folder that Select refuses leaves the root selected.
    if (!request.Folder.empty()) FTree->Select(request.Folder);
    FTree->OnChange = [this](TObject*) { SelectionChanged(); };
    ShowSelectedName();
    SetActiveControl(FTree);
    // A dialog of the old style keeps its size; the new one may grow.
    if (request.NewDialogStyle) {
        SetConstraints(TSizeConstraints{.MinWidth = kWidth, .MinHeight = kHeight});
        return;
    }
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetConstraints(TSizeConstraints{
        .MinWidth = kWidth, .MinHeight = kHeight, .MaxWidth = kWidth, .MaxHeight = kHeight});
}

// The caption and the status line, from the top; returns where the tree starts.
int TFolderBrowserForm::PlaceTop(int top) {
    auto* title =
        Captioned<TLabel>(this, this, FRequest.Caption, kMargin, top, kWidth - 2 * kMargin, 32);
    title->SetAutoSize(false);
    title->SetWordWrap(true);
    // The text comes from the caller, so an '&' in it is shown and not taken as a shortcut mark.
    title->ShowAccelChar = false;
    title->SetAnchors(AnchoredTo(true, true, true, false));
    top += 36;
    // With top at 10 the tree starts at 46, or at 68 when there is a status line.
    if (!FRequest.StatusLine) return top;
    FStatus = Place<TLabel>(this, this, kMargin, top, kWidth - 2 * kMargin, 18);
    FStatus->SetAutoSize(false);
    FStatus->ShowAccelChar = false;
    FStatus->SetAnchors(AnchoredTo(true, true, true, false));
    return top + 22;
}

// The edit box and the buttons, from the bottom, kept there when the window grows.
void TFolderBrowserForm::PlaceBottom() {
    constexpr int kButtonTop = kHeight - 40;
    const TAnchors bottomLeft = AnchoredTo(true, false, false, true);
    const TAnchors bottomRight = AnchoredTo(false, false, true, true);
    if (FRequest.EditBox) {
        constexpr int kEditTop = kButtonTop - 10 - kEditHeight;
        constexpr int kLabelWidth = 60;
        auto* label =
            Captioned<TLabel>(this, this, u"&Dossier :", kMargin, kEditTop + 4, kLabelWidth, 18);
        label->SetAnchors(bottomLeft);
        FEdit = Place<TEdit>(this, this, kMargin + kLabelWidth, kEditTop,
                             kWidth - 2 * kMargin - kLabelWidth, kEditHeight);
        FEdit->SetAnchors(AnchoredTo(true, false, true, true));
        label->SetFocusControl(FEdit);
    }
    if (FRequest.NewDialogStyle && FRequest.NewFolderButton) {
        FNewFolder = Captioned<TButton>(this, this, u"&Créer un nouveau dossier", kMargin,
                                        kButtonTop, 170, kButtonHeight);
        FNewFolder->SetAnchors(bottomLeft);
        FNewFolder->OnClick = [this](TObject*) { FTree->MakeFolder(); };
    }
    // This leaves 8 pixels between the buttons: OK ends at kWidth - 170 + 75 = kWidth - 95 and
    // Cancel starts at kWidth - 87.
    FOk = Captioned<TButton>(this, this, u"OK", kWidth - 2 * (kButtonWidth + 8) - 4, kButtonTop,
                             kButtonWidth, kButtonHeight);
    FOk->Default = true;
    FOk->SetAnchors(bottomRight);
    // OK sets no ModalResult of its own, as Accept may refuse and keep the window open.
    FOk->OnClick = [this](TObject*) { Accept(); };
    FCancel = Captioned<TButton>(this, this, u"Annuler", kWidth - kButtonWidth - kMargin,
                                 kButtonTop, kButtonWidth, kButtonHeight);
    FCancel->Cancel = true;
    FCancel->ModalResult = mrCancel;
    FCancel->SetAnchors(bottomRight);
}

// Select fires no OnChange, so the edit box and the request are updated here. Before the window is
// first shown nothing is told; VisibleChanged does that later.
bool TFolderBrowserForm::SetSelection(const WideString& folder) {
    if (!FTree->Select(folder)) return false;
    ShowSelectedName();
    if (FInitialized) AnnounceSelection();
    return true;
}

void TFolderBrowserForm::EnableOk(bool enabled) { FOk->SetEnabled(enabled); }

void TFolderBrowserForm::SetStatusText(const WideString& text) {
    if (FStatus) FStatus->SetCaption(text);
}

void TFolderBrowserForm::VisibleChanged() {
    TForm::VisibleChanged();
    if (!Visible() || FInitialized) return;
    // Set before the callback, so that a SetSelection made inside OnInitialized is announced at
    // once. The call below then finds that selection already told and stays silent.
    FInitialized = true;
    if (FRequest.OnInitialized) FRequest.OnInitialized(*this);
    AnnounceSelection();
}

void TFolderBrowserForm::SelectionChanged() {
    ShowSelectedName();
    AnnounceSelection();
}

// The edit box follows the selection, whatever was typed there.
void TFolderBrowserForm::ShowSelectedName() {
    if (!FEdit) return;
    // Kept so that Accept can tell a typed text from the name put here.
    FShownName = NameOf(FTree->Selected());
    FEdit->SetText(FShownName);
}

// OK: the selected folder, unless the edit box names another.
void TFolderBrowserForm::Accept() {
    const bool typed = FEdit && FEdit->Text() != FShownName;
    const WideString folder =
        typed ? TypedFolder(FEdit->Text(), FTree->Selected()) : FTree->Selected();
    // The selected folder is checked too, since it may have been removed from the disk while the
    // window was open.
    if (FTree->Holds(folder)) {
        FChosen = folder;
        return SetModalResult(mrOk);
    }
    if (typed && FRequest.OnValidateFailed) {
        // The callback decides: false closes the window as cancelled, true leaves it open for
        // another try.
        if (!FRequest.OnValidateFailed(*this, FEdit->Text())) return SetModalResult(mrCancel);
    } else {
        Refuse(typed ? FEdit->Text() : folder, folder);
    }
    if (!FEdit || !FEdit->CanFocus()) return;
    FEdit->SetFocus();
    FEdit->SelectAll();
}

// Says why the folder named (as the person typed it) cannot be chosen.
void TFolderBrowserForm::Refuse(const WideString& named, const WideString& folder) {
    // A folder that exists outside the root is shown by its full path; one that does not exist is
    // shown as typed.
    const WideString text =
        IsFolder(folder)
            ? u"Le dossier " + Quoted(folder) + u" n'est pas dans " + Quoted(FTree->Root()) + u"."
            : u"Le dossier " + Quoted(named) + u" n'existe pas.";
    ui::MessageBox(text, Caption(), TMsgDlgType::mtError, TMsgButtons::mbOK);
}

// Each selection is told once; one the request sets while it hears another
// is not told again (it knows it), so a request cannot make it loop.
void TFolderBrowserForm::AnnounceSelection() {
    if (!FRequest.OnSelectionChanged || FAnnouncing) return;
    if (FAnnounced && *FAnnounced == FTree->Selected()) return;
    FAnnounced = FTree->Selected();
    FAnnouncing = true;
    // Clears the flag on every way out, an exception from the callback included; left set, it
    // would silence all later announcements.
    struct TDone {
        explicit TDone(bool& flag) : Flag(flag) {}
        TDone(const TDone&) = delete;
        TDone& operator=(const TDone&) = delete;
        ~TDone() { Flag = false; }
        bool& Flag;
    } done{FAnnouncing};
    FRequest.OnSelectionChanged(*this, FTree->Selected());
}

namespace ui {

// Returns true with the choice in request.Folder; on cancel that field keeps the caller's value.
// The form holds a reference to the request, whose callbacks run inside ShowModal.
bool BrowseForFolder(TFolderBrowseRequest& request) {
    TFolderBrowserForm form(request);
    if (form.ShowModal() != mrOk) return false;
    request.Folder = form.Chosen();
    return true;
}

} // namespace ui
