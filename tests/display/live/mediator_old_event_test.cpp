// An event of a timing program before 2.00 on the live board: the question
// in the library's message box, asked once for the run. "Oui" converts the
// event and the board shows it; "Non" keeps it closed without asking again
// at each check of the live directory.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_prompts.h"
#include "display/live_board.h"
#include "display/modules/text_sources.h"
#include "event/event_tables.h"
#include "event/parameters.h"
#include "fixtures/database_dump.h"
#include "fixtures/timing_write.h"
#include "foundation/text_utils.h"
#include "platform/rtl/clock.h"
#include "platform/ui/input.h"
#include "rankings/kv_classification.h"
#include "support/modal_script.h"

namespace {

using testsupport::LiveBoard;

fixtures::Race OldLiveRace(fixtures::Race race = fixtures::StandardRace()) {
    race = fixtures::VersionedRace("1.5", std::move(race));
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
    return race;
}

// The operator answers Yes to the conversion (the question's own test above
// answers in the box).
class AnsweringYes : public TKVHeadlessPrompts {
public:
    bool ShowQuestionAttention(const WideString&) override { return true; }
};

// Both files of the event, as text, row by row.
std::string EventDump(const testsupport::StartDirectory& start) {
    return fixtures::DumpDatabase(start.MainFile()) + fixtures::DumpDatabase(start.CompanionFile());
}

// The lines of the board's log in the start directory.
std::vector<std::string> BoardLog(const testsupport::StartDirectory& start) {
    std::vector<std::string> lines;
    std::ifstream in(start.File("lumeno.log"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(OldEvent, TheAnswerToConvertingHoldsAndYesOpensTheEventOnTheBoard) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Oui" : "Non");
        LiveBoard board(OldLiveRace());
        TKVDialogPrompts dialogs;
        TScopedPrompts useDialogs(&dialogs);
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            auto& box = dynamic_cast<TKVDialogMsg&>(form);
            EXPECT_EQ(box.Kind(), TKVMsgKind::QuestionAttention);
            EXPECT_TRUE(box.Button2->Focused()) << "the focus on Non";
            TButton& answer = yes ? *box.Button1 : *box.Button2;
            ui::SimulateClick(answer, 10, 10);
        });
        board.Load();
        board.TickUntil([&] { return board.M().GetBoard().EventLoaded; }, 100 * 8);
        EXPECT_EQ(board.M().GetBoard().EventLoaded, yes);
        // Later checks of the live directory ask nothing (the script has no
        // step left: a question would fail the test).
        board.TickUntil([] { return false; }, 3 * TMediator::kDbCheckPeriod);
        EXPECT_EQ(board.M().GetBoard().EventLoaded, yes);
        if (yes) {
            ASSERT_NE(board.M().GetBoard().Tables.ShownClassification, nullptr);
            EXPECT_EQ(board.M().GetBoard().Tables.ShownClassification->GetItem(1), 15);
        }
    }
}

