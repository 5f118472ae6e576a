// The start-list commands on an editor of the tests' own (a form that offers
// its lists to them) and the standard race: the list helpers' cases, the
// draw of a fixed seed, the import of bibs and start times, the groups, and
// the transfer to a fake device: (bib, start) pairs kept together, 1.5 s of
// fake time, and nothing done by a click on the disabled editor meanwhile.
#include "dialogs/kv_start_list_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/import_lines.h"
#include "dialogs/kv_dialog.h"
#include "dialogs/kv_dialog_import.h"
#include "dialogs/kv_dialog_prompts.h"
#include "dialogs/kv_dialog_start_list.h"
#include "dialogs/kv_timing_device.h"
#include "event/db_competitors.h"
#include "event/event_tables.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "foundation/system_utils.h"
#include "foundation/text_utils.h"
#include "platform/rtl/clock.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/input.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "support/int_list_items.h"
#include "support/modal_script.h"
#include "unicode/controls/uc_clipboard.h"

namespace {

using testsupport::Items;

using Ints = std::vector<int>;

// Adds the items in the order given, repeats and zeros included, since several cases depend on
// both being in the list.
TKVIntList ListOf(const Ints& items) {
    TKVIntList list;
    for (int item : items)
        list.Add(item);
    return list;
}

// 10:00:00 as milliseconds since midnight: 10 * 3600000 = 36000000, so 10:00:30 is kTen + 30000.
constexpr int kTen = 10 * 3600000;

// A device that records what it is sent and when.
class FakeDevice : public TKVTimingDevice {
public:
    bool IsOpen() const override { return Opened; }
    void Open() override { Opened = true; }
    bool CanReceiveStartList() const override { return true; }
    // Copies both lists into plain vectors and notes the tick, so a test can compare the pairs
    // afterwards and measure the wait from the moment of sending.
    void SendStartList(const TKVIntList& bibs, const TKVIntList& starts) override {
        Sent.push_back({Items(bibs), Items(starts)});
        SentAt = GetTickCount64();
    }
    // Starts closed, so a transfer that ends with this true must have opened the device itself.
    bool Opened = false;
    std::vector<std::pair<Ints, Ints>> Sent;
    uint64_t SentAt = 0;
};

// The editor the commands work on: its two lists, a prepare that adds the
// list after the rows (as the prepare dialog's Ajouter does), and two
// buttons a person may press during the transfer.
class TestEditor : public TKVDialog, public TKVStartListEditing {
public:
    TestEditor(TKVDbCompetitors* competitors, TKVDbParameters* parameters, TKVTimingDevice* device)
        : TKVDialog(nullptr, false, false), FCompetitors(competitors), FParameters(parameters),
          FDevice(device) {
        FBibs.SetConstraintSize(false);
        FStarts.SetConstraintSize(false);
        BtnTransfer = Captioned<TKVButton>(this, this, u"Transférer", 8, 8, 100, 30);
        BtnClose = Captioned<TKVButton>(this, this, u"Fermer", 120, 8, 100, 30);
        // The command runs inside the click and returns only once its wait is over, so a test can
        // check the outcome on the line after SimulateClick.
        BtnTransfer->OnClick = [this](TObject*) { TransfertTimingDevice(*this); };
        BtnClose->OnClick = [this](TObject*) { Close(); };
    }
    TKVIntList& Bibs() override { return FBibs; }
    TKVIntList& StartTimes() override { return FStarts; }
    TKVDbCompetitors* Competitors() override { return FCompetitors; }
    TKVDbParameters* ImportParameters() override { return FParameters; }
    TKVTimingDevice* TimingDevice() override { return FDevice; }
    int CurrentRow() override { return Row; }
    bool StartTimesShown() override { return true; }
    // Records the list as received, then appends it, so rows already in the editor stay in front.
    // Start times are not touched here, and the commands tested are expected to pass no values.
    void PrepareFromList(const WideString& caption, const TKVIntList& bibs,
                         const TKVIntList* values) override {
        EXPECT_EQ(values, nullptr);
        Captions.push_back(caption);
        Prepared.push_back(Items(bibs));
        for (int i = 1; i <= bibs.Count(); ++i)
            FBibs.Add(bibs.Get(i));
    }
    void UpdateRowCount() override { ++Updates; }
    TControl* EditorForm() override { return this; }

