/*
 * Builds and runs the modal settings window of a display board, with a hidden half for editing the
 * board's layout. The constructor creates the controls, fills them from the host, the mediator and
 * the board form, and only then attaches most handlers, so that filling does not write the values
 * back. From then on edits act at once on those same objects, with no separate apply step, and
 * closing the window saves the model. A shortcut uncovers the editor half, whose list draws its
 * rows straight from the host's modules and whose buttons pass the selected rows to the layout
 * commands. Loading a model or rescaling it brings the size, colour or name shown here back in
 * line with the board.
 */
#include "display/editors/main_parameters_dialog.h"

#include <algorithm>
#include <map>
#include <string>

#include "controls/kv_action_list.h"
#include "controls/kv_combo_box.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_edit_time.h"
#include "controls/kv_label_info.h"
#include "controls/kv_pickers.h"
#include "controls/kv_std_controls.h"
#include "controls/kv_string_grid.h"
#include "dialogs/kv_dialog_edit.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_open_save.h"
#include "display/editors/layout_commands.h"
#include "display/editors/settings_host.h"
#include "display/live/mediator.h"
#include "display/modules/display_model.h"
#include "display/modules/display_module.h"
#include "display/modules/module_factory.h"
#include "foundation/file_utils.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/form.h"
#include "racedb/translation_store.h"
#include "unicode/text/wide_paths.h"

namespace {

// The value is 0xC045: 0x4000 for Ctrl, 0x8000 for Alt and 0x45 for the letter E.
constexpr TShortCut kEditShortCut = 49221; // Ctrl+Alt+E
constexpr const char* kDurationFormat = "MSS ";
constexpr const char16_t* kLoopbackHost = u"localhost";

// The position is relative to the parent, while the owner decides the lifetime. The limits are set
// before a caller puts in a value.
TKVEditNum* NumberEdit(TComponent* owner, TWinControl* parent, int left, int top, int minimum,
                       int maximum) {
    auto* edit = Place<TKVEditNum>(owner, parent, left, top, 60, 21);
    edit->SetMinimum(minimum);
    edit->SetMaximum(maximum);
    return edit;
}

// Up-down buttons of step 10 beside the edit.
TKVUpDown* StepTen(TComponent* owner, TWinControl* parent, TKVEditNum* edit) {
    auto* buttons = Place<TKVUpDown>(owner, parent, edit->Left() + edit->Width(), edit->Top(), 16,
                                     edit->Height());
    buttons->Increment = 10;
    buttons->SetAssociateEdit(edit);
    return buttons;
}

TKVEditTime* DurationEdit(TComponent* owner, TWinControl* parent, int left, int top) {
    auto* edit = Place<TKVEditTime>(owner, parent, left, top, 60, 21);
    edit->SetTimeFormat(kDurationFormat);
    return edit;
}

// Each word with its first letter in capitals and the rest in lower case.
WideString CapitaliseWords(const WideString& text) {
    // Only a space starts a new word, so "JEAN-PAUL martin" becomes "Jean-paul Martin". The length
    // never changes, because each character is replaced in place.
    WideString result = text;
    bool start = true;
    for (char16_t& c : result) {
        // The case functions take whole strings, so each character travels as a string of one, and
        // the first character of the answer is kept.
        const WideString one(1, c);
        c = (start ? UpperWideText(one) : LowerWideText(one))[0];
        start = c == u' ';
    }
    return result;
}

constexpr const char16_t* kModelFilter = u"*.dis|*.dis";
// The right half that the editing mode uncovers.
constexpr int kRight = TDialogMainFormParameters::kDesignedWidth;
// Room between the module list's group and the Ok button below it, and
// between the list and the group's bottom.
constexpr int kOkGap = 4;
constexpr int kListBottom = 8;

// The screen point of the control's bottom-left corner, where input boxes open.
TPoint BelowLeft(const TControl& control) {
    // The point is taken in the control's own coordinates, where y equal to its height is the
    // bottom edge, and then turned into screen coordinates, which the input boxes are given.
    return control.ClientToScreen(TPoint{0, control.Height()});
}

// Copy writes this file and Paste reads it, so both must get the path from here. As the buffer is
// a file and not a member, it does not depend on this dialog staying open.
WideString CopyBufferFile() { return GetStartDirectory() + u"copy.ini"; }

} // namespace