// An old event on the live board is converted over the ticks, with no pause
// on the one thread (a pause of 150 ms and a rewrite a point held the board
// for minutes): its competitors first, then as many points a tick as its
// budget leaves room for and one at least, while the titles say how far it
// went; a board stopped half-way resumes with the points left.
TEST(OldEvent, TheConversionFillsTheTicksAndAStoppedBoardResumes) {
    LiveBoard board(OldLiveRace());
    TKVDialogPrompts dialogs;
    TScopedPrompts useDialogs(&dialogs);
    testsupport::ModalScript script;
    const auto yes = [](TForm& form) {
        ui::SimulateClick(*dynamic_cast<TKVDialogMsg&>(form).Button1, 10, 10);
    };
    constexpr int kPoints = 2 * (2 + 2); // two heats: start, two intermediates, finish
    const auto message = [](int done) {
        return u"Conversion de l'épreuve en version 2.xx : " + Utf8ToWide(std::to_string(done)) +
               u" / " + Utf8ToWide(std::to_string(kPoints));
    };
    const auto competitors = [](int done) {
        return u"Conversion de l'épreuve en version 2.xx : concurrents " +
               Utf8ToWide(std::to_string(done)) + u" / 60";
    };
    script.Form(yes);
    const uint64_t before = board.Clock.TickCount64();
    board.Load();
    EXPECT_EQ(board.Clock.TickCount64() - before, 100u) << "no pause on the one thread";
    EXPECT_FALSE(board.M().GetBoard().EventLoaded);
    EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 13), competitors(0));
    {
        // Parts that take the conversion's whole share of a tick: one a tick.
        testsupport::SteppingClock slowWork(TMediator::kConversionBudgetMs);
        rtl::TScopedClock useSlowWork(slowWork);
        board.M().MediatorTick(GetTickCount()); // the competitors' rows copied
        EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 13), competitors(60));
        board.M().MediatorTick(GetTickCount()); // their table replaced
        EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 13), competitors(60));
        board.M().MediatorTick(GetTickCount()); // their old rows cleared
        EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 13), message(0));
        board.M().MediatorTick(GetTickCount());
        board.M().MediatorTick(GetTickCount());
    }
    EXPECT_FALSE(board.M().GetBoard().EventLoaded);
    EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 14), message(2));
    // The board stops and starts again on the same files.
    board.NewMediator();
    script.Form(yes);
    board.Load();
    // Quick points: the six left in one tick, which loads the event.
    EXPECT_EQ(board.TickUntil([&] { return board.M().GetBoard().EventLoaded; }, 100 * kPoints),
              100);
    ASSERT_NE(board.M().GetBoard().Tables.ShownClassification, nullptr);
    EXPECT_EQ(board.M().GetBoard().Tables.ShownClassification->GetItem(1), 15);
}

// A clock on which each timing point converted lasts the given time and
// nothing else takes any: what a tick converts is read from the clock the
// conversion runs on, as the board's would be.
class PointClock : public rtl::TFakeClock {
public:
    PointClock(const TParameters& parameters, int64_t pointMs)
        : FParameters(parameters), FPointMs(pointMs) {}
    uint64_t TickCount64() override {
        const int done = FParameters.GetUpgradeDone();
        if (done > FDone) Advance((done - FDone) * FPointMs);
        FDone = done;
        return TFakeClock::TickCount64();
    }

private:
    const TParameters& FParameters;
    int64_t FPointMs;
    int FDone = 0;
};

// While it converts, the board shows only the conversion's message: the
// points fill most of each tick (the conversion's share, not the 40 ms the
// tick keeps for the feed and the lists, which held points of 20 ms to one a
// tick), as many as end within it and one at least, and the event loop has
// the rest of the timer's period.
TEST(OldEvent, TheConversionTakesMostOfEachTick) {
    constexpr int kPoints = 2 * (2 + 2);
    struct Case {
        int64_t PointMs;
        int PerTick;
    };
    for (const Case c : {Case{20, 4}, Case{40, 2}, Case{100, 1}}) {
        SCOPED_TRACE(c.PointMs);
        LiveBoard board(OldLiveRace());
        TKVDialogPrompts dialogs;
        TScopedPrompts useDialogs(&dialogs);
        testsupport::ModalScript script;
        script.Form([](TForm& form) {
            ui::SimulateClick(*dynamic_cast<TKVDialogMsg&>(form).Button1, 10, 10);
        });
        board.Load();
        PointClock clock(*board.Parameters, c.PointMs);
        clock.SetTick(board.Clock.TickCount64());
        rtl::TScopedClock useClock(clock);
        for (int done = c.PerTick; done < kPoints; done += c.PerTick) {
            clock.Advance(100);
            const uint64_t start = clock.TickCount64();
            EXPECT_TRUE(board.M().MediatorTick(GetTickCount()));
            EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 13),
                      u"Conversion de l'épreuve en version 2.xx : " +
                          Utf8ToWide(std::to_string(done)) + u" / 8");
            EXPECT_LE(clock.TickCount64() - start,
                      std::max<uint64_t>(TMediator::kConversionBudgetMs, c.PointMs));
        }
        clock.Advance(100);
        board.M().MediatorTick(GetTickCount());
        EXPECT_TRUE(board.M().GetBoard().EventLoaded);
    }
}