    TKVButton* BtnTransfer;
    TKVButton* BtnClose;
    // Counted from 1, like the lists: row 2 of {901, 902} is 902.
    int Row = 1;
    int Updates = 0;
    std::vector<WideString> Captions;
    std::vector<Ints> Prepared;

private:
    TKVIntList FBibs, FStarts;
    TKVDbCompetitors* FCompetitors;
    TKVDbParameters* FParameters;
    TKVTimingDevice* FDevice;
};

TEST(StartListLists, GroupsFileListsAndTransferPairs) {
    TKVIntList bibs = ListOf({10, 11, 12});
    // The group goes in front of the bib at row 2, so 11 moves from row 2 to row 5.
    InsertGroup(bibs, 2, ListOf({1, 2, 3}));
    EXPECT_EQ(Items(bibs), (Ints{10, 1, 2, 3, 11, 12}));

    // Gathered members keep the order they have in the list, not the group's: with row 2 and group
    // {5, 3}, the 3 comes before the 5, and 2, 4, 6 follow in their old order. Members above the
    // row stay where they are.
    const struct {
        const char* Name;
        Ints Bibs;
        int Row;
        Ints Group, Expected;
    } climbs[] = {
        {"members below gathered at the row", {1, 2, 3, 4, 5, 6}, 2, {5, 3}, {1, 3, 5, 2, 4, 6}},
        {"all members above: nothing moves", {1, 2, 3, 4}, 3, {1, 2}, {1, 2, 3, 4}},
        {"the row itself a member", {1, 2, 3, 4}, 2, {2, 4}, {1, 2, 4, 3}},
        {"a bib twice, both gathered", {7, 1, 7, 2}, 1, {7}, {7, 7, 1, 2}},
    };
    for (const auto& c : climbs) {
        TKVIntList list = ListOf(c.Bibs);
        ClimbGroup(list, c.Row, ListOf(c.Group));
        EXPECT_EQ(Items(list), c.Expected) << c.Name;
    }

    // Texts as the import gives them (trimmed): not a number or 0 dropped
    // with its start; a line without start gets 0.
    TKVWideStringList bibTexts, startTexts;
    for (const char16_t* text : {u"12", u"abc", u"7", u"0", u"9", u"12"})
        bibTexts.Add(text);
    // One text fewer than the bibs, so the last 12 has no start line at all, while 7 has an empty
    // one; both must end up with 0.
    for (const char16_t* text : {u"10:00:00", u"10:00:10", u"", u"10:00:20", u"10:00:30"})
        startTexts.Add(text);
    TKVIntList fileBibs, fileStarts;
    ReadFileLists(bibTexts, startTexts, "HH:MM:SS", fileBibs, fileStarts);
    // "abc" leaves with 10:00:10 and "0" with 10:00:20, so 9 still gets its own 10:00:30. The
    // repeated 12 stays; repeats are settled later, when the starts are assigned.
    EXPECT_EQ(Items(fileBibs), (Ints{12, 7, 9, 12}));
    EXPECT_EQ(Items(fileStarts), (Ints{kTen, 0, kTen + 30000, 0}));
    // The last line of a bib counts, and a start of 0 changes nothing: 12's
    // row keeps its start, as does 5's, which the file does not list.
    TKVIntList rows = ListOf({9, 0, 12, 5}), starts = ListOf({1, 2, 3});
    // Bib 12 is listed first with kTen and last with 0, so the 0 decides and its row keeps 3. Bib
    // 9 takes kTen + 1. There are three starts for four rows, and the list is not lengthened for
    // 5.
    AssignFileStarts(rows, starts, ListOf({12, 9, 12}), ListOf({kTen, kTen + 1, 0}));
    EXPECT_EQ(Items(starts), (Ints{kTen + 1, 2, 3}));

    // Each bib once, with its own row's start: the 5 and the 0 repeated
    // leave with theirs.
    TKVIntList sendBibs, sendStarts;
    // The second 5 takes 300 with it, so 0 keeps 400 and 9 keeps 500. The last 0 has no start,
    // which does not matter because it is dropped as a repeat. Unlike in the file import, a bib of
    // 0 is sent, once.
    BuildTransferLists(ListOf({5, 7, 5, 0, 9, 0}), ListOf({100, 200, 300, 400, 500}), sendBibs,
                       sendStarts);
    EXPECT_EQ(Items(sendBibs), (Ints{5, 7, 0, 9}));
    EXPECT_EQ(Items(sendStarts), (Ints{100, 200, 400, 500}));
}

TEST(StartListLists, AFixedSeedGivesItsDrawOrder) {
    // The generator is shared and each draw moves it on, so the seed is set again right before
    // every draw whose order is compared.
    SetRandomSeed(42);
    EXPECT_EQ(Items(DrawBibs(ListOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))),
              (Ints{8, 10, 6, 5, 4, 7, 1, 3, 2, 9}));
    // Seeded from a tick of 123456: (123456 % 20) * 100000 + 123456 % 100000.
    SetRandomSeed(1623456);
    // 123456 % 20 is 16, giving 1600000 + 23456 = 1623456. The test of the draw command uses the
    // same tick and seed.
    EXPECT_EQ(Items(DrawBibs(ListOf({11, 12, 13, 14, 15, 16, 17, 18}))),
              (Ints{13, 16, 15, 17, 18, 12, 14, 11}));
    // One competitor draws no number; none gives an empty draw.
    SetRandomSeed(42);
    EXPECT_EQ(Items(DrawBibs(ListOf({5}))), Ints{5});
    EXPECT_EQ(Items(DrawBibs(TKVIntList())), Ints{});
    // 8 is also the first bib of the ten-bib draw above from seed 42. Had either short draw taken
    // a number, this call would return a later one of the sequence.
    EXPECT_EQ(RandomInRange(1, 10), 8) << "the generator untouched by the draws of one";
}

