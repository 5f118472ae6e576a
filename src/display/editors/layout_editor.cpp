// The layout editor side of the settings dialog: the module list and its
// buttons, the window's size and colour, loading, saving and rescaling
// models.
#include <algorithm>
#include <map>
#include <string>

#include "controls/kv_action_list.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_label_info.h"
#include "controls/kv_pickers.h"
#include "controls/kv_std_controls.h"
#include "controls/kv_string_grid.h"
#include "dialogs/kv_dialog_edit.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_open_save.h"
#include "display/editors/layout_commands.h"
#include "display/editors/main_parameters_dialog.h"
#include "display/editors/settings_host.h"
#include "display/modules/display_model.h"
#include "display/modules/display_module.h"
#include "display/modules/module_factory.h"
#include "foundation/file_utils.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/form.h"
#include "racedb/kv_message.h"
#include "unicode/text/wide_paths.h"

namespace {

// Caption and pattern, parted by the bar, for both the open and the save chooser. BtnSaveClick
// adds the same extension to names that lack it.
constexpr const char16_t* kModelFilter = u"*.dis|*.dis";
// The right half that the editing mode uncovers.
constexpr int kRight = TDialogMainFormParameters::kDesignedWidth;
// Room between the module list's group and the Ok button below it, and
// between the list and the group's bottom.
constexpr int kOkGap = 4;
constexpr int kListBottom = 8;

// The screen point of the control's bottom-left corner, where input boxes open.
TPoint BelowLeft(const TControl& control) {
    return control.ClientToScreen(TPoint{0, control.Height()});
}

// Copy and Paste both take the name from here. As the buffer is a file, copied modules do not
// depend on the board's list and can be pasted after another model has been loaded.
WideString CopyBufferFile() { return GetStartDirectory() + u"copy.ini"; }

} // namespace

// Creates the controls of the right half, hidden until ActionEditExecute shows them. Hooking comes
// last because it uses the buttons made by MakeModuleList; the load, save, resize and grid font
// buttons are not made here and must exist before the call.
void TDialogMainFormParameters::MakeEditorSide() {
    GBWindow = Captioned<TKVGroupBox>(this, this, u"Main Window", kRight + 8, 4, 435, 48);
    EditWidth = new TKVEditNum(this);
    EditHeight = new TKVEditNum(this);
    // The edits stand at 16 and 106, each 60 wide with a 16 wide up-down at its right edge. The
    // second pair ends at 182, before the colour editor at 196.
    int left = 16;
    for (TKVEditNum* edit : {EditWidth, EditHeight}) {
        edit->SetParent(GBWindow);
        edit->SetBounds(left, 18, 60, 21);
        left += 90;
    }
    UpDownWidth = new TKVUpDown(this);
    UpDownHeight = new TKVUpDown(this);
    for (auto [buttons, edit] :
         {std::pair{UpDownWidth, EditWidth}, std::pair{UpDownHeight, EditHeight}}) {
        buttons->SetParent(GBWindow);
        buttons->SetBounds(edit->Left() + edit->Width(), edit->Top(), 16, edit->Height());
        buttons->Increment = 10;
        buttons->SetAssociateEdit(edit);
    }
    EditColor = new TKVEditColor(this);
    EditColor->SetParent(GBWindow);
    EditColor->SetBounds(196, 18, 100, 21);
    GBWindow->Hide();
    MakeModuleList();
    HookEditorButtons();
}