// The order of the steps matters. All controls must exist before any is filled, and the settings
// side comes first because the editor side hooks three of its buttons. The host is kept by
// reference and must outlive the dialog.
TDialogMainFormParameters::TDialogMainFormParameters(TComponent* owner, TSettingsHost& host)
    : TKVDialogParameters(owner, nullptr, false, false), FHost(host) {
    SetClientWidth(kDesignedWidth);
    SetClientHeight(kDesignedHeight);
    MakeSettingsSide();
    MakeEditorSide();
    CreateButtonOk(this, true, true);
    // Each accepted or cancelled close goes through here. A failed save shows its error but does
    // not hold the window open, since canClose is set to true either way.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        SaveModel(GetStartDirectory() + u"lumeno.ini");
        canClose = true;
    };
    // This works before HookSettings because it attaches the handlers of the width, height and
    // colour edits itself.
    ShowWindowSettings();
    LabelModelName->SetFontHeight(-14); // characters 14 pixels high
    FillSettings();
    // An empty directory or server: the defaults, given to the mediator once.
    if (EditDirectory->Text().empty() || EditServer->Text().empty()) {
        // Only the empty field is replaced; one that is already filled keeps its text. The
        // OnChange handlers are not attached yet, so filling both fields sends nothing, and the
        // direct call below sends the pair once.
        if (EditDirectory->Text().empty())
            EditDirectory->SetText(TMediator::GetDefaultEventsDirectory());
        if (EditServer->Text().empty()) EditServer->SetText(kLoopbackHost);
        EditDirectoryChange();
    }
    HookSettings();
    // This comes after HookSettings on purpose: the edit's handler is then in place to hand the
    // 10000 to the host, which a value set earlier would not reach.
    if (EditTimeLogo->GetValue() == 0) EditTimeLogo->SetValue(10000);
    for (const auto& [code, name] : FHost.GetLanguages())
        CBLangage->SetItem(code, name);
    // The items have to be in the list before one can be chosen by its code. The direct call that
    // follows puts the captions into the current language, and OnSelect is attached last so that
    // only later choices go through it.
    CBLangage->SetValue(FHost.GetLanguage());
    CBLangageSelect();
    CBLangage->OnSelect = [this](TObject*) { CBLangageSelect(); };
    // The keys go first to Ok, not to the language list, the first control:
    // the window comes up in front of the board at every start, and a Page
    // Down or an arrow key meant for the board would change the language
    // there unseen. Return or Esc closes the window; Tab reaches the list.
    SetActiveControl(BtnOk());
}

void TDialogMainFormParameters::MakeSettingsSide() {
    GBData = Captioned<TKVGroupBox>(this, this, u"Select your langage", 8, 4, 435, 48);
    CBLangage = Place<TKVComboBox>(this, GBData, 16, 18, 200, 21);
    CBLangage->SetStyle(TComboBoxStyle::csDropDownList);
    MakeDisplayGroup();
    MakeDirectoryGroup();
    MakeRankingGroup();
    // This label is more than a title: its visibility is the state that EditingMode reads. It must
    // start hidden, or the shortcut would find the mode already on and do nothing.
    LabelModelEdit = Captioned<TKVLabelInfo>(this, this, u"DISPLAY PARAMETERS", 8, 462, 200, 30);
    LabelModelEdit->Hide();
    ActionList = new TKVActionList(this);
    // The action has an empty caption and is tied to no button here, so the key combination is the
    // way into the editing mode.
    ActionEdit =
        ActionList->AddAction(u"", kEditShortCut, [this](TObject*) { ActionEditExecute(); });
}