// An old event of 10,000 competitors converts over the ticks while the
// timing program holds a read of its file across the first commit. The copy
// of the competitors goes on beside the reader (it is kept outside the file
// and commits nothing there); the commit that replaces their table waits for
// the reader from the commit itself, the tick's own wait long spent by then,
// and the titles say that the conversion waits. Once the reader has gone the
// event ends converted, row by row as a conversion in one go leaves it.
TEST(OldEvent, ALargeFieldConvertsOverTheTicksWhileTheTimingProgramReadsTheFile) {
    const fixtures::Race race = OldLiveRace(fixtures::LargeRace(10000));
    AnsweringYes yes;
    TScopedPrompts useYes(&yes);
    std::string inOneGo;
    {
        testsupport::EventTables reference(race);
        ASSERT_TRUE(reference.Open());
        reference.Parameters->CloseEvent();
        inOneGo = EventDump(reference.Start);
    }
    LiveBoard board(race);
    board.Load();
    ASSERT_TRUE(board.M().GetBoard().ConvertingEvent);
    const auto title = [&] { return GetTextDataSourceValue(board.M().GetBoard(), 13); };
    EXPECT_EQ(title(), u"Conversion de l'épreuve en version 2.xx : concurrents 0 / 10000");
    {
        // Every reading of the clock 10 ms on: the tick's work spends its time.
        testsupport::SteppingClock work(10);
        work.SetTick(board.Clock.TickCount64());
        work.SetLocalTime(testsupport::RaceDayTime(13, 22, 30));
        rtl::TScopedClock useWork(work);
        TScopedBusyWaitBound shortWait(20); // SQLite's own pauses are real ones
        const auto tick = [&] {
            TKVDbWaitBudget waits(TMediator::kWaitsPerTick, TMediator::kTickBudgetMs);
            return board.M().MediatorTick(GetTickCount());
        };
        testsupport::TimingProgram reader(board.Start.MainFile().string());
        reader.HoldReading("SELECT * FROM TPARAMETERS");
        uint64_t waits = TKVDbWaitBudget::GetWaitCount();
        for (int ticks = 0; ticks < 300 && !board.M().GetBoard().ConversionWaiting; ++ticks) {
            waits = TKVDbWaitBudget::GetWaitCount();
            EXPECT_TRUE(tick());
        }
        EXPECT_EQ(board.Parameters->GetCompetitorsDone(), 10000) << "copied beside the reader";
        for (int refused = 1; refused <= 2; ++refused) {
            SCOPED_TRACE(refused);
            EXPECT_GE(TKVDbWaitBudget::GetWaitCount(), waits + 1) << "the commit waited";
            EXPECT_TRUE(board.M().GetBoard().ConversionWaiting);
            EXPECT_EQ(title(), u"Conversion de l'épreuve en version 2.xx : concurrents 10000 / "
                               u"10000 (en attente : l'épreuve est utilisée par un autre "
                               u"programme)");
            waits = TKVDbWaitBudget::GetWaitCount();
            EXPECT_TRUE(tick());
        }
        reader.StopReading();
        EXPECT_TRUE(tick());
        EXPECT_FALSE(board.M().GetBoard().ConversionWaiting);
        EXPECT_EQ(testsupport::QueryValue(board.Start.MainFile(),
                                          "SELECT COUNT(*) FROM pragma_table_info('TCOMPETITORS') "
                                          "WHERE name = 'C_LAST_NAME'"),
                  "1")
            << "their table replaced";
        for (int ticks = 0; ticks < 3000 && !board.M().GetBoard().EventLoaded; ++ticks)
            tick();
    }
    ASSERT_TRUE(board.M().GetBoard().EventLoaded);
    EXPECT_EQ(board.Parameters->GetUpgradeFailure(), u"");
    EXPECT_TRUE(EventDump(board.Start) == inOneGo);
}