void TDialogMainFormParameters::MakeModuleList() {
    GBDisplayModule =
        Captioned<TKVGroupBox>(this, this, u"Display Module", kRight + 8, 56, 435, 440);
    Grid = new TKVStringGrid(this);
    Grid->SetParent(GBDisplayModule);
    Grid->SetBounds(16, 16, 310, 416);
    Grid->SetColCount(3);
    Grid->SetFixedCols(0);
    // A fixed number of rows plus the title row, whatever the number of modules. Rows after the
    // last module stay blank, and the commands have to allow for them in a selection.
    Grid->SetRowCount(kListedModules + 1);
    Grid->SetFixedRows(1);
    const int widths[] = {27, 47, 218};
    // Widths are set by columns counted from 0, while the cell callbacks below count them from 1:
    // the 218 wide column is 2 here and 3 there.
    for (int col = 0; col < 3; ++col)
        Grid->SetColWidths(col, widths[col]);
    Grid->SetOptions(Grid->Options() | goRowSelect | goRangeSelect | goColSizing);
    // The rows Move and the font steps act on stay marked while the focus
    // is on those buttons.
    Grid->ShowAlwaysCaption = true;
    Grid->OnGetCellTitle = [](TObject*, int col, int, WideString& text, TKVGridColType& type) {
        text = col == 2 ? u"Type" : col == 3 ? u"Description" : u"";
        type = col == 3 ? 0 : 1;
    };
    // Cells are read from the host's list each time they are asked for, so the grid holds no copy
    // to keep up to date. The row number is also the module's position in the list.
    Grid->OnGetCell = [this](TObject*, int col, int row, WideString& text, TKVGridColType& type) {
        TKVList2<TDisplayModule*>& modules = FHost.GetModules();
        // A row past the last module leaves text as it came and must not reach Get.
        if (row > modules.Count()) return;
        const TDisplayModule& module = *modules.Get(row);
        text = col == 1   ? rtl::IntToWide(row)
               : col == 2 ? module.GetTypeName()
                          : module.GetDescription();
        type = col == 3 ? 0 : 1;
        // Taken from the grid's own font and not from the canvas, so repeated drawing does not
        // shrink it further: a grid font of 8 gives 7 each time.
        if (col == 3) Grid->Canvas().Font().SetSize(Grid->Font().Size() - 1);
    };
    // The cell passed in is ignored: BtnModifyClick takes the grid's current row.
    Grid->OnDblClickCell = [this](TObject*, int, int) { BtnModifyClick(); };
    // Button is a reference to the dialog's member, so the loop below fills the members
    // themselves. The order here is the order on screen.
    const struct {
        TKVButton*& Button;
        const char16_t* Caption;
    } buttons[] = {{BtnNew, u"New"},        {BtnModify, u"Modify"}, {BtnDelete, u"Delete"},
                   {BtnUp, u"Up"},          {BtnDown, u"Down"},     {BtnCopy, u"Copy"},
                   {BtnPaste, u"Paste"},    {BtnMove, u"Move"},     {BtnFontSub1, u"Font-1"},
                   {BtnFontAdd1, u"Font+1"}};
    // Ten buttons 34 apart run from 16 to 322, and the last ends at 350.
    int top = 16;
    for (const auto& b : buttons) {
        b.Button = Captioned<TKVButton>(this, GBDisplayModule, b.Caption, 330, top, 90, 28);
        top += 34;
    }
    GBDisplayModule->Hide();
}

// The table copies the button pointers as they are now, so each button must have been created
// already.
void TDialogMainFormParameters::HookEditorButtons() {
    const struct {
        TKVButton* Button;
        void (TDialogMainFormParameters::*Handler)();
    } handlers[] = {
        {BtnNew, &TDialogMainFormParameters::BtnNewClick},
        {BtnModify, &TDialogMainFormParameters::BtnModifyClick},
        {BtnDelete, &TDialogMainFormParameters::BtnDeleteClick},
        {BtnUp, &TDialogMainFormParameters::BtnUpClick},
        {BtnDown, &TDialogMainFormParameters::BtnDownClick},
        {BtnCopy, &TDialogMainFormParameters::BtnCopyClick},
        {BtnPaste, &TDialogMainFormParameters::BtnPasteClick},
        {BtnMove, &TDialogMainFormParameters::BtnMoveClick},
        {BtnResize, &TDialogMainFormParameters::BtnResizeClick},
        {BtnLoad, &TDialogMainFormParameters::BtnLoadClick},
        {BtnSave, &TDialogMainFormParameters::BtnSaveClick},
    };
    // The table is gone when a click comes, so the handler is captured by value and called on this
    // dialog.
    for (const auto& h : handlers)
        h.Button->OnClick = [this, handler = h.Handler](TObject*) { (this->*handler)(); };
    // Only the step is fixed here; the selected rows are read at the click.
    const auto fontStep = [this](int step) {
        return [this, step](TObject*) {
            ChangeModulesFontSize(FHost, Grid->FirstSelectedRow(), Grid->LastSelectedRow(), step);
        };
    };
    BtnFontSub1->OnClick = fontStep(-1);
    BtnFontAdd1->OnClick = fontStep(+1);
    // These two do not look at the selection: they step the grid modules of the whole board.
    BtnFontSizeUp->OnClick = [this](TObject*) { ChangeGridFontSizes(FHost, +1); };
    BtnFontSizeDown->OnClick = [this](TObject*) { ChangeGridFontSizes(FHost, -1); };
}