void TDialogMainFormParameters::MakeDisplayGroup() {
    GBDisplay = Captioned<TKVGroupBox>(this, this, u"Affichage", 8, 56, 435, 220);
    Captioned<TKVLabel>(this, GBDisplay, u"X :", 16, 20, 20, 16);
    EditX = NumberEdit(this, GBDisplay, 36, 16, -99999, 99999);
    // Created after its edit, because StepTen takes the position and height of the buttons from
    // it. A click moves the value by 10, while typing still gives single pixels.
    UpDownX = StepTen(this, GBDisplay, EditX);
    Captioned<TKVLabel>(this, GBDisplay, u"Y :", 124, 20, 20, 16);
    EditY = NumberEdit(this, GBDisplay, 144, 16, -99999, 99999);
    UpDownY = StepTen(this, GBDisplay, EditY);
    CBBorder = Captioned<TKVCheckBox>(this, GBDisplay, u"Border", 236, 18, 90, 17);
    LabelModelName = Place<TKVLabelInfo>(this, GBDisplay, 16, 42, 403, 22);
    BtnLoad = Captioned<TKVButton>(this, GBDisplay, u"Charger", 16, 68, 77, 24);
    BtnResize = Captioned<TKVButton>(this, GBDisplay, u"Resize", 97, 68, 77, 24);
    BtnFontSizeUp = Captioned<TKVButton>(this, GBDisplay, u"Font+", 178, 68, 77, 24);
    BtnFontSizeDown = Captioned<TKVButton>(this, GBDisplay, u"Font-", 259, 68, 77, 24);
    BtnSave = Captioned<TKVButton>(this, GBDisplay, u"Enregistrer", 340, 68, 79, 24);
    // Saving under a chosen name belongs to the editing mode, and ActionEditExecute shows the
    // button again.
    BtnSave->Hide();
    MakeLogosGroup();
}

void TDialogMainFormParameters::MakeLogosGroup() {
    GBLogos = Captioned<TKVGroupBox>(this, GBDisplay, u"Pied de page / Logos", 16, 96, 403, 116);
    for (size_t i = 0; i < 3; ++i) {
        // The rows sit 24 pixels apart, at 16, 40 and 64, which leaves 88 for the free text under
        // them.
        const int top = 16 + 24 * static_cast<int>(i);
        EditLogoUser[i] = Place<TUcEdit>(this, GBLogos, 16, top, 244, 21);
        BtnLogo[i] = Captioned<TKVButton>(this, GBLogos, u"...", 264, top, 24, 21);
        BtnDeleteLogo[i] = Captioned<TKVButton>(this, GBLogos, u"X", 292, top, 24, 21);
    }
    EditTimeLogo = DurationEdit(this, GBLogos, 324, 16);
    EditTextUser = Place<TUcEdit>(this, GBLogos, 16, 88, 371, 21);
}

void TDialogMainFormParameters::MakeDirectoryGroup() {
    GBDirectory = Captioned<TKVGroupBox>(this, this, u"Répertoire", 8, 280, 435, 72);
    EditDirectory = Place<TUcEdit>(this, GBDirectory, 16, 16, 371, 21);
    BtnDirectory = Captioned<TKVButton>(this, GBDirectory, u"...", 391, 16, 28, 21);
    LabelServer =
        Captioned<TKVLabel>(this, GBDirectory, u"PC - Chronométrage (Server) :", 16, 46, 182, 16);
    EditServer = Place<TUcEdit>(this, GBDirectory, 200, 42, 219, 21);
    // FillSettings overwrites this with the mediator's server; if that is empty, the constructor
    // puts the same default back.
    EditServer->SetText(kLoopbackHost);
}

void TDialogMainFormParameters::MakeRankingGroup() {
    GBRanking = Captioned<TKVGroupBox>(this, this, u"Classement", 8, 356, 435, 96);
    LabelRanking1 = Place<TKVLabel>(this, GBRanking, 16, 20, 264, 16);
    LabelRanking2 = Place<TKVLabel>(this, GBRanking, 16, 44, 264, 16);
    LabelRanking3 = Place<TKVLabel>(this, GBRanking, 16, 68, 264, 16);
    EditRankingNbrPage = NumberEdit(this, GBRanking, 284, 16, 0, 99999);
    // A page count of 0 leaves the field blank instead of showing the digit.
    EditRankingNbrPage->SetDisplayZero(false);
    EditRankingTimePage1 = DurationEdit(this, GBRanking, 284, 40);
    EditRankingTimePageX = DurationEdit(this, GBRanking, 284, 64);
    CBScrollbar = Captioned<TKVCheckBox>(this, GBRanking, u"Speaker", 350, 18, 70, 17);
}

