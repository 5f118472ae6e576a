// The timing program's databases with odd values, as the board opens and
// ranks them: the standard race's live database, event file and companion
// file, changed by the input (parameters that drive the board, any column of
// any row of any table set to an odd value, rows deleted, tables dropped)
// and maybe damaged, then opened by a mediator and ranked under each
// choice of the F5 dialog, every text source and grid cell of the board
// read.
//
// Whatever the files hold, the board never writes the live database, a
// choice fails with the data layer's error at most (a table that cannot be
// read), the board reads after it, and every ranking is a ranking: each
// competitor at one place, places counted from 1, ranks that never fall and
// never pass their place.
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/grid/grid_cells.h"
#include "display/live/mediator.h"
#include "display/modules/text_sources.h"
#include "event/parameters.h"
#include "fixtures/race_writer.h"
#include "foundation/file_utils.h"
#include "fuzz_input.h"
#include "fuzz_race.h"
#include "fuzz_sqlite.h"
#include "fuzz_target.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb.h"
#include "rankings/kv_classification.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"Online.kvdb", "Event001.kvdb", "Event001Ex.kvdb"};

// Keys that steer what the board reads, with their file and table.
struct TKey {
    int File;
    const char* Table;
    const char* Name;
};
const TKey kKeys[] = {
    {0, "TPARAMETERS", "SOFTWARE"},
    {0, "TPARAMETERS", "EVENT"},
    {0, "TPARAMETERS", "HEAT"},
    {1, "TPARAMETERS", "HEAT_NUMBER"},
    {1, "TPARAMETERS", "INTER_NUMBER"},
    {1, "TPARAMETERS", "DISCIPLINE"},
    {1, "TPARAMETERS", "DISCIPLINE_TYPE"},
    {1, "TPARAMETERS", "LEVEL"},
    {1, "TPARAMETERS", "TIME_ACCURACY"},
    {1, "TPARAMETERS", "SPEED_ACCURACY"},
    {1, "TPARAMETERS", "SEPARATE_FILES"},
    {1, "TPARAMETERS", "FINAL_RANKING_USE_HEAT1"},
    {1, "TPARAMETERS", "FINAL_RANKING_USE_HEAT2"},
    {1, "TPARAMETERS", "SOFTWARE_VERSION"},
    {1, "TPARAMETERS", "COMPETITORS_FORMAT_VERSION"},
    {1, "TPARAMETERS", "CROSS_COUNTRY_TEAM"},
    {1, "TPARAMETERS", "CROSS_COUNTRY_TEAM_NUMBER"},
    {1, "TPARAMETERS", "BIATHLON_RELAY"},
    {1, "TPARAMETERS", "PARALLEL_RUN_NUMBER"},
    {1, "TPARAMETERS", "HEAT2_NAME"},
    {1, "TPARAMETERS", "CONFIG_INTER_NAME1"},
    {1, "TPARAMETERS", "COMPETITORS_CATEGORY_UPDATE"},
    {1, "TTIMEPARAMETERS", "TIMING_CURRENT_CLASSIFICATION"},
    {1, "TTIMEPARAMETERS", "TIMING_FILTER_ACTIVE"},
    {1, "TTIMEPARAMETERS", "TIMING_FILTER"},
    {1, "TTIMEPARAMETERS", "LUMENO_ZONE_COUNT"},
    {1, "TTIMEPARAMETERS", "LUMENO_ZONE1"},
    {1, "TTIMEPARAMETERS", "LUMENO_ZONE3"},
    {1, "TTIMEPARAMETERS", "LUMENO_ZONE_WIDTH2"},
};

enum TChange : uint8_t { kSetKey, kSetCell, kDeleteRows, kDropTable, kInsertRow, kChangeCount };

fs::path Template() { return fs::path(fuzz::WorkDirectory()) / "race"; }
fs::path StartDirectory() { return fs::path(fuzz::WorkDirectory()) / "start"; }
fs::path LiveDirectory() { return StartDirectory() / "Events"; }

// The F5 window's choice, as the input gives it.
TClassificationChoice gChoice;

