// The ini file: bytes loaded as a file, then reads, writes and erases driven
// by the input with any names, in and out of update batches, checked against what was
// written; then saved and loaded again by a second object, which must read
// the same sections, keys and values.
//
// Input: two bytes giving the length of the file's bytes, those bytes, then
// one operation per byte with its names and value.
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "foundation/kv_list.h"
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "racedb/ini_file.h"

namespace {

using TModel = std::map<std::pair<WideString, WideString>, WideString>;

// Names drawn from a few units, so that operations meet each other's
// sections and keys, with the units that mean something in the file.
const WideString kNameUnits(u"ab[]= \r\n\u2028\u0085\u00E9\0", 12);
const WideString kValueUnits(u"xy=[] \r\n\u2028\0\uFFFD", 11);
const WideString kLineEnds{u'\r', u'\n', u'\u2028', u'\0'};

WideString FirstLine(const WideString& text) {
    return text.substr(0, text.find_first_of(kLineEnds));
}

// A section and key that the file form holds as they are: no line end, no "]"
// in the section, no "=" in the key nor "[" at its start.
bool IsPlain(const WideString& section, const WideString& key) {
    return section.find_first_of(kLineEnds + u"]") == WideString::npos &&
           key.find_first_of(kLineEnds + u"=") == WideString::npos && !key.starts_with(u'[');
}

// A value keeps its first line only.
WideString Stored(const WideString& value) {
    return value.substr(0, value.find_first_of(kLineEnds));
}

std::vector<WideString> Items(const TKVList2<WideString>& list) {
    std::vector<WideString> items;
    items.reserve(static_cast<size_t>(list.Count()));
    for (int i = 1; i <= list.Count(); ++i)
        items.push_back(list.Get(i));
    return items;
}

bool Holds(const std::vector<WideString>& items, const WideString& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

void CheckModel(TKVIniFile& ini, const TModel& model) {
    TKVList2<WideString> list;
    ini.ReadSections(list);
    const std::vector<WideString> sections = Items(list);
    for (const auto& [name, value] : model) {
        FUZZ_CHECK(ini.ReadString(name.first, name.second, u"\uFFFF") == value);
        FUZZ_CHECK(Holds(sections, name.first));
        ini.ReadSection(name.first, list);
        FUZZ_CHECK(name.second.empty() || Holds(Items(list), name.second));
    }
}

void RunOperations(TKVIniFile& ini, fuzz::TFuzzInput& input, TModel& model) {
    TModel atBatchStart;
    for (int count = 0; count < 64 && !input.Empty(); ++count) {
        switch (input.Byte() % 8) {
        case 0:
        case 1: {
            const WideString section = input.WideFrom(kNameUnits, 6);
            const WideString key = input.WideFrom(kNameUnits, 6);
            const WideString value = input.WideFrom(kValueUnits, 8);
            ini.WriteString(section, key, value);
            // Other names may be cut to their first line, or refused: what they
            // would cut to is no longer known.
            if (IsPlain(section, key))
                model[{section, key}] = Stored(value);
            else
                model.erase({FirstLine(section), FirstLine(key)});
            break;
        }
        case 2: {
            const WideString section = input.WideFrom(kNameUnits, 6);
            ini.EraseSection(section);
            // Only the first section of that name goes: a later one of the
            // same name, from the file, may hold any of the keys.
            std::erase_if(model, [&](const auto& entry) { return entry.first.first == section; });
            break;
        }
        case 3:
            ini.ReadString(input.WideFrom(kNameUnits, 6), input.WideFrom(kNameUnits, 6), u"");
            break;
        case 4:
            CheckModel(ini, model);
            break;
        case 5:
            if (!ini.IsInUpdate()) atBatchStart = model;
            ini.BeginUpdate();
            break;
        case 6:
            ini.EndUpdate();
            break;
        case 7:
            if (ini.IsInUpdate()) model = atBatchStart;
            ini.CancelUpdate();
            break;
        }
    }
    ini.EndUpdate();
    CheckModel(ini, model);
}

// Both objects read the same sections, keys and values.
void CheckSame(TKVIniFile& a, TKVIniFile& b) {
    TKVList2<WideString> listA;
    TKVList2<WideString> listB;
    a.ReadSections(listA);
    b.ReadSections(listB);
    const std::vector<WideString> sections = Items(listA);
    FUZZ_CHECK(sections == Items(listB));
    for (const WideString& section : std::set<WideString>(sections.begin(), sections.end())) {
        a.ReadSection(section, listA);
        b.ReadSection(section, listB);
        FUZZ_CHECK(Items(listA) == Items(listB));
        for (const WideString& key : Items(listA))
            FUZZ_CHECK(a.ReadString(section, key, u"\uFFFF") ==
                       b.ReadString(section, key, u"\uFFFF"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::TFuzzInput input(data, size);
    const size_t fileLength = (size_t{input.Byte()} << 8 | input.Byte()) % 4096;
    const std::string path = fuzz::WorkDirectory() + "/settings.ini";
    fuzz::WriteFileBytes(path, input.Take(fileLength));
    const WideString name = std::filesystem::path(path).u16string();

    TKVIniFile first(name);
    TModel model;
    RunOperations(first, input, model);
    first.Save();

    // The file form: FF FE, UTF-16LE, CR LF after every line; replaced
    // through a temporary file that is gone afterwards.
    const std::string saved = fuzz::ReadFileBytes(path);
    FUZZ_CHECK(saved.starts_with("\xFF\xFE") && saved.size() % 2 == 0);
    FUZZ_CHECK(saved.size() == 2 || saved.ends_with(std::string("\r\0\n\0", 4)));
    FUZZ_CHECK(fuzz::WorkFiles() == std::vector<std::string>{"settings.ini"});

    TKVIniFile second(name);
    CheckSame(first, second);
    CheckModel(second, model);
    return 0;
}

namespace {

std::string WithLength(const std::string& file, const std::string& operations) {
    return std::string{static_cast<char>(file.size() >> 8), static_cast<char>(file.size() & 0xFF)} +
           file + operations;
}

// A name or value as the input gives it: its length, then indexes into units.
std::string Indexes(const std::string& text, const WideString& units) {
    std::string bytes(1, static_cast<char>(text.size()));
    for (const char c : text)
        bytes += static_cast<char>(units.find(static_cast<char16_t>(c)));
    return bytes;
}

std::string Op(int code) { return std::string(1, static_cast<char>(code)); }

std::string Write(const std::string& section, const std::string& key, const std::string& value) {
    return Op(0) + Indexes(section, kNameUnits) + Indexes(key, kNameUnits) +
           Indexes(value, kValueUnits);
}

std::string Erase(const std::string& section) { return Op(2) + Indexes(section, kNameUnits); }

} // namespace

std::vector<std::string> FuzzSeeds() {
    const std::string file =
        fuzz::WideToBytes(u"\uFEFF[a]\r\nb=x\r\n\r\n[b]\r\na=y=x\r\n; note\r\n[a]\r\nab=z\r\n");
    const std::string writes = Write("a", "b", "yy") + Write("ba", "a", "x\ry") + Op(4);
    return {
        WithLength("", ""),
        WithLength(file, ""),
        WithLength(file, writes),
        WithLength(file, Op(5) + writes + Op(7) + Op(4) + Erase("a") + Op(4)),
        WithLength("[a]\nb=\xE9\n[",
                   Write("a", "", "x") + Op(5) + Write("b", "a=", "") + Op(6) + Op(4)),
        WithLength("\xEF\xBB\xBF[a]\r\nb=caf\xC3\xA9\r\n", writes),
    };
}