// Only reads from the host, the mediator and the board form. It has to run before HookSettings:
// with the handlers attached, setting X could already move the board before Y has been read from
// it.
void TDialogMainFormParameters::FillSettings() {
    TMediator& mediator = FHost.GetMediator();
    EditDirectory->SetText(mediator.GetEventDirectory());
    EditServer->Show();
    LabelServer->Show();
    EditServer->SetText(Utf8ToWide(mediator.GetServer()));
    EditTextUser->SetText(FHost.GetUserText());
    for (size_t i = 0; i < 3; ++i)
        EditLogoUser[i]->SetText(FHost.GetUserLogo(static_cast<int>(i)));
    EditTimeLogo->SetValue(FHost.GetUserLogoDuration());
    EditX->SetValue(FHost.GetBoardForm().Left());
    EditY->SetValue(FHost.GetBoardForm().Top());
    // The box stands for one style only; a board with any style other than bsSingle shows as
    // having no border.
    CBBorder->SetChecked(FHost.GetBoardForm().BorderStyle() == TFormBorderStyle::bsSingle);
    int maxPages = 0, firstMs = 0, pageMs = 0;
    mediator.GetRankingPaging(maxPages, firstMs, pageMs);
    EditRankingNbrPage->SetValue(maxPages);
    EditRankingTimePage1->SetValue(firstMs);
    EditRankingTimePageX->SetValue(pageMs);
    CBScrollbar->SetChecked(mediator.IsSpeakerMode());
    // The state of the paging edits follows the check box, so this must come after the box has
    // been set.
    EnablePagingEditors();
}

// From here on each change takes effect at once. The buttons that pick or clear a path only set
// the text of an edit and leave it to that edit's OnChange to pass the value on, so there is one
// route for typed and chosen values.
void TDialogMainFormParameters::HookSettings() {
    EditDirectory->OnChange = [this](TObject*) { EditDirectoryChange(); };
    EditServer->OnChange = [this](TObject*) { EditDirectoryChange(); };
    BtnDirectory->OnClick = [this](TObject*) {
        EditDirectory->SetText(SelectDirectory(EditDirectory->Text()));
    };
    // SetBounds takes all four values, so the other three are read back from the board at the time
    // of the change. Only the left edge moves.
    EditX->OnChange = [this](TObject*) {
        FHost.GetBoardForm().SetBounds(EditX->GetValue(), FHost.GetBoardForm().Top(),
                                       FHost.GetBoardForm().Width(), FHost.GetBoardForm().Height());
    };
    EditY->OnChange = [this](TObject*) {
        FHost.GetBoardForm().SetBounds(FHost.GetBoardForm().Left(), EditY->GetValue(),
                                       FHost.GetBoardForm().Width(), FHost.GetBoardForm().Height());
    };
    CBBorder->OnClick = [this](TObject*) { CBBorderClick(); };
    CBScrollbar->OnClick = [this](TObject*) { CBScrollbarClick(); };
    // The three edits are of two different classes, and the list in a range loop needs a single
    // type, hence the casts to their common base.
    for (TKVCustomEdit* edit : {static_cast<TKVCustomEdit*>(EditRankingNbrPage),
                                static_cast<TKVCustomEdit*>(EditRankingTimePage1),
                                static_cast<TKVCustomEdit*>(EditRankingTimePageX)})
        edit->OnChange = [this](TObject*) { EditRankingChange(); };
    for (size_t i = 0; i < 3; ++i) {
        // The lambdas copy this pointer and the index instead of referring to the loop's
        // variables, which are gone when a button is clicked. The edit itself belongs to the
        // dialog.
        TUcEdit* edit = EditLogoUser[i];
        BtnLogo[i]->OnClick = [edit](TObject*) {
            // Cancelling the file chooser leaves the current path as it was.
            if (GetOpenSaveDialog()->Open(u"*.bmp|*.bmp"))
                edit->SetText(GetOpenSaveDialog()->GetFileName());
        };
        BtnDeleteLogo[i]->OnClick = [edit](TObject*) { edit->SetText(u""); };
        edit->OnChange = [this, edit, i](TObject*) {
            FHost.SetUserLogo(static_cast<int>(i), edit->Text());
        };
    }
    EditTimeLogo->OnChange = [this](TObject*) {
        FHost.SetUserLogoDuration(EditTimeLogo->GetValue());
    };
    EditTextUser->OnChange = [this](TObject*) { FHost.SetUserText(EditTextUser->Text()); };
}