// An old event of 10,000 competitors converts over the ticks while the
// timing program edits a competitor every second, its change counter moved
// as every write of its library moves it, between two ticks (each edit
// finds the file free: the board holds no lock from one tick to the next).
// The copy carries the edits forward and never begins again, and the event
// ends converted with every edit, as a conversion in one go of the table so
// edited leaves it.
TEST(OldEvent, ALargeFieldConvertsWhileTheTimingProgramEditsACompetitorEverySecond) {
    const fixtures::Race race = OldLiveRace(fixtures::LargeRace(10000));
    AnsweringYes yes;
    TScopedPrompts useYes(&yes);
    LiveBoard board(race);
    board.Load();
    ASSERT_TRUE(board.M().GetBoard().ConvertingEvent);
    std::vector<std::pair<int, std::string>> edits; // the competitor's key, its new name
    {
        // Every reading of the clock 25 ms on: the tick's work spends its
        // time, a few parts a tick.
        testsupport::SteppingClock work(25);
        work.SetTick(board.Clock.TickCount64());
        work.SetLocalTime(testsupport::RaceDayTime(13, 22, 30));
        rtl::TScopedClock useWork(work);
        const auto now = [&work] { return work.rtl::TFakeClock::TickCount64(); };
        uint64_t nextEdit = now() + 1000;
        int done = 0;
        for (int ticks = 0; ticks < 3000 && !board.M().GetBoard().EventLoaded; ++ticks) {
            // The table in its old layout: not replaced yet.
            const auto old = [&board] {
                return testsupport::QueryValue(board.Start.MainFile(),
                                               "SELECT COUNT(*) FROM pragma_table_info("
                                               "'TCOMPETITORS') WHERE name = 'C_OLD02'") == "1";
            };
            if (board.Parameters->IsConvertingCompetitors() && now() >= nextEdit && old()) {
                // Competitors behind the copy and ahead of it, in turn.
                const int idx = 101 + static_cast<int>(edits.size() * 3331 % 10000);
                edits.emplace_back(idx, "EDIT" + std::to_string(edits.size() + 1));
                fixtures::TimingWrite(board.Start.MainFile(),
                                      "UPDATE TCOMPETITORS SET C_OLD02 = '" + edits.back().second +
                                          "' WHERE C_IDX = " + std::to_string(idx));
                nextEdit += 1000;
            }
            TKVDbWaitBudget waits(TMediator::kWaitsPerTick, TMediator::kTickBudgetMs);
            board.M().MediatorTick(GetTickCount());
            if (!board.Parameters->IsConvertingCompetitors()) continue;
            EXPECT_GE(board.Parameters->GetCompetitorsDone(), done)
                << "the copy never begins again";
            done = board.Parameters->GetCompetitorsDone();
        }
    }
    ASSERT_TRUE(board.M().GetBoard().EventLoaded);
    EXPECT_EQ(board.Parameters->GetUpgradeFailure(), u"");
    EXPECT_GE(edits.size(), 3u);
    for (const auto& [idx, name] : edits)
        EXPECT_EQ(testsupport::QueryValue(board.Start.MainFile(),
                                          "SELECT C_LAST_NAME FROM TCOMPETITORS WHERE C_IDX = " +
                                              std::to_string(idx)),
                  name);
    testsupport::EventTables reference(race);
    for (const auto& [idx, name] : edits)
        fixtures::TimingWrite(reference.Start.MainFile(),
                              "UPDATE TCOMPETITORS SET C_OLD02 = '" + name +
                                  "' WHERE C_IDX = " + std::to_string(idx));
    ASSERT_TRUE(reference.Open());
    reference.Parameters->CloseEvent();
    EXPECT_TRUE(EventDump(board.Start) == EventDump(reference.Start));
}