// The label's visibility is the only record of the mode, so hiding it elsewhere would let
// ActionEditExecute widen the dialog a second time.
bool TDialogMainFormParameters::EditingMode() const { return LabelModelEdit->Visible(); }

void TDialogMainFormParameters::ActionEditExecute() {
    // A second call would double the width again.
    if (EditingMode()) return;
    SetClientWidth(ClientWidth() * 2);
    // The doubled width brings the Ok button under the module list's group:
    // the group, and the list in it, end above the button.
    GBDisplayModule->SetHeight(BtnOk()->Top() - kOkGap - GBDisplayModule->Top());
    // Uses the group height just set. With the Ok button at 470 and the group at 56, the group
    // becomes 470 - 4 - 56 = 410 high and the list 410 - 16 - 8 = 386.
    Grid->SetHeight(GBDisplayModule->Height() - Grid->Top() - kListBottom);
    // Shown once the sizes are final. Showing LabelModelEdit is also what turns editing mode on.
    for (TControl* control :
         std::initializer_list<TControl*>{LabelModelEdit, BtnSave, GBWindow, GBDisplayModule})
        control->Show();
}

// Selects whole rows, from the first column to the last. Both ends are kept between 1, as row 0 is
// the title, and the last row of the grid.
void TDialogMainFormParameters::SetSelection(int top, int bottom) {
    const int last = Grid->RowCount() - 1;
    Grid->SetSelection(
        TGridRect{0, std::clamp(top, 1, last), Grid->ColCount() - 1, std::clamp(bottom, 1, last)});
}

// A redraw is enough to refresh the list, since OnGetCell fetches the texts from the modules.
void TDialogMainFormParameters::RepaintList() { Grid->Invalidate(); }

void TDialogMainFormParameters::BtnNewClick() {
    std::map<int, WideString> types;
    ListDisplayModuleTypes(types);
    const TPoint at = BelowLeft(*BtnNew);
    // The box opens on the first type (TEXT): a preselection of 0 would show
    // none, and OK would then add nothing.
    int code = 0;
    // The list of types must not be empty, as its first entry is read here. Cancelling leaves the
    // board as it was.
    if (!InputChoice(code, u"Type : ", types.begin()->first, types, at.X, at.Y)) return;
    // A code that gives no module adds nothing. No stored section is passed on, unlike in
    // PasteModules.
    if (std::unique_ptr<TDisplayModule> module = CreateDisplayModule(code, FHost))
        AppendModule(FHost, std::move(module));
    RepaintList();
}

void TDialogMainFormParameters::BtnModifyClick() {
    // The grid's row counts the title; FromAbsRow turns it into a list position. Only this current
    // row is edited, even when several are selected.
    const int row = Grid->FromAbsRow(Grid->Row());
    // Leaves out the title and the blank rows after the last module.
    if (row < 1 || row > FHost.GetModules().Count()) return;
    FHost.GetModules().Get(row)->Edit();
    RepaintList();
}

void TDialogMainFormParameters::BtnDeleteClick() {
    // The rows are read before the question, so what is deleted is what was asked about.
    const int top = Grid->FirstSelectedRow();
    const int bottom = Grid->LastSelectedRow();
    // Counts modules and not rows: rows 3..8 on a board of five ask about 3.
    const int count = SelectedModules(FHost, top, bottom).Size();
    if (!ShowQuestion(u"Delete ? -" + rtl::IntToWide(count))) return;
    DeleteModules(FHost, top, bottom);
    RepaintList();
}

void TDialogMainFormParameters::BtnUpClick() {
    const int top = Grid->FirstSelectedRow();
    const int bottom = Grid->LastSelectedRow();
    // The selection follows its modules, so repeated clicks carry the same block further. It stays
    // put when the block is already at the top.
    if (MoveModulesUp(FHost, top, bottom)) SetSelection(top - 1, bottom - 1);
    RepaintList();
}

void TDialogMainFormParameters::BtnDownClick() {
    const int top = Grid->FirstSelectedRow();
    const int bottom = Grid->LastSelectedRow();
    // As in BtnUpClick, the selection moves only when the modules did.
    if (MoveModulesDown(FHost, top, bottom)) SetSelection(top + 1, bottom + 1);
    RepaintList();
}

