/*
 * Builds the position editors common to the module dialogs and supplies the control builders that
 * derived dialogs use for their own groups. Values go from the control into the editors during
 * construction; once HookHandlers has run, each edit goes the other way, straight into the
 * control. Captions pass through Text, which looks them up under the section that the derived
 * dialog gave.
 */
#include "display/editors/module_parameters_dialog.h"

#include <utility>

#include "controls/kv_combo_box.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_pickers.h"
#include "controls/kv_std_controls.h"
#include "racedb/translation_store.h"

namespace {

// An editor and its up-down button take 60 + 17 = 77 pixels: one placed at 80 ends at 157, clear
// of the second column's labels at 188.
constexpr int kEditWidth = 60;
constexpr int kRowHeight = 21;
constexpr int kUpDownWidth = 17;

} // namespace

// The control is kept by reference, so it must outlive the dialog. FSection has to be set before
// the body runs, since AddGroup and AddLabel already read it through Text. Only the client width
// is set here; the height depends on the groups that a derived dialog adds.
TDialogModuleParameters::TDialogModuleParameters(TComponent* owner, TControl& control,
                                                 AnsiString section)
    : TKVDialogParameters(owner, nullptr, false, false), FControl(control),
      FSection(std::move(section)) {
    SetClientWidth(376);
    // The group ends at 8 + 78 = 86, so a derived dialog that starts its own group at 94 keeps the
    // same 8-pixel gap as at the top.
    GBPosition = AddGroup(this, "GBPosition", u"Position", 8, 8, 360, 78);
    AddLabel(GBPosition, "LabelX", u"X :", 12, 24);
    // Negative positions are accepted, so a control lying partly beyond its parent's left or top
    // edge can be edited; the sizes below start at 0.
    EditX = AddEditNum(GBPosition, 80, 20, -99999, 99999);
    AddLabel(GBPosition, "LabelY", u"Y :", 188, 24);
    EditY = AddEditNum(GBPosition, 256, 20, -99999, 99999);
    AddLabel(GBPosition, "LabelWidth", u"Largeur :", 12, 50);
    EditWidth = AddEditNum(GBPosition, 80, 46, 0, 99999);
    AddLabel(GBPosition, "LabelHeight", u"Hauteur :", 188, 50);
    EditHeight = AddEditNum(GBPosition, 256, 46, 0, 99999);
    EditX->SetValue(control.Left());
    EditY->SetValue(control.Top());
    EditWidth->SetValue(control.Width());
    EditHeight->SetValue(control.Height());
}

TDialogModuleParameters::~TDialogModuleParameters() = default;

// A derived constructor must call this after its own filling, because from here on a change in a
// position editor moves or sizes the control. The handlers capture this, and the editors they hang
// on are owned by the same dialog.
void TDialogModuleParameters::HookHandlers() {
    EditX->OnChange = [this](TObject* sender) { EditXChange(sender); };
    EditY->OnChange = [this](TObject* sender) { EditYChange(sender); };
    EditWidth->OnChange = [this](TObject* sender) { EditWidthChange(sender); };
    EditHeight->OnChange = [this](TObject* sender) { EditHeightChange(sender); };
    CreateButtonOk(this, false, true);
}

// Each of the four handlers writes one bound only: entering 120 in X calls SetLeft(120) and passes
// on none of the other three editors' values.
void TDialogModuleParameters::EditXChange(TObject* /*sender*/) {
    FControl.SetLeft(EditX->GetValue());
}

void TDialogModuleParameters::EditYChange(TObject* /*sender*/) {
    FControl.SetTop(EditY->GetValue());
}

void TDialogModuleParameters::EditWidthChange(TObject* /*sender*/) {
    FControl.SetWidth(EditWidth->GetValue());
}

void TDialogModuleParameters::EditHeightChange(TObject* /*sender*/) {
    FControl.SetHeight(EditHeight->GetValue());
}

// The section keeps equal names of different dialogs apart. Even the shared "GBPosition" caption
// is looked up under the derived dialog's section, so each dialog needs its own entry for it.
WideString TDialogModuleParameters::Text(const AnsiString& name,
                                         const WideString& frenchText) const {
    return GetMessageText(FSection, name, frenchText);
}

// In the builders the name is just the translation key; it is not given to the control. The dialog
// is the owner, while the parent decides where the control appears and what left and top are
// measured from.
TKVGroupBox* TDialogModuleParameters::AddGroup(TWinControl* parent, const AnsiString& name,
                                               const WideString& caption, int left, int top,
                                               int width, int height) {
    auto* group = new TKVGroupBox(this);
    group->SetParent(parent);
    group->SetBounds(left, top, width, height);
    group->SetCaption(Text(name, caption));
    return group;
}

TKVLabel* TDialogModuleParameters::AddLabel(TWinControl* parent, const AnsiString& name,
                                            const WideString& caption, int left, int top) {
    auto* label = new TKVLabel(this);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetCaption(Text(name, caption));
    return label;
}

// Only the editor is returned. The up-down button belongs to the dialog and works through its
// association with the editor, so callers have just one control to fill and hook.
TKVEditNum* TDialogModuleParameters::AddEditNum(TWinControl* parent, int left, int top, int minimum,
                                                int maximum, int step) {
    auto* edit = new TKVEditNum(this);
    edit->SetParent(parent);
    edit->SetBounds(left, top, kEditWidth, kRowHeight);
    // The range is in place before the caller can set a first value.
    edit->SetMinimum(minimum);
    edit->SetMaximum(maximum);
    auto* upDown = new TKVUpDown(this);
    upDown->SetParent(parent);
    upDown->SetBounds(left + kEditWidth, top, kUpDownWidth, kRowHeight);
    upDown->Increment = step;
    upDown->SetAssociateEdit(edit);
    return edit;
}

TKVEditColor* TDialogModuleParameters::AddEditColor(TWinControl* parent, int left, int top,
                                                    int width) {
    auto* edit = new TKVEditColor(this);
    edit->SetParent(parent);
    edit->SetBounds(left, top, width, kRowHeight);
    return edit;
}

TKVEditFont* TDialogModuleParameters::AddEditFont(TWinControl* parent, int left, int top,
                                                  int width) {
    auto* edit = new TKVEditFont(this);
    edit->SetParent(parent);
    edit->SetBounds(left, top, width, kRowHeight);
    return edit;
}

TKVCheckBox* TDialogModuleParameters::AddCheckBox(TWinControl* parent, const AnsiString& name,
                                                  const WideString& caption, int left, int top,
                                                  int width) {
    auto* box = new TKVCheckBox(this);
    box->SetParent(parent);
    box->SetBounds(left, top, width, 17);
    box->SetCaption(Text(name, caption));
    return box;
}

// No item is selected here; the caller does that with SetValue once the list is filled.
TKVComboBox* TDialogModuleParameters::AddComboBox(TWinControl* parent, int left, int top, int width,
                                                  const std::map<int, WideString>& items) {
    auto* combo = new TKVComboBox(this);
    combo->SetParent(parent);
    combo->SetBounds(left, top, width, kRowHeight);
    for (const auto& [value, text] : items)
        combo->SetItem(value, text);
    return combo;
}
