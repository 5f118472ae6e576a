#include "dialogs/kv_filters_list_file.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/int_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"
#include "racedb/competitors_filter.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_parameters.h"
#include "unicode/text/uc_string_list.h"

namespace {

constexpr const char16_t* kFiltersSection = u"Parameters";
constexpr const char* kFiltersCountKey = "FILTERS_LIST_COUNT";

AnsiString FilterKey(int index) { return "FILTERS_LIST_INDEX" + std::to_string(index); }

// The values of one file held in memory, in the order they were set, and
// read and written through the parameters' typed forms: a list of
// thousands of filters is looked up by key, not by walking the file's lines
// for every key.
class TFiltersListValues : public TKVDbParameters {
public:
    TFiltersListValues() : TKVDbParameters(0, "TPARAMETERS", "Parameters") {}

    AnsiString GetValueEx(const AnsiString& key) override {
        const auto found = FIndex.find(key);
        return found == FIndex.end() ? AnsiString() : FValues[found->second].second;
    }
    void SetValueEx(const AnsiString& key, const AnsiString& value) override {
        const auto [found, added] = FIndex.emplace(key, FValues.size());
        if (added)
            FValues.emplace_back(key, value);
        else
            FValues[found->second].second = value;
    }
    const std::vector<std::pair<AnsiString, AnsiString>>& Values() const { return FValues; }

private:
    std::vector<std::pair<AnsiString, AnsiString>> FValues;
    std::unordered_map<AnsiString, size_t> FIndex;
};

bool IsReadableFile(const WideString& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(rtl::ToOsPath(path), error);
    if (error || size > kMaxFiltersListBytes) return false;
    try {
        rtl::TFileHandle::OpenForReading(path);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// A line of the file holds one value: a line break left in a filter's
// text (a lone CR or LF in its name) would start a line of its own.
WideString OneLine(const AnsiString& value) {
    WideString line = IniTextOfBytes(value);
    for (char16_t& c : line)
        if (c == u'\r' || c == u'\n') c = u' ';
    return line;
}

} // namespace

TKVFiltersListRead ReadFiltersList(const WideString& path, TKVDbCompetitors& competitors,
                                   TKVCompetitorsFilterList& filters) {
    if (!IsReadableFile(path)) return TKVFiltersListRead::NotRead;
    TKVList2<WideString> keys;
    TKVList2<WideString> values;
    TKVIniFile(path).ReadSectionValues(kFiltersSection, keys, values);
    TFiltersListValues stored;
    for (int i = 1; i <= keys.Count(); ++i)
        stored.SetValueEx(IniBytesOfText(keys.Get(i)), IniBytesOfText(values.Get(i)));
    // Each filter has at least its own key beside the count's.
    int32_t count = 0;
    if (!TryStrToInt(stored.GetValueEx(kFiltersCountKey), count) || count < 0 ||
        count > keys.Count() - 1 || count > kMaxFiltersListCount)
        return TKVFiltersListRead::NotAList;
    for (int i = 1; i <= count; ++i) {
        std::unique_ptr<TKVCompetitorsFilter> filter(competitors.NewFilter());
        filter->SetText(stored.GetWideTextValueEx(FilterKey(i)));
        filters.Add(filter.release());
    }
    return TKVFiltersListRead::Read;
}

bool WriteFiltersList(const WideString& path, const TKVCompetitorsFilterList& filters,
                      WideString& why) {
    TFiltersListValues stored;
    stored.SetIntValue(kFiltersCountKey, filters.Count());
    for (int i = 1; i <= filters.Count(); ++i)
        stored.SetWideTextValue(FilterKey(i), filters.Get(i)->GetText());
    TUcStringList lines;
    lines.Add(u"[" + WideString(kFiltersSection) + u"]");
    for (const auto& [key, value] : stored.Values())
        lines.Add(IniTextOfBytes(key) + u"=" + OneLine(value));
    try {
        lines.SaveToFile(path);
        return true;
    } catch (const Exception& failure) {
        why = failure.Message();
    } catch (const std::exception& failure) {
        why = rtl::Utf8ToUtf16(failure.what());
    }
    return false;
}