// A tmpfs of the given size mounted over a directory, with the files the
// directory held, for the guard's life; Reason() says why it could not be
// mounted (a process without the right to mount).
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& at, uint64_t bytes) : FAt(at) {
        std::vector<std::pair<std::filesystem::path, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(at))
            files.emplace_back(entry.path(), testsupport::ReadBytes(entry.path()));
        const std::string options = "size=" + std::to_string(bytes / 1024) + "k";
        if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            FReason = std::strerror(errno);
            return;
        }
        FMounted = true;
        for (const auto& [path, content] : files)
            std::ofstream(path, std::ios::binary) << content;
    }
    ~SmallDisk() {
        if (FMounted) ::umount2(FAt.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return FMounted; }
    const std::string& Reason() const { return FReason; }
    uint64_t Left() const {
        struct statvfs disk {};
        ::statvfs(FAt.c_str(), &disk);
        return static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
    }
    // A file that leaves that many bytes of the disk free; removed to make room.
    void FillLeaving(uint64_t left) {
        std::ofstream(Filler(), std::ios::binary) << std::string(Left() - left, '\0');
    }
    void MakeRoom() { std::filesystem::remove(Filler()); }

private:
    std::filesystem::path Filler() const { return FAt / "filler"; }

    std::filesystem::path FAt;
    bool FMounted = false;
    std::string FReason;
};

// A disk to fill once, leaving that many bytes free.
struct DiskFilling {
    SmallDisk* Disk;
    uint64_t Left;
};

// The timing program's write of 300 new competitors, in the layout before 2.00.
void Write300Competitors(const std::filesystem::path& file) {
    std::string values = "20000 + i, 5000 + i, 'NOUVEAU' || i";
    for (int column = 3; column <= 37; ++column)
        values += ", 'valeur " + std::to_string(column) + "' || i";
    fixtures::TimingWrite(file, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 300) INSERT INTO TCOMPETITORS SELECT " +
                                    values + " FROM n");
}

// A disk that fills while the board converts an old event of 3,000
// competitors, during the copy (the replacement's check of the room refuses
// it) or at the replacement's first statement (its statements meet the full
// disk): the conversion fails, saying so, the event's file keeps its size
// and no journal, so the timing program's next write of 300 competitors
// goes through; once room is made, the retry a minute later converts the
// event, those competitors with it.
TEST(OldEvent, ADiskThatFillsDuringTheConversionKeepsTheRoomTheTimingProgramNeeds) {
    constexpr uint64_t kLeft = 400 * 1024; // enough for the write, not for the conversion
    for (const bool atReplacement : {false, true}) {
        SCOPED_TRACE(atReplacement ? "at the replacement" : "during the copy");
        const fixtures::Race race = OldLiveRace(fixtures::LargeRace(3000));
        AnsweringYes yes;
        TScopedPrompts useYes(&yes);
        // The disk to fill at the replacement's first statement, which
        // outlives the board's connection.
        DiskFilling filling{nullptr, kLeft};
        LiveBoard board(race);
        uint64_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(board.Start.Events()))
            files += entry.file_size();
        SmallDisk disk(board.Start.Events(), files + 3 * 1024 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << "a tmpfs cannot be mounted here (" << disk.Reason()
                         << "): the full disk is not tried";
        const std::filesystem::path main = board.Start.MainFile();
        board.Load();
        ASSERT_TRUE(board.M().GetBoard().ConvertingEvent);
        const uintmax_t size = std::filesystem::file_size(main);
        filling.Disk = &disk;
        if (atReplacement)
            sqlite3_trace_v2(
                board.Parameters->GetEventDb()->GetHandle(), SQLITE_TRACE_STMT,
                [](unsigned, void* context, void*, void* sql) {
                    auto* fill = static_cast<DiskFilling*>(context);
                    constexpr std::string_view first =
                        "DROP TABLE IF EXISTS main.TCOMPETITORS_REPLACED";
                    if (fill->Disk &&
                        std::string_view(static_cast<const char*>(sql)).starts_with(first)) {
                        fill->Disk->FillLeaving(fill->Left);
                        fill->Disk = nullptr;
                    }
                    return 0;
                },
                &filling);
        {
            testsupport::SteppingClock work(10);
            work.SetTick(board.Clock.TickCount64());
            work.SetLocalTime(testsupport::RaceDayTime(13, 22, 30));
            rtl::TScopedClock useWork(work);
            const auto failed = [&] { return !board.M().GetBoard().ConversionFailure.empty(); };
            for (int ticks = 0; ticks < 300 && !failed(); ++ticks) {
                if (!atReplacement && ticks == 2) {
                    ASSERT_GT(board.Parameters->GetCompetitorsDone(), 0);
                    ASSERT_LT(board.Parameters->GetCompetitorsDone(), 3000) << "copying";
                    disk.FillLeaving(kLeft);
                }
                TKVDbWaitBudget waits(TMediator::kWaitsPerTick, TMediator::kTickBudgetMs);
                board.M().MediatorTick(GetTickCount());
            }
            board.Clock.SetTick(work.rtl::TFakeClock::TickCount64());
        }
        const std::string said = WideToUtf8(board.M().GetBoard().ConversionFailure);
        EXPECT_TRUE(said.starts_with("pas assez de place sur le disque de l'épreuve : ")) << said;
        EXPECT_TRUE(said.ends_with(" Ko libres")) << said;
        EXPECT_EQ(std::filesystem::file_size(main), size);
        EXPECT_FALSE(std::filesystem::exists(main.string() + "-journal"));
        EXPECT_NO_THROW(Write300Competitors(main));

        disk.MakeRoom();
        EXPECT_NE(board.TickUntil([&] { return board.M().GetBoard().EventLoaded; },
                                  TMediator::kConversionRetryMs + 100 * 100),
                  -1);
        EXPECT_EQ(board.Parameters->GetUpgradeFailure(), u"");
        EXPECT_EQ(testsupport::QueryValue(main, "SELECT COUNT(*) || ' ' || COUNT(C_LAST_NAME = "
                                                "'NOUVEAU300') FROM TCOMPETITORS"),
                  "3300 3300");
    }
}