// Attaches or detaches the three handlers that write to the board window. ShowWindowSettings
// detaches them while it copies values the other way.
void TDialogMainFormParameters::HookWindowSettings(bool hooked) {
    if (!hooked) {
        EditWidth->OnChange = nullptr;
        EditHeight->OnChange = nullptr;
        EditColor->OnChange = nullptr;
        return;
    }
    // The edits hold the client size, the area inside any frame, so the border does not count in
    // the numbers.
    EditWidth->OnChange = [this](TObject*) {
        FHost.GetBoardForm().SetClientWidth(EditWidth->GetValue());
    };
    EditHeight->OnChange = [this](TObject*) {
        FHost.GetBoardForm().SetClientHeight(EditHeight->GetValue());
    };
    EditColor->OnChange = [this](TObject*) {
        FHost.GetBoardForm().SetColor(EditColor->EditColor());
    };
}

// Copies the board's state into the controls. With the handlers left on, setting the width would
// write to the board while the height and colour edits still held old values. Call it after
// anything that changes the model's name or the window's size or colour.
void TDialogMainFormParameters::ShowWindowSettings() {
    HookWindowSettings(false);
    LabelModelName->SetCaption(FHost.GetModelName());
    EditWidth->SetValue(FHost.GetBoardForm().ClientWidth());
    EditHeight->SetValue(FHost.GetBoardForm().ClientHeight());
    EditColor->SetEditColor(FHost.GetBoardForm().Color());
    HookWindowSettings(true);
}

void TDialogMainFormParameters::CBLangageSelect() {
    const int code = CBLangage->GetValue();
    // The host is told only of a real change. The call from the constructor, made with the current
    // language, therefore just translates the captions.
    if (code != FHost.GetLanguage()) FHost.SetLanguage(code);
    Translate();
    TranslatedHook();
}

// Runs at start and after each choice of language. Several captions are joined from more than one
// message: with the French wording the second ranking label reads "Durée avant changement de page
// (1ère page) :". Captions not set here, such as those of the module buttons, keep their first
// text.
void TDialogMainFormParameters::Translate() {
    GBDirectory->SetCaption(GetCommonMessage(48, u"Répertoire") + u" (" +
                            CapitaliseWords(TMediator::GetTimingProgramName()) + u" - " +
                            GetCommonMessage(113, u"Fichiers Epreuves") + u")");
    LabelServer->SetCaption(u"PC - " + GetCommonMessage(600, u"Chronométrage") + u" (Server) :");
    GBDisplay->SetCaption(GetCommonMessage(182, u"Affichage"));
    BtnLoad->SetCaption(GetCommonMessage(4, u"Charger"));
    BtnSave->SetCaption(GetCommonMessage(5, u"Enregistrer"));
    GBLogos->SetCaption(GetCommonMessage(177, u"Pied de page") + u" / " +
                        GetCommonMessage(186, u"Logos"));
    GBRanking->SetCaption(GetCommonMessage(646, u"Classement") + u" (" +
                          GetCommonMessage(7, u"Modifier") + u" = F5)");
    const WideString pageTime =
        GetMessageText("CommonScoreboard", "253", u"Durée avant changement de page");
    LabelRanking1->SetCaption(GetMessageText("CommonScoreboard", "255", u"Nombre de page maximum") +
                              u" :");
    LabelRanking2->SetCaption(pageTime + u" (" + GetCommonMessage(180, u"1ère page") + u") :");
    LabelRanking3->SetCaption(pageTime + u" (" + GetCommonMessage(181, u"Pages suivantes") +
                              u") :");
}

// The mediator takes the directory and the server as a pair, so a change in either field sends
// both.
void TDialogMainFormParameters::EditDirectoryChange() {
    FHost.GetMediator().SetEventDirectoryAndServer(EditDirectory->Text(),
                                                   WideToUtf8(EditServer->Text()));
}

void TDialogMainFormParameters::CBBorderClick() {
    FHost.GetBoardForm().SetBorderStyle(CBBorder->Checked() ? TFormBorderStyle::bsSingle
                                                            : TFormBorderStyle::bsNone);
    // Adding or removing the frame can change the room left inside it, so the client size is set
    // again from the edits, which ShowWindowSettings keeps in step with the board.
    FHost.GetBoardForm().SetClientWidth(EditWidth->GetValue());
    FHost.GetBoardForm().SetClientHeight(EditHeight->GetValue());
}

