/*
 * Checks that captions, texts, hints and list items pass through the general control functions
 * whole, whatever kind of control they are given. The functions take a base class reference and
 * have to find the right property themselves, such as the text of an edit or the caption of a
 * label. Hints are looked up along the chain of parents and then split into a short and a long
 * part, and list items are tried on the wide and the plain combo box alike.
 */
#include <gtest/gtest.h>

#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/std_controls.h"
#include "unicode/controls/uc_control_text.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_list_control.h"

namespace {

// Cyrillic, a ligature outside Windows-1252 and a character outside the basic
// plane (two units): nothing of it may be lost on the way.
const WideString kWide = u"Жﬁ😀 é";

// Each kind of control keeps the whole text; setting the same text again
// changes nothing and fires nothing.
TEST(UcControlText, EveryControlKeepsItsWholeTextAndIgnoresTheSameTextAgain) {
    Application->Initialize();
    TUcForm form(nullptr);
    auto* label = new TUcLabel(&form);
    auto* edit = new TUcEdit(&form);
    auto* combo = new TUcComboBox(&form);
    auto* button = new TButton(&form);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    // The controls are reached through their base class only, so the functions called in the loop
    // must tell the kinds apart. The form owns the other four and frees them.
    TControl* const controls[] = {&form, label, edit, combo, button};
    for (TControl* control : controls) {
        UcControl_SetText(*control, kWide);
        EXPECT_EQ(UcControl_GetText(*control), kWide) << rtl::Utf16ToUtf8(control->ClassName());
        // The second call with an equal text must do nothing; for the edit, a change here would
        // raise the counter to 2.
        UcControl_SetText(*control, kWide);
        EXPECT_TRUE(UcControl_IsCaptionStored(*control));
        EXPECT_TRUE(UcControl_IsHintStored(*control));
    }
    EXPECT_EQ(edit->Text(), kWide) << "an edit's text is its Text";
    EXPECT_EQ(combo->Text(), kWide);
    EXPECT_EQ(label->Caption(), kWide);
    EXPECT_EQ(changes, 1) << "the same text again fires no OnChange";
    UcControl_SetText(*edit, u"");
    EXPECT_EQ(UcControl_GetText(*edit), u"");
    EXPECT_EQ(changes, 2);
}

TEST(UcControlText, HintsFallBackToTheParentsAndSplitAtTheFirstBar) {
    TUcForm form(nullptr);
    auto* panel = new TCustomControl(&form);
    panel->SetParent(&form);
    auto* label = new TUcLabel(&form);
    // The lookup follows parents, not owners: label, panel, form. The form owns both controls, so
    // only this parent link puts the panel between them.
    label->SetParent(panel);
    const struct {
        const char16_t* Form;
        const char16_t* Panel;
        const char16_t* Label;
        const char16_t* Shown; // the label's hint
    } chains[] = {
        {u"", u"", u"Нить|Long", u"Нить|Long"},
        {u"", u"Panel", u"", u"Panel"},
        {u"Form", u"", u"", u"Form"},
        {u"", u"", u"", u""},
    };
    // All three hints are set in each round, as one left from the round before would show through
    // an empty one.
    for (const auto& c : chains) {
        UcControl_SetHint(form, c.Form);
        UcControl_SetHint(*panel, c.Panel);
        UcControl_SetHint(*label, c.Label);
        // The control's own hint stays empty when a parent's is shown; only WideGetHint climbs,
        // and it returns the text with its bar still in it.
        EXPECT_EQ(UcControl_GetHint(*label), c.Label);
        EXPECT_EQ(WideGetHint(label), c.Shown) << rtl::Utf16ToUtf8(c.Shown);
    }
    EXPECT_EQ(WideGetHint(nullptr), u"");

    const struct {
        const char16_t* Hint;
        const char16_t* Short;
        const char16_t* Long;
    } parts[] = {
        {u"Ouvrir|Ouvre un modèle", u"Ouvrir", u"Ouvre un modèle"},
        {u"Enregistrer", u"Enregistrer", u"Enregistrer"},
        {u"a|b|c", u"a", u"b|c"},
        {u"|long only", u"", u"long only"},
        {u"short only|", u"short only", u""},
        {u"|", u"", u""},
        {u"", u"", u""},
    };
    // Only the first bar splits, so "a|b|c" gives "a" and "b|c". Without a bar both parts are the
    // whole hint, while a bar at either end leaves that part empty.
    for (const auto& p : parts) {
        EXPECT_EQ(WideGetShortHint(p.Hint), p.Short) << rtl::Utf16ToUtf8(p.Hint);
        EXPECT_EQ(WideGetLongHint(p.Hint), p.Long) << rtl::Utf16ToUtf8(p.Hint);
    }
    const WideString huge = WideString(1 << 20, u'x') + u"|" + kWide;
    EXPECT_EQ(WideGetShortHint(huge).size(), 1u << 20);
    EXPECT_EQ(WideGetLongHint(huge), kWide);
}

// Items keep their whole text and their object, through the wide interface
// or the platform's combo box; a control that is no list takes nothing.
TEST(UcControlText, ListControlsTakeWideItemsWithTheirObjects) {
    TUcForm form(nullptr);
    TUcComboBox wide(&form);
    TComboBox plain(&form);
    // Lives on the stack, so the combo boxes may only refer to it: clearing the items must not
    // delete it.
    TObject object;
    for (TComboBox* combo : {static_cast<TComboBox*>(&wide), &plain}) {
        WideListControl_AddItem(*combo, kWide, &object);
        // The length is given because a plain literal would end at the NUL; the item has to keep
        // all three units.
        WideListControl_AddItem(*combo, WideString(u"a\0b", 3), nullptr);
        WideListControl_AddItem(*combo, u"", nullptr);
        ASSERT_EQ(combo->Items().size(), 3u);
        EXPECT_EQ(combo->Items()[0], kWide);
        EXPECT_EQ(combo->Items()[1], WideString(u"a\0b", 3));
        EXPECT_EQ(combo->ItemObject(0), &object);
        EXPECT_EQ(combo->ItemObject(1), nullptr);
        EXPECT_EQ(combo->ItemObject(3), nullptr) << "outside the list";
        EXPECT_EQ(combo->ItemObject(-1), nullptr);
        combo->ClearItems();
        // The new item takes index 0, where the first object was, and must not inherit it.
        combo->AddItem(u"again");
        EXPECT_EQ(combo->ItemObject(0), nullptr) << "objects go with their items";
    }
    TUcLabel label(&form);
    // A label has no items; the call must neither fail nor put the text into the caption.
    WideListControl_AddItem(label, kWide, &object);
    EXPECT_EQ(label.Caption(), u"");
}

} // namespace
