/*
 * Turns a source code into the text a module shows, taken from the event's parameters, the live
 * tables, the clock or the translated messages. A reader installed in the host answers instead of
 * all this. Otherwise the codes are tried in stages: a conversion notice, then titles, clock and
 * ranking, then, outside parallel and skicross events, labels and counts. A code nobody handles,
 * or one whose data is absent, gives an empty text, which also hides a shape bound to it.
 */
#include "display/modules/text_sources.h"

#include <string>

#include "display/live/board_state.h"
#include "display/live/content_codes.h"
#include "display/live/conversion_texts.h"
#include "display/modules/display_host.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "foundation/kv_time.h"
#include "foundation/text_utils.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/translation_store.h"
#include "rankings/kv_classification.h"

namespace {

// Widening one character at a time is enough, since to_string yields only ASCII digits and a minus
// sign.
WideString Decimal(int value) {
    const std::string digits = std::to_string(value);
    return WideString(digits.begin(), digits.end());
}

// With no event parameters the text is empty, so the callers below need no test of their own.
WideString EventText(const TBoardState& board, const AnsiString& key) {
    TKVDbParameters* event = board.GetParameters().GetEventParameters();
    return event ? event->GetWideValue(key) : WideString();
}

// How many of the heat's competitors have this status.
WideString StatusCount(const TBoardState& board, int status) {
    return board.Tables.HeatTimeInfos ? Decimal(board.Tables.HeatTimeInfos->GetStatusCount(status))
                                      : WideString();
}

// Brings its own leading space, so callers append it without asking whether a filter is set:
// "Ladies" gives " [Ladies]", no filter gives nothing.
WideString FilterSuffix(const WideString& filterName) {
    return filterName.empty() ? WideString() : u" [" + filterName + u"]";
}

// The translated labels: the common message and whether " :" follows.
struct TLabelSource {
    int Code;
    int Message;
    const char16_t* Default;
    bool Colon;
};

// The labels with a colon are those that have a matching count source, so label and count can
// stand side by side on the board. The text in each row is handed to the message lookup as the
// default for its number.
constexpr TLabelSource kLabels[] = {
    {TEXT_SOURCE_RUNNING, 677, u"En course", false},
    {TEXT_SOURCE_AT_START, 609, u"Départ", false},
    {TEXT_SOURCE_FINISH, 610, u"Arrivée", false},
    {TEXT_SOURCE_DNS, 664, u"Absents", true},
    {TEXT_SOURCE_DNF, 666, u"Abandons", true},
    {TEXT_SOURCE_DSQ, 668, u"Disqualifiés", true},
    {TEXT_SOURCE_CLASSIFIED, 662, u"Classés", true},
    {TEXT_SOURCE_LIST, 80, u"Liste", true},
    {TEXT_SOURCE_START_LIST, 680, u"Liste de départ", false},
};

} // namespace

void ListTextDataSourceNames(std::map<int, WideString>& names) {
    static const std::pair<int, const char16_t*> kNames[] = {
        {TEXT_SOURCE_TITLE, u"LABEL : TITLE"},
        {TEXT_SOURCE_TITLE1, u"LABEL : TITLE 1"},
        {TEXT_SOURCE_TITLE2, u"LABEL : TITLE 2"},
        {TEXT_SOURCE_RANKING, u"LABEL : RANKING"},
        {TEXT_SOURCE_RUNNING, u"LABEL : RUNNING"},
        {TEXT_SOURCE_AT_START, u"LABEL : AT START"},
        {TEXT_SOURCE_FINISH, u"LABEL : FINISH"},
        {TEXT_SOURCE_DNS, u"LABEL : DNS"},
        {TEXT_SOURCE_DNF, u"LABEL : DNF"},
        {TEXT_SOURCE_DSQ, u"LABEL : DSQ"},
        {TEXT_SOURCE_CLASSIFIED, u"LABEL : CLASSIFIED"},
        {TEXT_SOURCE_LIST, u"LABEL : LIST"},
        {TEXT_SOURCE_START_LIST, u"LABEL : START LIST"},
        {TEXT_SOURCE_DNS_COUNT, u"VALUE : DNS"},
        {TEXT_SOURCE_DNF_COUNT, u"VALUE : DNF"},
        {TEXT_SOURCE_DSQ_COUNT, u"VALUE : DSQ"},
        {TEXT_SOURCE_CLASSIFIED_COUNT, u"VALUE : CLASSIFIED"},
        {TEXT_SOURCE_LIST_COUNT, u"VALUE : LIST"},
        {TEXT_SOURCE_PC_CLOCK, u"LABEL : PC CLOCK"},
    };
    // Assignment replaces a name already present under the same code; other entries of the map
    // stay.
    for (const auto& [code, name] : kNames)
        names[code] = name;
}

