/*
 * Edits the appearance of one bitmap module: what it shows, from which file, whether it is
 * stretched and how it is aligned. The constructor builds the controls, Fill copies the module's
 * settings into them, and Hook then connects the handlers. From there each handler writes its
 * control's value straight to the module, which therefore holds the current state.
 */
#include "display/editors/bitmap_parameters_dialog.h"

#include <algorithm>

#include "controls/kv_combo_box.h"
#include "controls/kv_std_controls.h"
#include "display/modules/display_bitmap.h"
#include "display/modules/text_sources.h"
#include "foundation/file_utils.h"
#include "foundation/kv_list.h"

// The module is kept as a plain pointer and used by every handler, so it has to outlive the
// dialog.
TDialogDisplayBitmapParameters::TDialogDisplayBitmapParameters(TComponent* owner,
                                                               TDisplayBitmap* module)
    : TDialogModuleParameters(owner, module->GetPaintBox(), "TDialogDisplayBitmapParameters"),
      Module(module) {
    SetClientHeight(306);
    GBAppearance = AddGroup(this, "GBAppearance", u"Apparence", 8, 94, 360, 158);
    AddLabel(GBAppearance, "LabelType", u"Type :", 12, 24);
    // The keys are the display types themselves: the combo box's value goes to SetDisplayType
    // without translation.
    std::map<int, WideString> types{
        {TDisplayBitmap::kPicture, Text("Type0", u"Image")},
        {TDisplayBitmap::kPublisherLogo, u"OXEL LOGO"},
        {TDisplayBitmap::kBothLogos, u"OXEL & ZEZ EZIRI LOGOS"},
        {TDisplayBitmap::kUserLogos, u"USER LOGO"},
    };
    // Called before the combo box is made, so that whatever it puts into the map is offered as
    // well.
    ListImageDataSources(types);
    CBType = AddComboBox(GBAppearance, 150, 20, 198, types);
    AddLabel(GBAppearance, "LabelFile", u"Fichier :", 12, 50);
    // A text combo box works with the name itself and not with a position in the list, so a
    // picture file that is not among those found can still be shown by Fill.
    CBFile = new TKVComboBoxText(this);
    CBFile->SetParent(GBAppearance);
    CBFile->SetBounds(150, 46, 198, 21);
    std::vector<WideString> files;
    ListBitmapFiles(files, GetStartDirectory());
    for (const WideString& name : files)
        CBFile->AddItem(name);
    CBStretch = AddCheckBox(GBAppearance, "CBStretch", u"Mise à l'echelle", 12, 76, 200);
    const std::map<int, WideString> horizontal{{0, Text("AlignHorz0", u"Gauche")},
                                               {1, Text("AlignHorz1", u"Centre")},
                                               {2, Text("AlignHorz2", u"Droite")}};
    AddLabel(GBAppearance, "LabelAlignHorz", u"Alignement horizontal :", 12, 102);
    CBAlignHorz = AddComboBox(GBAppearance, 150, 98, 120, horizontal);
    const std::map<int, WideString> vertical{{0, Text("AlignVert0", u"Haut")},
                                             {1, Text("AlignVert1", u"Centre")},
                                             {2, Text("AlignVert2", u"Bas")}};
    AddLabel(GBAppearance, "LabelAlignVert", u"Alignement vertical :", 12, 128);
    CBAlignVert = AddComboBox(GBAppearance, 150, 124, 120, vertical);
    // Filling comes before hooking, so that setting the controls to the module's own values cannot
    // run the handlers and write back to the module halfway through.
    Fill();
    Hook();
}

void TDialogDisplayBitmapParameters::Fill() {
    CBType->SetValue(Module->GetDisplayType());
    CBFile->SetText(Module->GetPictureFile());
    CBStretch->SetChecked(Module->GetStretch());
    CBAlignHorz->SetValue(Module->GetAlignHorz());
    CBAlignVert->SetValue(Module->GetAlignVert());
}

void TDialogDisplayBitmapParameters::Hook() {
    CBType->OnChange = [this](TObject* sender) { CBTypeChange(sender); };
    CBFile->OnChange = [this](TObject* sender) { CBFileChange(sender); };
    CBStretch->OnClick = [this](TObject* sender) { CBStretchClick(sender); };
    CBAlignHorz->OnChange = [this](TObject* sender) { CBAlignHorzChange(sender); };
    CBAlignVert->OnChange = [this](TObject* sender) { CBAlignVertChange(sender); };
    HookHandlers();
}

void TDialogDisplayBitmapParameters::CBTypeChange(TObject* /*sender*/) {
    Module->SetDisplayType(CBType->GetValue());
}

// A name of no existing file changes PICTURE and keeps the picture shown.
void TDialogDisplayBitmapParameters::CBFileChange(TObject* /*sender*/) {
    Module->SetPictureFile(CBFile->Text());
}

void TDialogDisplayBitmapParameters::CBStretchClick(TObject* /*sender*/) {
    Module->SetStretch(CBStretch->Checked());
}

void TDialogDisplayBitmapParameters::CBAlignHorzChange(TObject* /*sender*/) {
    // SetAlignment takes both directions at once, so the one not being edited is read back from
    // the module: choosing "Droite" with a vertical value of 1 sends 2 and 1.
    Module->SetAlignment(static_cast<uint8_t>(CBAlignHorz->GetValue()), Module->GetAlignVert());
}

void TDialogDisplayBitmapParameters::CBAlignVertChange(TObject* /*sender*/) {
    // The mirror case: the horizontal value is passed on as the module has it.
    Module->SetAlignment(Module->GetAlignHorz(), static_cast<uint8_t>(CBAlignVert->GetValue()));
}

// Replaces the contents of names with the files of the directory whose extension is "bmp". The
// names carry no path added here, and the result is empty when nothing matches.
void ListBitmapFiles(std::vector<WideString>& names, const WideString& directory) {
    names.clear();
    TKVWideStringList files;
    ListFiles(files, directory);
    for (int i = 1; i <= files.Count(); ++i)
        if (ExtractExtension(files.Get(i)) == u"bmp") names.push_back(files.Get(i));
    // Sorted so that the order offered does not depend on how the directory lists its files.
    std::sort(names.begin(), names.end());
}