// The standard race's competitors and a settings file for the import.
class StartListCommands : public testing::Test {
protected:
    // The race files must be written before OpenEvent reads them. The opening is checked with
    // EXPECT because ASSERT returns from the function, which a constructor does not allow.
    StartListCommands() : Ini(Start.Wide() + u"import.ini"), Settings(0, "", "Parameters") {
        Start.WriteStandardRace();
        Parameters = std::make_unique<TParameters>();
        EXPECT_TRUE(Parameters->OpenEvent(false, 1, false));
        Settings.SetIniFile(&Ini);
    }
    TKVDbCompetitors* Competitors() { return Parameters->GetCompetitors(); }
    // Empty filter and all competitors, in the order the database gives them. The draw test needs
    // this same order, because a draw depends on the order of its input as well as on the seed.
    Ints AllBibs() {
        TKVIntList bibs;
        Competitors()->GetNumListEx(bibs, TKVIntList(), nullptr);
        return Items(bibs);
    }

    // Declared first because Ini's path is built from it in the initializer list; members are
    // built in declaration order and destroyed in reverse, so the directory outlives everything
    // that uses it.
    testsupport::StartDirectory Start;
    std::unique_ptr<TParameters> Parameters;
    TKVIniFile Ini;
    TKVDbParameters Settings;
};

TEST_F(StartListCommands, TheDrawOfATickIsTheGeneratorsOrder) {
    rtl::TFakeClock clock;
    // The command takes its seed from the tick, so the clock has to be set and installed before
    // the command runs.
    clock.SetTick(123456);
    rtl::TScopedClock installed(clock);
    TestEditor editor(Competitors(), &Settings, nullptr);
    PrepareWithCompetitorsRandom(editor, u"Préparer avec les &concurrents (Tirage au sort)");
    // The command's own draw has moved the generator on; seeding again lets the test repeat that
    // draw from the same start.
    SetRandomSeed(1623456);
    ASSERT_EQ(editor.Prepared.size(), 1u);
    EXPECT_EQ(editor.Prepared[0], Items(DrawBibs(ListOf(AllBibs()))));
    // Guards the comparison above against passing on an empty or very short list.
    EXPECT_GT(editor.Prepared[0].size(), 10u);
    EXPECT_EQ(editor.Updates, 1);
}