// An event file replaced by another while the board converts it (moved
// over its name, as a copy of a saved event is): the connection still reads
// the old file, which nobody will see again. The conversion stops at its
// next step, saying so in the organiser's words, and the retry a minute
// later converts the new file.
TEST(OldEvent, AnEventFileReplacedDuringTheConversionIsSaidAndTheNewOneConverted) {
    struct Case {
        const char* Name;
        bool Main;       // the main file, else the companion file
        int CopyTicks;   // ticks of the competitors' copy before it is replaced
        const char* Set; // what tells the new file from the old
        const char* Check;
        const char* Expected;
    };
    for (const Case c :
         {Case{"the main file while the competitors are copied", true, 2,
               "UPDATE TCOMPETITORS SET C_OLD02 = 'REMPLACÉ' WHERE C_IDX = 101",
               "SELECT C_LAST_NAME FROM TCOMPETITORS WHERE C_IDX = 101", "REMPLACÉ"},
          Case{"the companion file before its points", false, 0,
               "UPDATE TTIMERECORDS_HEAT1_START SET C_MS = 21600123 WHERE C_LINE = 1",
               "SELECT C_HOUR2 FROM TTIMERECORDS_HEAT1_START WHERE C_LINE = 1", "21600123250"}}) {
        SCOPED_TRACE(c.Name);
        AnsweringYes yes;
        TScopedPrompts useYes(&yes);
        LiveBoard board(OldLiveRace(fixtures::LargeRace(2000)));
        const std::filesystem::path file =
            c.Main ? board.Start.MainFile() : board.Start.CompanionFile();
        const std::filesystem::path other = file.string() + ".saved";
        std::filesystem::copy_file(file, other);
        fixtures::TimingWrite(other, c.Set);
        board.Load();
        ASSERT_TRUE(board.M().GetBoard().ConvertingEvent);
        {
            testsupport::SteppingClock work(10);
            work.SetTick(board.Clock.TickCount64());
            work.SetLocalTime(testsupport::RaceDayTime(13, 22, 30));
            rtl::TScopedClock useWork(work);
            for (int tick = 0; tick < c.CopyTicks; ++tick) {
                TKVDbWaitBudget waits(TMediator::kWaitsPerTick, TMediator::kTickBudgetMs);
                board.M().MediatorTick(GetTickCount());
            }
            EXPECT_LT(board.Parameters->GetCompetitorsDone(), 2000);
            board.Clock.SetTick(work.rtl::TFakeClock::TickCount64());
        }
        std::filesystem::rename(other, file);
        board.Tick();
        EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 14),
                  u"Échec de la conversion de l'épreuve (le fichier de l'épreuve a été remplacé "
                  u"pendant la conversion), nouvel essai dans une minute");
        EXPECT_FALSE(board.M().GetBoard().EventLoaded);
        EXPECT_NE(board.TickUntil([&] { return board.M().GetBoard().EventLoaded; },
                                  TMediator::kConversionRetryMs + 100 * 100),
                  -1);
        EXPECT_EQ(board.Parameters->GetUpgradeFailure(), u"");
        EXPECT_EQ(testsupport::QueryValue(file, c.Check), c.Expected);
    }
}

