/*
 * Tables of captions and shortcuts with the expected results check three things: which letter an
 * ampersand marks and what text is left, how captions compare, and how shortcut text and values
 * convert both ways.
 */
#include <gtest/gtest.h>

#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "unicode/controls/uc_hotkeys.h"

namespace {

TEST(UcHotkeys, HotkeyIsAfterTheLastSingleAmpersand) {
    const struct {
        const char16_t* Caption;
        const char16_t* Hotkey;
        const char16_t* Stripped;
    } cases[] = {
        {u"Save && &Quit", u"Q", u"Save & Quit"},
        {u"&Fichier", u"F", u"Fichier"},
        {u"&Ouvrir &Fermer", u"F", u"Ouvrir Fermer"},
        {u"R&&D", u"", u"R&D"},
        {u"Fin&", u"", u"Fin"},
        {u"&Жёлтый", u"Ж", u"Жёлтый"},
        {u"", u"", u""},
    };
    // A doubled ampersand stands for one literal "&" and marks nothing, so "R&&D" has no hotkey.
    for (const auto& c : cases) {
        EXPECT_EQ(WideGetHotkey(c.Caption), c.Hotkey) << rtl::Utf16ToUtf8(c.Caption);
        EXPECT_EQ(WideStripHotkey(c.Caption), c.Stripped) << rtl::Utf16ToUtf8(c.Caption);
    }
    EXPECT_TRUE(WideSameCaption(u"&Ouvrir", u"ouvRIR"));
    EXPECT_TRUE(WideSameCaption(u"É&té", u"été"));
    EXPECT_FALSE(WideSameCaption(u"Ouvrir", u"Ouvrir…"));
}

TEST(UcHotkeys, ShortCutTextBothWays) {
    const TShortCut shiftCtrlA = ShortCut('A', TShiftState{true, true, false});
    EXPECT_EQ(WideShortCutToText(shiftCtrlA), u"Maj+Ctrl+A");
    EXPECT_EQ(WideTextToShortCut(u"Maj+Ctrl+A"), shiftCtrlA);
    EXPECT_EQ(WideTextToShortCut(u"^K"), WideTextToShortCut(u"Ctrl+K"));
    // Two texts that both failed to parse would compare equal at 0, so the value is checked too.
    EXPECT_NE(WideTextToShortCut(u"^K"), 0);
    EXPECT_EQ(WideTextToShortCut(u"Maj+"), 0);
    EXPECT_EQ(MessageToShortCut(TWMKey{'O', TShiftState{false, true, false}}),
              WideTextToShortCut(u"Ctrl+O"));
}

} // namespace