TEST_F(StartListCommands, BibsAndStartsFromAPastedTable) {
    // Remembered: column 1 the bib, column 3 the start time.
    std::string fields = "1;0;2;";
    // Starts at 4 because three numbers are already there, which makes kImportColumns numbers in
    // all.
    for (int i = 4; i <= kImportColumns; ++i)
        fields += "0;";
    Settings.SetValueEx("START_IMPORT_FIELDS", fields);
    const Ints bibs = AllBibs();
    ASSERT_GE(bibs.size(), 3u);
    const std::u16string b1 = Utf8ToWide(std::to_string(bibs[0]));
    const std::u16string b2 = Utf8ToWide(std::to_string(bibs[1]));
    // The second bib comes first in the table, so the result shows that the file's order is kept
    // and not the race's. The "x" line has no number for a bib and must vanish with its 10:01:00.
    UcClipboard().SetAsWideText(b2 + u"\tB\t10:00:30\n" + b1 + u"\tA\t10:00:00\nx\tC\t10:01:00\n");
    TestEditor editor(Competitors(), &Settings, nullptr);
    // A row that was there before and is not in the table; it must stay first and get no start
    // from the import.
    editor.Bibs().Add(bibs[2]);
    testsupport::ModalScript script;
    // Queued before the command is called, because the import form is modal: this runs while
    // PrepareWithFile is still waiting, and the last click is what lets it return.
    script.Form([&](TForm& form) {
        auto& import = dynamic_cast<TKVDialogImport&>(form);
        EXPECT_EQ(import.Caption(), u"Charger à partir d'un fichier");
        ui::SimulateClick(*import.BtnPaste, 5, 5);
        ui::SimulateClick(*import.BtnImport, 10, 10);
        ui::SimulateClick(*import.BtnClose, 10, 10);
    });
    PrepareWithFile(editor, u"Charger à partir d'un &fichier");
    ASSERT_EQ(editor.Prepared.size(), 1u);
    EXPECT_EQ(editor.Prepared[0], (Ints{bibs[1], bibs[0]}));
    EXPECT_EQ(Items(editor.Bibs()), (Ints{bibs[2], bibs[1], bibs[0]}));
    // The start list was empty. The row of bibs[2] is filled with 0 so that the two imported
    // starts stand level with their own bibs in rows 2 and 3.
    EXPECT_EQ(Items(editor.StartTimes()), (Ints{0, kTen + 30000, kTen}));
    EXPECT_EQ(Settings.GetValueEx("START_IMPORT_FIELDS"), fields) << "the 50 numbers kept";
    EXPECT_EQ(Settings.GetValueEx("START_TIME_FORMAT"), "HH:MM:SS");
}

TEST_F(StartListCommands, AGroupInsertedOrNothingOnCancel) {
    TKVDialogPrompts prompts;
    TScopedPrompts installed(&prompts);
    TestEditor editor(Competitors(), &Settings, nullptr);
    for (int bib : {901, 902})
        editor.Bibs().Add(bib);
    editor.Row = 2;
    testsupport::ModalScript script;
    // One result is used up by each call of InsertCompetitors, in this order.
    script.Result(3).Result(mrOk); // Cancel, then OK on an empty filter: every competitor
    InsertCompetitors(editor);
    EXPECT_EQ(Items(editor.Bibs()), (Ints{901, 902}));
    InsertCompetitors(editor);
    Ints expected{901};
    for (int bib : AllBibs())
        expected.push_back(bib);
    expected.push_back(902);
    EXPECT_EQ(Items(editor.Bibs()), expected);
    EXPECT_EQ(editor.Updates, 2);
}

// A clock whose sleep, at one tick, runs what a person does then.
class PokingClock : public rtl::TFakeClock {
public:
    // Time moves first, then the tick is compared for equality, so a sleep must end exactly on
    // PokeAt. If the steps jump over it, Poke stays set, which the tests check for.
    void Sleep(uint32_t milliseconds) override {
        TFakeClock::Sleep(milliseconds);
        if (TickCount64() != PokeAt || !Poke) return;
        // Cleared before it is called, so a Sleep reached from inside the poke cannot run it
        // again. The explicit null is needed because a moved-from std::function may still hold
        // something.
        auto poke = std::move(Poke);
        Poke = nullptr;
        poke();
    }
    uint64_t PokeAt = 0;
    std::function<void()> Poke;
};

