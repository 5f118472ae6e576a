// The event selection list: the 200 event places of the event directory with
// each event's titles and date, for the user to choose one.
#include <map>

#include "event/parameters.h"
#include "foundation/file_utils.h"
#include "foundation/kv_list.h"
#include "racedb/kv_prompts.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/translation_store.h"

namespace {

constexpr int kEventPlaces = 200;

// Shared by every instance: the next list preselects the last choice.
int gLastChoice = 1;

WideString AsciiLower(WideString text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

// A title on one line: each CR LF shows as " / ".
WideString OneLine(const WideString& text) {
    WideString line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            line += u" / ";
            ++i;
        } else {
            line += text[i];
        }
    }
    return line;
}

// The files of the directory by their lower-case names, listed once.
std::map<WideString, WideString> ListEventFiles(const WideString& directory) {
    TKVWideStringList names;
    ListFiles(names, directory);
    std::map<WideString, WideString> files;
    for (int i = 1; i <= names.Count(); ++i)
        files.emplace(AsciiLower(names.Get(i)), names.Get(i));
    return files;
}

// Reads an event's titles and date; false when the file is no event that
// can be read, which is then listed as an empty place.
bool ReadEventTitle(TKVDbParameters& parameters, WideString& title, int& date) {
    try {
        const WideString title1 = OneLine(parameters.GetWideValueStrict("TITLE1"));
        const WideString title2 = OneLine(parameters.GetWideValueStrict("TITLE2"));
        date = parameters.GetIntValueStrict("DATE", 0);
        title = title1;
        if (!title2.empty()) title += u"\r\n" + title2;
        title += u"+BITMAP0";
        return true;
    } catch (const TKVDbException&) {
        return false;
    }
}

} // namespace

int TParameters::SelectEvent(const WideString& caption) {
    const WideString directory = GetEventDirectory();
    if (directory.empty()) return 0;
    const std::map<WideString, WideString> files = ListEventFiles(directory);
    TKVDb db(TKVDb::kEngineSQLite);
    TKVDbParameters parameters(1, "TPARAMETERS", "Parameters");
    parameters.SetDb(&db);
    TKVList2<WideString> titles;
    TKVList2<int> dates;
    for (int number = 1; number <= kEventPlaces; ++number) {
        const auto found = files.find(AsciiLower(GetEventFileName(number, 1)));
        WideString title = u"N.C.+BITMAP2";
        int date = 0;
        if (found != files.end() && db.Open(directory + found->second, false)) {
            if (!ReadEventTitle(parameters, title, date)) {
                title = u"N.C.+BITMAP2";
                date = 0;
            }
            db.Close();
        }
        titles.Add(title);
        dates.Add(date);
    }
    const WideString shown =
        caption.empty() ? GetCommonMessage(712, u"Sélection de l'épreuve") : caption;
    const int choice = GetPrompts().SelectFromList(shown, titles, dates, gLastChoice);
    if (choice > 0) gLastChoice = choice;
    return choice;
}