// An old event whose conversion cannot finish (two competitors with one bib,
// which today's layout keeps unique) says so in the titles, naming the bib
// and both competitors, and in the board's log, keeps its old tables whole,
// and is tried again only after the pause: not at each check of the live
// directory, nor at once.
TEST(OldEvent, AConversionThatFailsIsSaidAndTriedAgainAfterAPause) {
    fixtures::Race race = OldLiveRace();
    race.Competitors[1].Bib = race.Competitors[0].Bib;
    AnsweringYes yes;
    TScopedPrompts useYes(&yes);
    LiveBoard board(race);
    const std::string before = EventDump(board.Start);
    board.Load();
    const auto failed = [&] { return !board.M().GetBoard().ConversionFailure.empty(); };
    ASSERT_NE(board.TickUntil(failed, 10 * 100), -1);
    const WideString said = u"Échec de la conversion de l'épreuve (Dos. 1 est attribué à deux "
                            u"concurrents : D'ARAGON Noël et SUZUKI Haruto), nouvel essai dans "
                            u"une minute";
    EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 14), said);
    EXPECT_FALSE(board.M().GetBoard().EventLoaded);
    EXPECT_TRUE(EventDump(board.Start) == before) << "the old event whole";
    std::vector<std::string> log = BoardLog(board.Start);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, 11), "2026-02-14 ");
    EXPECT_EQ(log[0].substr(20), "Event001.kvdb : " + WideToUtf8(said));

    // The live directory's checks (every 10 s) do not try it again.
    board.TickUntil([] { return false; }, TMediator::kConversionRetryMs - 1000);
    EXPECT_EQ(BoardLog(board.Start).size(), 1u);
    EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 14), said);
    EXPECT_NE(board.TickUntil([&] { return BoardLog(board.Start).size() == 2; }, 2000), -1)
        << "tried again after the pause";
    EXPECT_TRUE(EventDump(board.Start) == before);
}

// A timing point that cannot be converted (a view where its table was) is
// passed, as in one go: the event loads, and the board's log says which
// point was left as it was.
TEST(OldEvent, ATimingPointLeftAsItWasIsWrittenToTheLog) {
    AnsweringYes yes;
    TScopedPrompts useYes(&yes);
    LiveBoard board(OldLiveRace());
    {
        testsupport::TimingProgram timing(board.Start.CompanionFile().string());
        ASSERT_EQ(timing.Exec("DROP TABLE TTIMERECORDS_HEAT1_INTER1"), 0);
        ASSERT_EQ(timing.Exec("CREATE VIEW TTIMERECORDS_HEAT1_INTER1 AS SELECT 1 AS C_LINE"), 0);
    }
    board.Load();
    ASSERT_NE(board.TickUntil([&] { return board.M().GetBoard().EventLoaded; }, 100 * 100), -1);
    EXPECT_EQ(board.M().GetBoard().ConversionFailure, u"");
    const std::vector<std::string> log = BoardLog(board.Start);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].substr(20).starts_with("Event001.kvdb : Conversion de l'épreuve "
                                              "incomplète (TTIMERECORDS_HEAT1_INTER1 : "))
        << log[0];
    EXPECT_TRUE(log[0].ends_with("), l'épreuve est ouverte telle quelle")) << log[0];
}

} // namespace
