/*
 * Turns shortcuts into their French menu texts and back. ShortCutToText and TextToShortCut are
 * first checked against fixed tables, then against each other over all key codes from 1 to 255
 * under five sets of modifiers. A shortcut without a name gives an empty text, and a text that
 * can't be read gives 0. The keypad's digits are the exception to the round trip, because they
 * share their text with the main block's.
 */
#include <gtest/gtest.h>

#include "platform/rtl/utf.h"
#include "platform/ui/shortcuts.h"

namespace {

// The positions are Shift, Ctrl and Alt, the order in which the texts name them.
constexpr TShiftState kCtrl{false, true, false};

TEST(ShortCuts, TextNamesModifiersInOrderThenTheKey) {
    // Function keys count up from VK_F1, so adding 3 gives F4 and adding 23 gives F24.
    const struct {
        TShortCut ShortCut;
        const char16_t* Text;
    } cases[] = {
        {ShortCut('A', TShiftState{true, true, false}), u"Maj+Ctrl+A"},
        {ShortCut(VK_F1 + 3, TShiftState{false, false, true}), u"Alt+F4"},
        {ShortCut('O', kCtrl), u"Ctrl+O"},
        {VK_RETURN, u"Entrée"},
        {VK_ESCAPE, u"Échap"},
        {ShortCut(VK_DELETE, TShiftState{true, true, true}), u"Maj+Ctrl+Alt+Suppr"},
        {ShortCut(VK_NUMPAD0 + 5, kCtrl), u"Ctrl+5"},
        {ShortCut(VK_ADD, kCtrl), u"Ctrl+Num +"},
        {ShortCut(VK_F1 + 23, {}), u"F24"},
        {ShortCut(VK_SHIFT, kCtrl), u""}, // a key without a name
        {0, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text) << rtl::Utf16ToUtf8(c.Text);
}

TEST(ShortCuts, TextGivesTheShortCutBack) {
    // Modifiers may come in another order than the one written out, as in "Alt+Maj+F2", and "^"
    // stands for Ctrl. The key's name is read without regard to case, the modifier's is not. A
    // modifier with no key after it gives 0.
    const struct {
        const char16_t* Text;
        TShortCut ShortCut;
    } cases[] = {
        {u"^K", ShortCut('K', kCtrl)},
        {u"Ctrl+K", ShortCut('K', kCtrl)},
        {u"Ctrl+k", ShortCut('K', kCtrl)},
        {u"Alt+Maj+F2", ShortCut(VK_F1 + 1, TShiftState{true, false, true})},
        {u"Ctrl+entrée", ShortCut(VK_RETURN, kCtrl)},
        {u"Ctrl+5", ShortCut('5', kCtrl)}, // the main block's digit comes first
        {u"Pg suiv", VK_NEXT},
        {u"Maj+", 0},
        {u"Ctrl+Alt+", 0},
        {u"", 0},
        {u"ctrl+K", 0}, // modifiers are exact
        {u"Ctrl+Nulle", 0},
        {u"Ctrl+KK", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut) << rtl::Utf16ToUtf8(c.Text);
}

// Every named key under every modifier comes back from its text, but the
// keypad's digits, which read as the main block's.
TEST(ShortCuts, EveryNamedShortCutRoundTrips) {
    int named = 0;
    for (const int modifiers : {0, int{scShift}, int{scCtrl}, int{scAlt}, scShift | scCtrl | scAlt})
        for (uint16_t key = 1; key < 256; ++key) {
            const auto shortCut = static_cast<TShortCut>(modifiers | key);
            const WideString text = ShortCutToText(shortCut);
            if (text.empty()) continue;
            ++named;
            const bool keypadDigit = key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9;
            // Ctrl with keypad 5 is written "Ctrl+5" and so comes back as Ctrl with '5'.
            const auto back = keypadDigit
                                  ? static_cast<TShortCut>(modifiers | ('0' + key - VK_NUMPAD0))
                                  : shortCut;
            EXPECT_EQ(TextToShortCut(text), back) << rtl::Utf16ToUtf8(text);
        }
    // Keys without a text are skipped above, so a lost name would go unnoticed but for this count:
    // 95 named keys under 5 sets of modifiers, 475 in all.
    EXPECT_EQ(named, 5 * (26 + 10 + 10 + 24 + 25));
    uint16_t key = 0;
    TShiftState shift;
    // Takes a shortcut apart again; key and shift start out empty, so both values must come from
    // the call.
    ShortCutToKey(ShortCut('Q', TShiftState{true, false, true}), key, shift);
    EXPECT_EQ(key, 'Q');
    EXPECT_EQ(shift, (TShiftState{true, false, true}));
}

} // namespace
