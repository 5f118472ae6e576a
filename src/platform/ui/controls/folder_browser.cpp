#include "platform/ui/controls/folder_browser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QDir>
#include <QString>

#include "platform/graphics/colors.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/qt_view.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrame = 1;
constexpr int kIndent = 16;
constexpr int kTextLeft = 4;
constexpr int kWheelRows = 3;

WideString Clean(const WideString& path) {
    return path.empty() ? WideString(u"/") : FromQ(QDir::cleanPath(ToQ(path)));
}

WideString ChildOf(const WideString& folder, const WideString& name) {
    return folder == u"/" ? u"/" + name : folder + u"/" + name;
}

WideString NameOf(const WideString& folder) {
    const size_t slash = folder.find_last_of(u'/');
    return folder == u"/" || slash == WideString::npos ? folder : folder.substr(slash + 1);
}

bool IsFolder(const WideString& folder) {
    std::error_code error;
    return fs::is_directory(rtl::ToOsPath(folder), error);
}

// Folder lies in root or is it (both clean).
bool LiesIn(const WideString& folder, const WideString& root) {
    if (folder == root || root == u"/") return true;
    return folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 &&
           folder[root.size()] == u'/';
}

// The folders inside one, hidden ones left out, at most kMaxFolders (the
// first the file system gives), by name whatever the case; the one on the
// way to the selection always.
std::vector<WideString> SubFolders(const WideString& folder, const WideString& keep) {
    std::vector<WideString> names;
    std::error_code error;
    fs::directory_iterator entries(rtl::ToOsPath(folder),
                                   fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::directory_iterator() && names.size() < TFolderTree::kMaxFolders;
         entries.increment(error)) {
        std::error_code kind;
        const WideString name = rtl::Utf8ToUtf16(entries->path().filename().string());
        if (!name.empty() && name[0] != u'.' && entries->is_directory(kind)) names.push_back(name);
    }
    if (!keep.empty() && std::find(names.begin(), names.end(), keep) == names.end())
        names.push_back(keep);
    std::sort(names.begin(), names.end(), [](const WideString& a, const WideString& b) {
        const int order = ToQ(a).compare(ToQ(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

} // namespace

// ---- TFolderTree

TFolderTree::TFolderTree(TComponent* owner) : TCustomControl(owner) {
    TabStop = true;
    SetColor(clWindow);
    Rebuild();
}

void TFolderTree::SetRoot(const WideString& root) {
    FRoot = Clean(root);
    FSelected = FRoot;
    FTopRow = 0;
    Rebuild();
}

bool TFolderTree::Select(const WideString& folder) {
    const WideString clean = Clean(folder);
    if (!LiesIn(clean, FRoot) || !IsFolder(clean)) return false;
    FSelected = clean;
    Rebuild();
    ScrollToSelection();
    return true;
}

// The root's row, then under each folder on the way to the selection the
// folders inside it, and those inside the selection.
void TFolderTree::Rebuild() {
    std::vector<WideString> chain{FRoot};
    for (size_t at = FRoot == u"/" ? 0 : FRoot.size(); at + 1 < FSelected.size();) {
        const size_t next = std::min(FSelected.find(u'/', at + 1), FSelected.size());
        chain.push_back(FSelected.substr(0, next));
        at = next;
    }
    FRows.clear();
    FRows.push_back({FRoot, NameOf(FRoot), 0});
    for (size_t level = 0; level < chain.size(); ++level) {
        const WideString keep = level + 1 < chain.size() ? NameOf(chain[level + 1]) : WideString();
        const auto parent = std::find_if(FRows.begin(), FRows.end(), [&](const TRow& row) {
            return row.Folder == chain[level];
        });
        if (parent == FRows.end()) break;
        std::vector<TRow> children;
        for (const WideString& name : SubFolders(chain[level], keep))
            children.push_back({ChildOf(chain[level], name), name, parent->Depth + 1});
        FRows.insert(parent + 1, children.begin(), children.end());
    }
    Invalidate();
}

int TFolderTree::SelectedRow() const {
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Folder == FSelected) return static_cast<int>(i);
    return 0;
}

int TFolderTree::VisibleRows() const { return std::max(1, (Height() - 2 * kFrame) / kRowHeight); }

void TFolderTree::ScrollToSelection() {
    const int row = SelectedRow();
    if (row < FTopRow) FTopRow = row;
    if (row >= FTopRow + VisibleRows()) FTopRow = row - VisibleRows() + 1;
    Invalidate();
}

TRect TFolderTree::RowRect(int index) const {
    const int top = kFrame + (index - FTopRow) * kRowHeight;
    if (index < FTopRow || top + kRowHeight > Height() - kFrame) return TRect{};
    return TRect{kFrame, top, Width() - kFrame, top + kRowHeight};
}

void TFolderTree::SelectByPerson(int row) {
    if (row < 0 || row >= static_cast<int>(FRows.size()) || FRows[row].Folder == FSelected) return;
    if (!Select(FRows[row].Folder)) return;
    if (OnChange) OnChange(this);
}

void TFolderTree::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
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
        for (int above = row - 1; above >= 0; --above)
            if (FRows[above].Depth < FRows[row].Depth) return SelectByPerson(above);
        return;
    case VK_RIGHT:
        if (row < last && FRows[row + 1].Depth > FRows[row].Depth) SelectByPerson(row + 1);
        return;
    default:
        return;
    }
}

bool TFolderTree::MouseWheel(TShiftState shift, int delta, int x, int y) {
    if (TCustomControl::MouseWheel(shift, delta, x, y)) return true;
    const int most = std::max(0, static_cast<int>(FRows.size()) - VisibleRows());
    FTopRow = std::clamp(FTopRow - delta / 120 * kWheelRows, 0, most);
    Invalidate();
    return true;
}

void TFolderTree::Paint(TCanvas& canvas) {
    TCustomControl::Paint(canvas);
    canvas.Font().Assign(&Font());
    for (int i = FTopRow; i < static_cast<int>(FRows.size()); ++i) {
        const TRect rect = RowRect(i);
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
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
        canvas.TextOut(left, rect.Top + (kRowHeight - canvas.TextHeight(row.Name)) / 2, row.Name);
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(ClientRect());
}

// ---- TFolderBrowserForm

TFolderBrowserForm::TFolderBrowserForm(TFolderBrowseRequest& request)
    : TForm(nullptr), FRequest(request) {
    SetCaption(u"Rechercher un dossier");
    constexpr int kWidth = 340, kHeight = 400, kMargin = 12;
    SetBounds(0, 0, kWidth, kHeight);
    auto* title =
        Captioned<TLabel>(this, this, request.Caption, kMargin, 10, kWidth - 2 * kMargin, 32);
    title->SetAutoSize(false);
    title->SetWordWrap(true);
    title->ShowAccelChar = false;
    int top = 46;
    if (request.StatusLine) {
        FStatus = Place<TLabel>(this, this, kMargin, top, kWidth - 2 * kMargin, 18);
        FStatus->SetAutoSize(false);
        FStatus->ShowAccelChar = false;
        top += 22;
    }
    constexpr int kButtonTop = kHeight - 40;
    FTree =
        Place<TFolderTree>(this, this, kMargin, top, kWidth - 2 * kMargin, kButtonTop - 10 - top);
    FTree->SetRoot(request.Root);
    if (!request.Folder.empty()) FTree->Select(request.Folder);
    FTree->OnChange = [this](TObject*) { AnnounceSelection(); };
    FOk = Captioned<TButton>(this, this, u"OK", kWidth - 2 * (75 + 8) - 4, kButtonTop, 75, 25);
    FOk->Default = true;
    FOk->ModalResult = mrOk;
    FCancel = Captioned<TButton>(this, this, u"Annuler", kWidth - 75 - kMargin, kButtonTop, 75, 25);
    FCancel->Cancel = true;
    FCancel->ModalResult = mrCancel;
    SetActiveControl(FTree);
}

bool TFolderBrowserForm::SetSelection(const WideString& folder) {
    if (!FTree->Select(folder)) return false;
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
    FInitialized = true;
    if (FRequest.OnInitialized) FRequest.OnInitialized(*this);
    AnnounceSelection();
}

// Each selection is told once; one the request sets while it hears another
// is not told again (it knows it), so a request cannot make it loop.
void TFolderBrowserForm::AnnounceSelection() {
    if (!FRequest.OnSelectionChanged || FAnnouncing) return;
    if (FAnnounced && *FAnnounced == FTree->Selected()) return;
    FAnnounced = FTree->Selected();
    FAnnouncing = true;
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

bool BrowseForFolder(TFolderBrowseRequest& request) {
    TFolderBrowserForm form(request);
    if (form.ShowModal() != mrOk) return false;
    request.Folder = form.Tree().Selected();
    return true;
}

} // namespace ui