void TDialogMainFormParameters::CBScrollbarClick() {
    FHost.GetMediator().SetSpeakerMode(CBScrollbar->Checked());
    EnablePagingEditors();
}

// The paging applies only outside the speaker mode.
void TDialogMainFormParameters::EnablePagingEditors() {
    const bool paging = !CBScrollbar->Checked();
    EditRankingNbrPage->SetEnabled(paging);
    EditRankingTimePage1->SetEnabled(paging);
    EditRankingTimePageX->SetEnabled(paging);
}

// The three paging values are set by one call, so editing one sends the other two again as they
// stand.
void TDialogMainFormParameters::EditRankingChange() {
    FHost.GetMediator().SetRankingPaging(EditRankingNbrPage->GetValue(),
                                         EditRankingTimePage1->GetValue(),
                                         EditRankingTimePageX->GetValue());
}

// Serves both the save on closing and the save button. The error is shown here, so callers need
// only look at the result and must not report it a second time.
bool TDialogMainFormParameters::SaveModel(const WideString& fileName) {
    if (::SaveDisplay(FHost, fileName)) return true;
    ShowError(u"The display model could not be saved in " + fileName);
    return false;
}

// The layout editor side: the module list and its buttons, the window's size
// and colour, loading, saving and rescaling models.
void TDialogMainFormParameters::MakeEditorSide() {
    // Everything on this side starts at kRight, beyond the designed width, and the groups are
    // hidden as well until the editing mode begins.
    GBWindow = Captioned<TKVGroupBox>(this, this, u"Main Window", kRight + 8, 4, 435, 48);
    // The size edits are needed even if the editing mode is never opened: ShowWindowSettings fills
    // them and CBBorderClick reads the client size from them.
    EditWidth = new TKVEditNum(this);
    EditHeight = new TKVEditNum(this);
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
    // The extra row is the header. Row 0 holds the titles, so grid row n shows module n and row
    // numbers can be passed on without an offset.
    Grid->SetRowCount(kListedModules + 1);
    Grid->SetFixedRows(1);
    const int widths[] = {27, 47, 218};
    for (int col = 0; col < 3; ++col)
        Grid->SetColWidths(col, widths[col]);
    // Range selection lets several neighbouring rows be marked, and the delete, move, copy and
    // font commands work on that range.
    Grid->SetOptions(Grid->Options() | goRowSelect | goRangeSelect | goColSizing);
    // The rows Move and the font steps act on stay marked while the focus
    // is on those buttons.
    Grid->ShowAlwaysCaption = true;
    // The callbacks count columns from 1, unlike SetColWidths above, which counts from 0: column 1
    // is the number, 2 the type and 3 the description.
    Grid->OnGetCellTitle = [](TObject*, int col, int, WideString& text, TKVGridColType& type) {
        text = col == 2 ? u"Type" : col == 3 ? u"Description" : u"";
        type = col == 3 ? 0 : 1;
    };
    Grid->OnGetCell = [this](TObject*, int col, int row, WideString& text, TKVGridColType& type) {
        TKVList2<TDisplayModule*>& modules = FHost.GetModules();
        // The grid has a fixed number of rows, so those past the last module are left blank. The
        // cells read the host's list at each drawing, and no copy is kept here that could go
        // stale.
        if (row > modules.Count()) return;
        const TDisplayModule& module = *modules.Get(row);
        text = col == 1   ? rtl::IntToWide(row)
               : col == 2 ? module.GetTypeName()
                          : module.GetDescription();
        type = col == 3 ? 0 : 1;
        if (col == 3) Grid->Canvas().Font().SetSize(Grid->Font().Size() - 1);
    };
    Grid->OnDblClickCell = [this](TObject*, int, int) { BtnModifyClick(); };
    // Each entry refers to the member itself, so the loop below both creates the button and stores
    // it in its field.
    const struct {
        TKVButton*& Button;
        const char16_t* Caption;
    } buttons[] = {{BtnNew, u"New"},        {BtnModify, u"Modify"}, {BtnDelete, u"Delete"},
                   {BtnUp, u"Up"},          {BtnDown, u"Down"},     {BtnCopy, u"Copy"},
                   {BtnPaste, u"Paste"},    {BtnMove, u"Move"},     {BtnFontSub1, u"Font-1"},
                   {BtnFontAdd1, u"Font+1"}};
    int top = 16;
    for (const auto& b : buttons) {
        b.Button = Captioned<TKVButton>(this, GBDisplayModule, b.Caption, 330, top, 90, 28);
        top += 34;
    }
    GBDisplayModule->Hide();
}

