/*
 * Edits a text module in place: a change in one of these boxes goes straight to the module or its
 * label, with no apply step here. The constructor builds the controls, Fill loads them from the
 * module, and Hook then connects the handlers. Background and font colour each appear twice, in
 * their own colour box and in the font box, so the handlers keep the two in step.
 */
#include "display/editors/text_parameters_dialog.h"

#include "controls/kv_combo_box.h"
#include "controls/kv_edit.h"
#include "controls/kv_pickers.h"
#include "controls/kv_std_controls.h"
#include "display/modules/display_text.h"
#include "display/modules/text_sources.h"
#include "unicode/controls/uc_controls.h"

namespace {

// The dialog's alignment items: 0 left, 1 centred, 2 right.
int AlignmentItem(TAlignment alignment) {
    if (alignment == TAlignment::taCenter) return 1;
    if (alignment == TAlignment::taRightJustify) return 2;
    // Whatever is neither centred nor right shows as left, so an item is always chosen.
    return 0;
}

// The inverse of AlignmentItem; an item other than 1 or 2 gives left.
TAlignment AlignmentOfItem(int item) {
    if (item == 1) return TAlignment::taCenter;
    if (item == 2) return TAlignment::taRightJustify;
    return TAlignment::taLeftJustify;
}

} // namespace

// The module must not be null: its label is read while the base class is still being built.
TDialogDisplayTextParameters::TDialogDisplayTextParameters(TComponent* owner, TDisplayText* module)
    : TDialogModuleParameters(owner, module->GetLabel(), "TDialogDisplayTextParameters"),
      Module(module) {
    SetClientHeight(340);
    GBAppearance = AddGroup(this, "GBAppearance", u"Apparence", 8, 94, 360, 104);
    AddLabel(GBAppearance, "LabelAlign", u"Alignement :", 12, 24);
    CBAlign = AddComboBox(GBAppearance, 110, 20, 120,
                          {{0, Text("Align0", u"Gauche")},
                           {1, Text("Align1", u"Centre")},
                           {2, Text("Align2", u"Droite")}});
    AddLabel(GBAppearance, "LabelBkColor", u"Couleur de fond :", 12, 50);
    EditBkColor = AddEditColor(GBAppearance, 110, 46, 120);
    AddLabel(GBAppearance, "LabelFont", u"Police :", 12, 76);
    EditFont = AddEditFont(GBAppearance, 110, 72, 150);
    EditFontColor = AddEditColor(GBAppearance, 266, 72, 82);
    GBData = AddGroup(this, "GBData", u"Donnée", 8, 204, 360, 80);
    // The fixed text and the user text first, then the sources in code order.
    CBData = AddComboBox(GBData, 12, 20, 336,
                         {{TEXT_SOURCE_FIXED, Text("DataFixed", u"Fixed text")},
                          {TEXT_SOURCE_USER_TEXT, Text("DataUser", u"User text")}});
    std::map<int, WideString> sources;
    ListTextDataSourceNames(sources);
    // The map runs in ascending order of its keys, which gives the code order.
    for (const auto& [code, name] : sources)
        CBData->SetItem(code, name);
    EditText = new TKVEditAlpha(this);
    EditText->SetParent(GBData);
    EditText->SetBounds(12, 48, 336, 21);
    // Fill runs while the handlers are still unset, so loading the boxes cannot write back into
    // the module.
    Fill();
    Hook();
}

void TDialogDisplayTextParameters::Fill() {
    TUcLabel& label = Module->GetLabel();
    CBAlign->SetValue(AlignmentItem(label.Alignment()));
    EditBkColor->SetEditColor(label.Color());
    EditFont->SetEditFont(label.Font());
    EditFont->SetColorBk(EditBkColor->EditColor());
    // Taken from the font box, not the label, so the font must be set first.
    EditFontColor->SetEditColor(EditFont->GetEditFont().Color());
    CBData->SetValue(Module->GetDisplayType());
    EditText->SetText(label.Caption());
}

void TDialogDisplayTextParameters::Hook() {
    CBAlign->OnSelect = [this](TObject* sender) { CBAlignSelect(sender); };
    EditBkColor->OnChange = [this](TObject* sender) { EditBkColorChange(sender); };
    EditFont->OnChange = [this](TObject* sender) { EditFontChange(sender); };
    EditFontColor->OnChange = [this](TObject* sender) { EditFontColorChange(sender); };
    CBData->OnSelect = [this](TObject* sender) { CBDataSelect(sender); };
    EditText->OnChange = [this](TObject* sender) { EditTextChange(sender); };
    HookHandlers();
}

void TDialogDisplayTextParameters::CBAlignSelect(TObject* /*sender*/) {
    Module->GetLabel().SetAlignment(AlignmentOfItem(CBAlign->GetValue()));
}

void TDialogDisplayTextParameters::EditBkColorChange(TObject* /*sender*/) {
    Module->GetLabel().SetColor(EditBkColor->EditColor());
    EditFont->SetColorBk(EditBkColor->EditColor());
}

void TDialogDisplayTextParameters::EditFontChange(TObject* /*sender*/) {
    // The whole font is copied to the label, its colour included, so the colour box has to follow
    // at the end.
    const TFont& font = EditFont->GetEditFont();
    Module->GetLabel().Font().Assign(&font);
    Module->SetNominalFontSize(font.Size());
    EditFontColor->SetEditColor(font.Color());
}

void TDialogDisplayTextParameters::EditFontColorChange(TObject* /*sender*/) {
    const TColor color = EditFontColor->EditColor();
    // The font box's own font takes the colour too; otherwise the next EditFontChange would copy
    // the old colour back to the label.
    EditFont->GetEditFont().SetColor(color);
    // The font was changed from outside the box, so the box must be told to repaint.
    EditFont->Invalidate();
    Module->GetLabel().Font().SetColor(color);
}

void TDialogDisplayTextParameters::CBDataSelect(TObject* /*sender*/) {
    Module->SetDisplayType(CBData->GetValue());
}

void TDialogDisplayTextParameters::EditTextChange(TObject* /*sender*/) {
    Module->GetLabel().SetCaption(EditText->Text());
}