void TDialogMainFormParameters::BtnCopyClick() {
    CopyModules(FHost, CopyBufferFile(), Grid->FirstSelectedRow(), Grid->LastSelectedRow());
}

void TDialogMainFormParameters::BtnPasteClick() {
    PasteModules(FHost, CopyBufferFile());
    RepaintList();
}

void TDialogMainFormParameters::BtnMoveClick() {
    const TPoint at = BelowLeft(*BtnMove);
    int dx = 0;
    int dy = 0;
    // The offsets open on their 0, shown: an empty field reads as no value.
    if (!InputInteger(dx, u"DX :", 0, at.X, at.Y, false, true)) return;
    // Cancelling here drops DX too: nothing moves until both offsets are known.
    if (!InputInteger(dy, u"DY :", 0, at.X, at.Y, false, true)) return;
    if (dx == 0 && dy == 0) return;
    MoveModules(FHost, Grid->FirstSelectedRow(), Grid->LastSelectedRow(), dx, dy);
}

void TDialogMainFormParameters::BtnResizeClick() {
    const int width = EditWidth->GetValue();
    const int height = EditHeight->GetValue();
    // Scaling goes from the old size to the new one, so an old size of 0 gives nothing to scale
    // by.
    if (width == 0 || height == 0) return;
    const TPoint at = BelowLeft(*BtnResize);
    int newWidth = 0;
    int newHeight = 0;
    if (!InputNumber(newWidth, GetCommonMessage(162, u"Largeur") + u" :", width, 0, 600, 2048, at.X,
                     at.Y, false))
        return;
    if (!InputNumber(newHeight, GetCommonMessage(163, u"Hauteur") + u" :", height, 0, 400, 1152,
                     at.X, at.Y, false))
        return;
    // An unchanged size returns before the model is marked as changed. One new dimension is enough
    // to go on: 1024 x 768 to 1280 x 768 rescales.
    if ((newWidth == width && newHeight == height) || newWidth == 0 || newHeight == 0) return;
    // The modules need the old size as well, which is why it was read before the boxes opened.
    RescaleModules(FHost, width, newWidth, height, newHeight);
    EditWidth->SetValue(newWidth);
    EditHeight->SetValue(newHeight);
    WideString name = FHost.GetModelName();
    // The star marks a model that differs from its file and is added once: DEMO becomes DEMO*, and
    // a second resize leaves it so. Loading sets a fresh name without it.
    if (name.find(u'*') == WideString::npos) FHost.SetModelName(name + u"*");
    LabelModelName->SetCaption(FHost.GetModelName());
}

void TDialogMainFormParameters::BtnLoadClick() {
    if (GetOpenSaveDialog()->Open(kModelFilter)) LoadModel(GetOpenSaveDialog()->GetFileName());
}

void TDialogMainFormParameters::LoadModel(const WideString& fileName) {
    // A missing file is passed over silently, with the current board and name kept.
    if (!IsExistingFile(fileName)) return;
    ::LoadDisplay(FHost, fileName, EditingMode());
    // The name is the bare file name in capitals: a file Demo.dis in any folder gives DEMO.
    FHost.SetModelName(UpperWideText(WideChangeFileExt(WideExtractFileName(fileName), u"")));
    // Comes after loading and naming, so that the controls show the new model and not the one
    // before it.
    ShowWindowSettings();
    RepaintList();
}

void TDialogMainFormParameters::BtnSaveClick() {
    if (!GetOpenSaveDialog()->Save(kModelFilter, true)) return;
    WideString fileName = GetOpenSaveDialog()->GetFileName();
    // A name of no file (empty, or a folder) would become a hidden ".dis".
    if (WideExtractFileName(fileName).empty()) return;
    // Compared in lower case, so Board.DIS is kept as typed, while board.txt becomes
    // board.txt.dis.
    if (LowerWideText(WideExtractFileExt(fileName)) != u".dis") {
        fileName += u".dis";
        // The chooser asked about the name without the extension: the file
        // really written is asked about here.
        if (IsExistingFile(fileName) && !ConfirmReplaceFile(fileName)) return;
    }
    // The settings are shown again only when the save succeeded.
    if (SaveModel(fileName)) ShowWindowSettings();
}