void TDialogMainFormParameters::HookEditorButtons() {
    // This table copies the button pointers, so every button named in it must have been created
    // before; Resize, Load and Save come from the settings side.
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
    // The handler is copied into the lambda because the table is local and ends with this method,
    // long before the first click.
    for (const auto& h : handlers)
        h.Button->OnClick = [this, handler = h.Handler](TObject*) { (this->*handler)(); };
    const auto fontStep = [this](int step) {
        return [this, step](TObject*) {
            // The selected rows are read when the button is clicked, not when it is hooked; only
            // the step is fixed in advance.
            ChangeModulesFontSize(FHost, Grid->FirstSelectedRow(), Grid->LastSelectedRow(), step);
        };
    };
    BtnFontSub1->OnClick = fontStep(-1);
    BtnFontAdd1->OnClick = fontStep(+1);
    BtnFontSizeUp->OnClick = [this](TObject*) { ChangeGridFontSizes(FHost, +1); };
    BtnFontSizeDown->OnClick = [this](TObject*) { ChangeGridFontSizes(FHost, -1); };
}

bool TDialogMainFormParameters::EditingMode() const { return LabelModelEdit->Visible(); }

void TDialogMainFormParameters::ActionEditExecute() {
    // The mode is entered once and lasts until the window closes. Without this test a second use
    // of the shortcut would double the width again.
    if (EditingMode()) return;
    SetClientWidth(ClientWidth() * 2);
    // The doubled width brings the Ok button under the module list's group:
    // the group, and the list in it, end above the button.
    GBDisplayModule->SetHeight(BtnOk()->Top() - kOkGap - GBDisplayModule->Top());
    // Uses the group's new height, so it must follow the line above. With the Ok button at 470 and
    // the group at 56, the group gets 470 - 4 - 56 = 410 and the list 410 - 16 - 8 = 386.
    Grid->SetHeight(GBDisplayModule->Height() - Grid->Top() - kListBottom);
    for (TControl* control :
         std::initializer_list<TControl*>{LabelModelEdit, BtnSave, GBWindow, GBDisplayModule})
        control->Show();
}

// Marks whole rows and keeps both ends between the first module row and the last grid row. A
// request for rows 0 to 2 marks 1 to 2, so the header is never selected.
void TDialogMainFormParameters::SetSelection(int top, int bottom) {
    const int last = Grid->RowCount() - 1;
    Grid->SetSelection(
        TGridRect{0, std::clamp(top, 1, last), Grid->ColCount() - 1, std::clamp(bottom, 1, last)});
}

// A redraw is enough after a change to the modules, because the cells are fetched from the host
// again.
void TDialogMainFormParameters::RepaintList() { Grid->Invalidate(); }

void TDialogMainFormParameters::BtnNewClick() {
    std::map<int, WideString> types;
    ListDisplayModuleTypes(types);
    const TPoint at = BelowLeft(*BtnNew);
    // The box opens on the first type (TEXT): a preselection of 0 would show
    // none, and OK would then add nothing.
    int code = 0;
    if (!InputChoice(code, u"Type : ", types.begin()->first, types, at.X, at.Y)) return;
    // An empty result from the factory adds nothing. Otherwise ownership of the new module passes
    // to AppendModule.
    if (std::unique_ptr<TDisplayModule> module = CreateDisplayModule(code, FHost))
        AppendModule(FHost, std::move(module));
    RepaintList();
}

void TDialogMainFormParameters::BtnModifyClick() {
    const int row = Grid->FromAbsRow(Grid->Row());
    // Both the button and a double click arrive here, possibly on the header or on a blank row
    // below the last module; those are ignored.
    if (row < 1 || row > FHost.GetModules().Count()) return;
    FHost.GetModules().Get(row)->Edit();
    RepaintList();
}

void TDialogMainFormParameters::BtnDeleteClick() {
    const int top = Grid->FirstSelectedRow();
    const int bottom = Grid->LastSelectedRow();
    // The range is read once, before the question, so that the number shown and the deletion refer
    // to the same rows.
    const int count = SelectedModules(FHost, top, bottom).Size();
    if (!ShowQuestion(u"Delete ? -" + rtl::IntToWide(count))) return;
    DeleteModules(FHost, top, bottom);
    RepaintList();
}

