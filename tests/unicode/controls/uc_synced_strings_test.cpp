// A wide property beside its 8-bit property, and the rules of the extra
// stored entries.
#include "unicode/controls/uc_synced_strings.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/exceptions.h"

namespace {

// An 8-bit caption and its wide shadow, with every value its setter was given.
struct SyncedCaption {
    WideString Get() { return GetSyncedWideString(Shadow, Ansi); }
    void Set(const WideString& value) {
        SetSyncedWideString(value, Shadow, Ansi, [this](const AnsiString& ansi) {
            Ansi = ansi;
            Given.push_back(ansi);
        });
    }
    WideString Shadow;
    AnsiString Ansi;
    std::vector<AnsiString> Given;
};

TEST(UcSyncedStrings, TheWideValueSurvivesBesideItsLossy8BitForm) {
    SyncedCaption caption;
    caption.Set(u"Москва");
    EXPECT_EQ(caption.Get(), u"Москва");
    EXPECT_EQ(caption.Ansi, "??????");
    caption.Set(u"Москва"); // the same: nothing
    EXPECT_EQ(caption.Given, (std::vector<AnsiString>{"??????"}));
    // Another 8-bit form of the same length: the 8-bit side still sees a change.
    caption.Set(u"Самара");
    EXPECT_EQ(caption.Given, (std::vector<AnsiString>{"??????", "", "??????"}));
    EXPECT_EQ(caption.Get(), u"Самара");
    // The 8-bit property set by someone else wins.
    caption.Ansi = "Chamonix \xE9t\xE9";
    EXPECT_EQ(caption.Get(), u"Chamonix été");
    caption.Set(u"Zoë");
    EXPECT_EQ(caption.Ansi, "Zo\xEB");
    EXPECT_EQ(caption.Given.back(), "Zo\xEB"); // kept by the 8-bit form: no empty step
    EXPECT_EQ(caption.Given.size(), 4u);
}

TEST(UcSyncedStrings, TheUtf7EntryIsStoredForTextsBeyondAscii) {
    const WideString cyrillic = u"Старт";
    const WideString other = u"Finish";
    const struct {
        bool Stored;
        WideString Value;
        const WideString* Ancestor;
        bool Written;
    } cases[] = {
        {true, u"Start", nullptr, false},  {true, cyrillic, nullptr, true},
        {true, u"Zürich", nullptr, true},  {true, u"", nullptr, false},
        {false, cyrillic, nullptr, false}, {true, cyrillic, &cyrillic, false},
        {true, cyrillic, &other, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UcUTF7EntryStored(c.Stored, c.Value, c.Ancestor), c.Written)
            << testing::PrintToString(c.Value);
    EXPECT_FALSE(UcExtraPropertyApplies(false)); // at run time: read and dropped
    EXPECT_TRUE(UcExtraPropertyApplies(true));
}

TEST(UcSyncedStrings, AWideCharacterIsOneUnitOrNone) {
    EXPECT_EQ(UcReadWideChar(u""), u'\0');
    EXPECT_EQ(UcReadWideChar(u"\u25CF"), u'\u25CF');
    EXPECT_THROW(UcReadWideChar(u"ab"), EReadError);
}

} // namespace