TEST(StartListTransfer, PairsSentThenOneAndAHalfSecondsWithTheEditorDisabled) {
    // The bibs are 5, 7, 5, 0, 9 in each case. With Oui the second 5 leaves with kTen + 20; with
    // Non the bibs are still sent but the starts are empty; with only zeros no question is
    // expected.
    const struct {
        const char* Name;
        Ints Starts;
        TModalResult Answer; // mrNone: no question
        Ints Sent;
    } cases[] = {
        {"starts, Oui",
         {kTen, kTen + 10, kTen + 20, 0, kTen + 40},
         mrYes,
         {kTen, kTen + 10, 0, kTen + 40}},
        {"starts, Non", {kTen, kTen + 10, kTen + 20, 0, kTen + 40}, mrNo, {}},
        {"no start: nothing asked", {0, 0, 0}, mrNone, {}},
    };
    for (const auto& c : cases) {
        PokingClock clock;
        clock.SetTick(50000);
        rtl::TScopedClock installed(clock);
        FakeDevice device;
        TestEditor editor(nullptr, nullptr, &device);
        for (int bib : {5, 7, 5, 0, 9})
            editor.Bibs().Add(bib);
        for (int start : c.Starts)
            editor.StartTimes().Add(start);
        // Starts as true so that the check below fails if the poke never runs.
        bool enabledDuring = true;
        testsupport::ModalScript script;
        script.Form([&](TForm&) {
            // 700 ms after the starting tick, which falls inside the 1.5 s wait.
            clock.PokeAt = 50000 + 700;
            clock.Poke = [&] {
                enabledDuring = editor.Enabled();
                // Each of these would show if the editor reacted: a second transfer in
                // device.Sent, or a modal result from the close button or Escape.
                ui::SimulateClick(*editor.BtnTransfer, 10, 10);
                ui::SimulateClick(*editor.BtnClose, 10, 10);
                ui::SimulateKey(editor, VK_ESCAPE);
            };
            ui::SimulateClick(*editor.BtnTransfer, 10, 10);
            EXPECT_FALSE(clock.Poke) << c.Name << ": the wait went past 0.7 s";
            EXPECT_FALSE(enabledDuring) << c.Name;
            EXPECT_TRUE(editor.Enabled()) << c.Name;
            EXPECT_EQ(clock.TickCount64() - device.SentAt, uint64_t(kTransferWait)) << c.Name;
            EXPECT_EQ(editor.ModalResult(), mrNone) << c.Name << ": still open";
            // The editor is enabled again, so this click works and ends the ShowModal below.
            ui::SimulateClick(*editor.BtnClose, 10, 10);
        });
        // Queued after the form step, as the question comes up while that step is running. Nothing
        // is queued when no question is expected.
        if (c.Answer != mrNone) script.Result(c.Answer);
        editor.ShowModal();
        EXPECT_TRUE(device.Opened) << c.Name;
        ASSERT_EQ(device.Sent.size(), 1u) << c.Name;
        EXPECT_EQ(device.Sent[0].first, (Ints{5, 7, 0, 9})) << c.Name;
        EXPECT_EQ(device.Sent[0].second, c.Sent) << c.Name;
    }
}

TEST(StartListTransfer, TheEditorsOptionsMenuSendsTheList) {
    testsupport::EventTables event(fixtures::ParallelRace());
    ASSERT_TRUE(event.Open());
    const std::unique_ptr<TKVDbStartList> list = event.Parameters->CreateStartList(1);
    PokingClock clock;
    clock.SetTick(80000);
    rtl::TScopedClock installed(clock);
    FakeDevice device;
    TKVDialogStartList editor(nullptr, &device, nullptr, &event.Competitors(), list.get());
    EXPECT_TRUE(editor.OptionTransfertTimingDevice->Visible());
    editor.Bibs() = ListOf({31, 32, 31, 33});
    editor.StartTimes() = ListOf({kTen, kTen + 1000, kTen + 2000, kTen + 3000});
    int optionsDuring = 0;
    testsupport::ModalScript script;
    script
        .Form([&](TForm&) {
            // Close to the end of the wait, 100 ms before 1.5 s, to show that the editor stays
            // disabled until late.
            clock.PokeAt = 80000 + 1400;
            clock.Poke = [&] {
                // Taken counts the script's steps used so far. A menu opened by this click would
                // use one, so a difference of 0 means that none appeared.
                const int before = script.Taken();
                ui::SimulateClick(*editor.BtnOptions, 10, 10);
                optionsDuring = script.Taken() - before;
            };
            ui::SimulateClick(*editor.BtnOptions, 10, 10);
            // Needed beside the next check: optionsDuring starts at 0 and would also be 0 if the
            // poke had never run.
            EXPECT_FALSE(clock.Poke);
            EXPECT_EQ(optionsDuring, 0) << "no menu from the disabled editor";
            EXPECT_EQ(clock.TickCount64() - device.SentAt, uint64_t(kTransferWait));
            ui::SimulateClick(*editor.BtnCancel(), 10, 10);
        })
        .Choose(u"Transférer la liste au chronomètre")
        .Result(mrYes);
    editor.ShowModal();
    ASSERT_EQ(device.Sent.size(), 1u);
    // The second 31 leaves with kTen + 2000, so 33 keeps kTen + 3000.
    EXPECT_EQ(device.Sent[0].first, (Ints{31, 32, 33}));
    EXPECT_EQ(device.Sent[0].second, (Ints{kTen, kTen + 1000, kTen + 3000}));
}

} // namespace