// The process's set-up: the standard race whose event ranking adds both
// heats, kept as a template each input copies.
void SetUp() {
    static const bool done = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        fs::create_directories(Template());
        fixtures::WriteRace(Template(), fuzz::LiveRace());
        return true;
    }();
    (void)done;
}

void FreshRace() {
    fs::remove_all(StartDirectory());
    fs::create_directories(LiveDirectory());
    fuzz::WriteSkiIni(StartDirectory(), LiveDirectory(), 0);
    for (const char* file : kFiles)
        fs::copy_file(Template() / file, LiveDirectory() / file);
}

std::vector<std::string> Column(sqlite3* db, const std::string& sql) {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            if (const unsigned char* text = sqlite3_column_text(statement, 0))
                values.emplace_back(reinterpret_cast<const char*>(text));
    sqlite3_finalize(statement);
    return values;
}

// One change of the input to one of the files.
void Change(sqlite3* const (&files)[3], fuzz::TFuzzInput& input) {
    const uint8_t change = input.Byte() % kChangeCount;
    if (change == kSetKey) {
        const TKey& key = kKeys[input.Byte() % std::size(kKeys)];
        const std::string table = key.Table;
        sqlite3* db = files[key.File];
        fuzz::ExecWithOddValues(db, "INSERT OR IGNORE INTO " + table + " VALUES (?, '')", input,
                                {key.Name});
        fuzz::ExecWithOddValues(
            db, "UPDATE " + table + " SET C_VALUE = ? WHERE C_PARAM = '" + key.Name + "'", input);
        return;
    }
    sqlite3* db = files[input.Byte() % 3];
    const std::vector<std::string> tables =
        Column(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    if (tables.empty()) return;
    const std::string& table = tables[input.Byte() % tables.size()];
    const std::vector<std::string> columns =
        Column(db, "SELECT name FROM pragma_table_info('" + table + "')");
    if (columns.empty()) return;
    switch (change) {
    case kSetCell: {
        const std::string& column = columns[input.Byte() % columns.size()];
        const std::string row = std::to_string(input.Byte());
        fuzz::ExecWithOddValues(db,
                                "UPDATE " + table + " SET " + column +
                                    " = ? WHERE rowid IN (SELECT rowid FROM " + table +
                                    " ORDER BY rowid LIMIT 1 OFFSET " + row + ")",
                                input);
        return;
    }
    case kDeleteRows:
        sqlite3_exec(db,
                     ("DELETE FROM " + table + " WHERE rowid % " +
                      std::to_string(input.Byte() % 7 + 1) + " = 0")
                         .c_str(),
                     nullptr, nullptr, nullptr);
        return;
    case kDropTable:
        sqlite3_exec(db, ("DROP TABLE " + table).c_str(), nullptr, nullptr, nullptr);
        return;
    default: {
        std::string values = "?";
        for (size_t i = 1; i < columns.size(); ++i)
            values += ", ?";
        fuzz::ExecWithOddValues(db, "INSERT INTO " + table + " VALUES (" + values + ")", input);
        return;
    }
    }
}

// The input's changes, its F5 choice, then a damage to one file.
void ChangeRace(fuzz::TFuzzInput& input) {
    sqlite3* files[3] = {};
    for (int i = 0; i < 3; ++i)
        sqlite3_open((LiveDirectory() / kFiles[i]).c_str(), &files[i]);
    for (int count = input.Byte() % 8; count > 0 && !input.Empty(); --count)
        Change(files, input);
    for (sqlite3* db : files)
        sqlite3_close(db);
    gChoice.Code = input.Byte() % 8 - 1;
    gChoice.FilterActive = input.Bool();
    gChoice.FilterText = fuzz::BytesToWide(input.Bytes(32));
    fuzz::DamageFile((LiveDirectory() / kFiles[input.Byte() % 3]).string(), input);
}

void CheckRanking(const TKVClassification* ranking) {
    if (!ranking) return;
    std::set<int> seen;
    int lastRank = 1;
    for (int place = 1; place <= ranking->GetCount(); ++place) {
        const int bib = ranking->GetItem(place);
        FUZZ_CHECK(seen.insert(bib).second);
        FUZZ_CHECK(ranking->GetPlace(bib) == place);
        const int rank = ranking->GetRankAtPlace(place);
        FUZZ_CHECK(rank >= lastRank && rank <= place);
        lastRank = rank;
    }
}

// What the board shows: every text source, and the cells of every grid kind
// for the first rows.
void ReadBoard(TMediator& m) {
    for (int code = 0; code < 40; ++code)
        GetTextDataSourceValue(m.GetBoard(), code);
    const int columns = std::min(m.GetBoard().GetZoneCount(), 40);
    TRecordingCanvas canvas;
    for (int kind = gkClassification; kind <= gkStartList; ++kind) {
        m.GetBoard().GetGridTotalRows(kind);
        for (int column = 1; column <= columns; ++column)
            for (int row = 1; row <= 12; ++row)
                GetGridCellText(m.GetBoard(), kind, column, row, &canvas);
    }
}

// The F5 window's choice handed to the mediator, as its key's handler does:
// a table that cannot be read raises the data layer's error, which the
// program shows in a box, and the board goes on (any other exception is a
// finding).
void Choose(TMediator& m) {
    try {
        m.ChooseClassification(gChoice);
    } catch (const TKVDbException&) {}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUp();
    FreshRace();
    fuzz::TFuzzInput input(data, size);
    ChangeRace(input);
    const std::string online = fuzz::ReadFileBytes(LiveDirectory() / "Online.kvdb");
    {
        const TScopedStartDirectory start(StartDirectory().u16string() + u"/");
        rtl::TFakeClock clock;
        const rtl::TScopedClock useClock(clock);
        clock.SetTick(5000);
        TMediator m(*GetParametersInstance());
        m.SetEventDirectoryAndServer(LiveDirectory().u16string(), "");
        clock.Advance(100);
        m.MediatorTick(GetTickCount());
        for (const int code : {gChoice.Code, 0, 1, 2, 3, 4}) {
            gChoice.Code = code;
            Choose(m);
            CheckRanking(m.GetBoard().Tables.ShownClassification.get());
            CheckRanking(m.GetBoard().Tables.HeatClassification.get());
            ReadBoard(m);
        }
        clock.Advance(TMediator::kReloadPeriod);
        m.MediatorTick(GetTickCount());
        ReadBoard(m);
        m.ReleaseEventTables();
    }
    ReleaseParametersInstance();
    FUZZ_CHECK(fuzz::ReadFileBytes(LiveDirectory() / "Online.kvdb") == online);
    return 0;
}

namespace {

std::string Byte(int value) { return std::string(1, char(value)); }

// A key set to a text (an odd value of the first kind).
std::string SetKey(const char* name, const std::string& text) {
    int index = 0;
    while (std::string(kKeys[index].Name) != name)
        ++index;
    // INSERT OR IGNORE binds no odd value; the UPDATE one.
    return Byte(kSetKey) + Byte(index) + Byte(0) + Byte(int(text.size())) + text;
}

} // namespace

std::vector<std::string> FuzzSeeds() {
    // Changes, then the F5 code (less one), filter, filter text and damage.
    const std::string follow = Byte(1) + Byte(0) + Byte(0) + Byte(fuzz::kFileWhole);
    return {
        Byte(0) + follow,
        Byte(3) + SetKey("HEAT", "1") + SetKey("TIME_ACCURACY", "9") +
            SetKey("LUMENO_ZONE_COUNT", "12") + Byte(4) + follow,
        Byte(2) + SetKey("INTER_NUMBER", "0") + SetKey("TIMING_CURRENT_CLASSIFICATION", "4") +
            Byte(5) + Byte(1) + Byte(4) + std::string("C\0I\0", 4) + Byte(0) +
            Byte(fuzz::kFileWhole),
        Byte(1) + Byte(kSetCell) + Byte(1) + Byte(3) + Byte(2) + Byte(7) + Byte(3) + Byte(6) +
            follow,
        Byte(2) + Byte(kDeleteRows) + Byte(2) + Byte(5) + Byte(1) + Byte(kDropTable) + Byte(1) +
            Byte(2) + follow,
        Byte(0) + Byte(2) + Byte(0) + Byte(0) + Byte(1) + Byte(1) + std::string("\0\0\x20\0", 4),
    };
}