void TDialogMainFormParameters::BtnUpClick() {
    const int top = Grid->FirstSelectedRow();
    const int bottom = Grid->LastSelectedRow();
    // The marks follow the modules, so repeated clicks carry the same ones further. If nothing was
    // moved, the selection stays where it was.
    if (MoveModulesUp(FHost, top, bottom)) SetSelection(top - 1, bottom - 1);
    RepaintList();
}

void TDialogMainFormParameters::BtnDownClick() {
    const int top = Grid->FirstSelectedRow();
    const int bottom = Grid->LastSelectedRow();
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
    // Cancelling this second box drops the whole move, including a DX already entered.
    if (!InputInteger(dy, u"DY :", 0, at.X, at.Y, false, true)) return;
    if (dx == 0 && dy == 0) return;
    MoveModules(FHost, Grid->FirstSelectedRow(), Grid->LastSelectedRow(), dx, dy);
}

void TDialogMainFormParameters::BtnResizeClick() {
    const int width = EditWidth->GetValue();
    const int height = EditHeight->GetValue();
    // The current size is the base of the scaling, so a zero in either field stops here.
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
    // It is enough for one side to differ: going from 800 x 600 to 1600 x 600 still rescales. A
    // zero answer counts as none.
    if ((newWidth == width && newHeight == height) || newWidth == 0 || newHeight == 0) return;
    RescaleModules(FHost, width, newWidth, height, newHeight);
    // Setting the edits also runs their handlers, which give the board window its new size;
    // nothing else in this method resizes it.
    EditWidth->SetValue(newWidth);
    EditHeight->SetValue(newHeight);
    WideString name = FHost.GetModelName();
    // The star marks a model rescaled since it was named. It is added once, so "FINAL" becomes
    // "FINAL*" and stays so after a second rescaling.
    if (name.find(u'*') == WideString::npos) FHost.SetModelName(name + u"*");
    LabelModelName->SetCaption(FHost.GetModelName());
}

void TDialogMainFormParameters::BtnLoadClick() {
    if (GetOpenSaveDialog()->Open(kModelFilter)) LoadModel(GetOpenSaveDialog()->GetFileName());
}

void TDialogMainFormParameters::LoadModel(const WideString& fileName) {
    // A path that does not exist leaves the present model and its name untouched, without a
    // message.
    if (!IsExistingFile(fileName)) return;
    ::LoadDisplay(FHost, fileName, EditingMode());
    // The name shown is the file's own, without folder or extension: "boards\Final.dis" gives
    // "FINAL". It must be set before ShowWindowSettings, which copies it to the label.
    FHost.SetModelName(UpperWideText(WideChangeFileExt(WideExtractFileName(fileName), u"")));
    ShowWindowSettings();
    RepaintList();
}

void TDialogMainFormParameters::BtnSaveClick() {
    if (!GetOpenSaveDialog()->Save(kModelFilter, true)) return;
    WideString fileName = GetOpenSaveDialog()->GetFileName();
    // A name of no file (empty, or a folder) would become a hidden ".dis".
    if (WideExtractFileName(fileName).empty()) return;
    // The comparison ignores case, so "final.DIS" is kept as it is, while "final.txt" becomes
    // "final.txt.dis" and does not lose its first extension.
    if (LowerWideText(WideExtractFileExt(fileName)) != u".dis") {
        fileName += u".dis";
        // The chooser asked about the name without the extension: the file
        // really written is asked about here.
        if (IsExistingFile(fileName) && !ConfirmReplaceFile(fileName)) return;
    }
    if (SaveModel(fileName)) ShowWindowSettings();
}

// Returns only when the window has been closed. The dialog lives on the stack, so it and the
// controls it owns are gone on return, while the changes remain in the host.
void ShowMainParametersDialog(TSettingsHost& host) {
    TDialogMainFormParameters dialog(nullptr, host);
    dialog.SetCaption(TMediator::GetProgramName() + u" " + TMediator::GetProgramVersion() + u" - " +
                      GetCommonMessage(55, u"Paramètres") + u" (F1)");
    dialog.ShowModal();
}