WideString ReadTextDataSource(TDisplayHost& host, int code) {
    // An installed reader gets every code and its answer is final, even an empty one; the board is
    // read only when there is none.
    if (const TTextSourceReader& reader = host.GetTextSourceReader()) return reader(code);
    return GetTextDataSourceValue(host.GetBoard(), code);
}

WideString GetTextDataSourceValue(const TBoardState& board, int code) {
    // The second title is not covered: it goes on showing the event's own text during a
    // conversion.
    if (code == TEXT_SOURCE_TITLE || code == TEXT_SOURCE_TITLE1) {
        // An old event being converted, or whose conversion failed, shows
        // only that.
        WideString conversion = ConversionTitle(board);
        if (!conversion.empty()) return conversion;
    }
    switch (code) {
    case TEXT_SOURCE_TITLE: {
        // One line of each title is used, and the dash appears only between two texts. "Cup" and
        // "Final" with the filter "Ladies" give "Cup - Final [Ladies]"; with the second title
        // empty it is "Cup [Ladies]".
        const WideString first = GetWideLine(EventText(board, "TITLE1"), 1);
        const WideString second = GetWideLine(EventText(board, "TITLE2"), 1);
        WideString text = first;
        if (!first.empty() && !second.empty()) text += u" - ";
        return text + second + FilterSuffix(board.FilterName);
    }
    case TEXT_SOURCE_TITLE1:
        // A title of several lines is flattened for the one-line label: "Sprint", a line break and
        // "Final" become "Sprint / Final".
        return KVreplace(EventText(board, "TITLE1"), u"\r\n", u" / ") +
               FilterSuffix(board.FilterName);
    case TEXT_SOURCE_TITLE2:
        return KVreplace(EventText(board, "TITLE2"), u"\r\n", u" / ");
    case TEXT_SOURCE_PC_CLOCK: {
        const AnsiString clock = FormatTimeMask(GetTimeOfDayMs(), "HHMMSS", false);
        // An "h" in the formatted time becomes a colon, as from 14h05 to 14:05.
        return KVreplace(WideString(clock.begin(), clock.end()), u"h", u":");
    }
    case TEXT_SOURCE_RANKING:
        if (!board.EventLoaded) return {};
        // In parallel and skicross events the name of the current heat takes the place of the
        // ranking label.
        if (board.IsParallel || board.IsSkicross)
            return board.GetParameters().GetHeatName(board.CurrentHeat, false);
        return GetCommonMessage(646, u"Classement");
    default:
        break;
    }
    // Has to stand after the first switch: titles, clock and ranking also serve parallel and
    // skicross events, while the labels and counts below stay blank there.
    if (board.IsParallel || board.IsSkicross) return {};
    for (const TLabelSource& label : kLabels)
        if (label.Code == code)
            return GetCommonMessage(label.Message, label.Default) + (label.Colon ? u" :" : u"");
    // A count of zero gives "0", whereas a null table gives an empty text. A shape bound to a
    // count therefore shows at zero and hides while the table is null.
    switch (code) {
    case TEXT_SOURCE_DNS_COUNT:
        return StatusCount(board, csAbsent);
    case TEXT_SOURCE_DNF_COUNT:
        return StatusCount(board, csAbandon);
    case TEXT_SOURCE_DSQ_COUNT:
        return StatusCount(board, csDisqualified);
    case TEXT_SOURCE_CLASSIFIED_COUNT:
        return board.Tables.ShownClassification
                   ? Decimal(board.Tables.ShownClassification->GetCount())
                   : WideString();
    case TEXT_SOURCE_LIST_COUNT:
        return board.Tables.HeatStartList ? Decimal(board.Tables.HeatStartList->Count())
                                          : WideString();
    default:
        return {};
    }
}
