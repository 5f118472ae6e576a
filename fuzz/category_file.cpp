// The event's category file on any bytes, loaded into the open event of the
// standard race (regulation 11: "swissski_alpin.cat" of the start
// directory). Loading copies every one of the 40 slots from the file into
// the event, values and names as the file's reader gives them (a name cut
// to the 255 characters a parameters table keeps), or, when it fails, keeps
// what the event held; the category of a competitor is then the
// name of a slot that admits the competitor's sex and year, or of a named
// slot equal to the current category, "" when none does, and the current
// category when no slot has a name.
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "event/kv_category.h"
#include "event/parameters.h"
#include "fixtures/category_file.h"
#include "fixtures/race.h"
#include "fixtures/race_writer.h"
#include "foundation/file_utils.h"
#include "fuzz_race.h"
#include "fuzz_target.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_transaction_guard.h"
#include "support/ini_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSlots = TKVCategory::kCategoryCount;
// A parameters table keeps the first 255 characters of a wide text.
constexpr size_t kStoredNameLength = 255;

struct TSlot {
    int Sex = 0, YearMin = 0, YearMax = 0;
    WideString Name;
    bool operator==(const TSlot&) const = default;
};

AnsiString Key(int n, const char* field) {
    return "COMPETITORS_CATEGORY" + std::to_string(n) + field;
}

// The slots of a table; names cut to what a table keeps of a wide text.
std::vector<TSlot> Slots(TKVDbParameters& table) {
    std::vector<TSlot> slots;
    for (int n = 1; n <= kSlots; ++n)
        slots.push_back({table.GetIntValue(Key(n, "_SEX"), 0),
                         table.GetIntValue(Key(n, "_YEAR_MIN"), 0),
                         table.GetIntValue(Key(n, "_YEAR_MAX"), 0),
                         table.GetWideValue(Key(n, "_NAME")).substr(0, kStoredNameLength)});
    return slots;
}

fs::path StartDirectory() { return fs::path(fuzz::WorkDirectory()) / "start"; }

// The settings object of the process, on the standard race written once.
TParameters& OpenRace() {
    static const TScopedStartDirectory guard(StartDirectory().u16string() + u"/");
    static const std::unique_ptr<TParameters> parameters = [] {
        const fs::path events = StartDirectory() / "Events";
        fs::create_directories(events);
        fuzz::WriteSkiIni(StartDirectory(), events, 11);
        fixtures::WriteRace(events, fixtures::StandardRace());
        auto made = std::make_unique<TParameters>();
        if (!made->OpenEvent(false, 1, true)) fuzz::Fail(__FILE__, __LINE__, "OpenEvent");
        return made;
    }();
    return *parameters;
}

// A name that the competitor's sex and year, or current category, may take.
bool Admits(const TSlot& slot, int sex, int year, const WideString& current) {
    if (slot.Sex == -1) return slot.Name == current;
    return (slot.Sex <= 0 || slot.Sex == sex) && year >= slot.YearMin && year <= slot.YearMax;
}

void CheckCategories(TParameters& parameters, const std::vector<TSlot>& slots) {
    bool named = false;
    for (const TSlot& slot : slots)
        named = named || !slot.Name.empty();
    const WideString firstName = slots.front().Name;
    for (const int sex : {0, 1, 2})
        for (const int year : {INT_MIN, 1900, 2004, 2012, INT_MAX})
            for (const WideString& current :
                 {WideString(), WideString(u"Invit\u00E9"), firstName}) {
                const WideString category = parameters.GetCompetitorCategory(sex, year, current);
                if (!named) {
                    FUZZ_CHECK(category == current);
                    continue;
                }
                bool admitted = category.empty();
                for (const TSlot& slot : slots)
                    admitted =
                        admitted || (slot.Name == category && Admits(slot, sex, year, current));
                FUZZ_CHECK(admitted);
            }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TParameters& parameters = OpenRace();
    TKVDbParameters& event = *parameters.GetEventParameters();
    {
        // Every slot emptied first, in one transaction: what a failed load
        // keeps is then known.
        TKVDbTransactionGuard batch;
        batch.Begin(&event);
        ClearCategories(&event, "COMPETITORS");
        batch.Commit();
    }
    const std::vector<TSlot> cleared = Slots(event);
    const fs::path file = StartDirectory() / "swissski_alpin.cat";
    fuzz::WriteFileBytes(file, std::string(reinterpret_cast<const char*>(data), size));
    parameters.LoadCategories();
    const std::vector<TSlot> loaded = Slots(event);

    TKVIniFile ini(file.u16string());
    TKVDbParameters source(0, "TPARAMETERS", "Parameters");
    source.SetIniFile(&ini);
    FUZZ_CHECK(loaded == Slots(source) || loaded == cleared);
    CheckCategories(parameters, loaded);
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    std::vector<fixtures::CategoryDefinition> many;
    for (int n = 1; n <= kSlots + 2; ++n)
        many.push_back({n % 4 - 1, 1900 + n, 1910 + 2 * n, "C" + std::to_string(n)});
    return {
        fixtures::CategoryFileBytes(fixtures::StandardCategories()),
        fixtures::CategoryFileBytes(many),
        fixtures::CategoryFileBytes({{-1, 0, 0, "Invit\xC3\xA9"}, {0, 2012, 1990, "Backwards"}}),
        testsupport::IniBytes({u"[Parameters]", u"COMPETITORS_CATEGORY1_SEX=x",
                               u"COMPETITORS_CATEGORY1_YEAR_MIN=-2147483648",
                               u"COMPETITORS_CATEGORY1_YEAR_MAX=99999999999",
                               u"COMPETITORS_CATEGORY1_NAME=O'Neil \"A\"",
                               u"COMPETITORS_CATEGORY2_NAME=", u"[Parameters]",
                               u"COMPETITORS_CATEGORY3_NAME=Second section"}),
        "",
    };
}
