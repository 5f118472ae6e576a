#include "display/modules/text_sources.h"

#include <string>

#include "display/live/board_state.h"
#include "display/modules/display_host.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "foundation/kv_time.h"
#include "foundation/text_utils.h"
#include "racedb/kv_message.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/kv_classification.h"

namespace {

TTextSourceReader gReader;

WideString Decimal(int value) {
    const std::string digits = std::to_string(value);
    return WideString(digits.begin(), digits.end());
}

WideString EventText(const TBoardState& board, const AnsiString& key) {
    TKVDbParameters* event = board.GetParameters().GetEventParameters();
    return event ? event->GetWideValue(key) : WideString();
}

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

constexpr TLabelSource kLabels[] = {
    {95, 677, u"En course", false},        {97, 609, u"Départ", false},
    {101, 610, u"Arrivée", false},         {102, 664, u"Absents", true},
    {103, 666, u"Abandons", true},         {104, 668, u"Disqualifiés", true},
    {109, 662, u"Classés", true},          {110, 80, u"Liste", true},
    {111, 680, u"Liste de départ", false},
};

} // namespace

void ListTextDataSourceNames(std::map<int, WideString>& names) {
    static const std::pair<int, const char16_t*> kNames[] = {
        {13, u"LABEL : TITLE"},       {14, u"LABEL : TITLE 1"},     {15, u"LABEL : TITLE 2"},
        {91, u"LABEL : RANKING"},     {95, u"LABEL : RUNNING"},     {97, u"LABEL : AT START"},
        {101, u"LABEL : FINISH"},     {102, u"LABEL : DNS"},        {103, u"LABEL : DNF"},
        {104, u"LABEL : DSQ"},        {109, u"LABEL : CLASSIFIED"}, {110, u"LABEL : LIST"},
        {111, u"LABEL : START LIST"}, {112, u"VALUE : DNS"},        {113, u"VALUE : DNF"},
        {114, u"VALUE : DSQ"},        {119, u"VALUE : CLASSIFIED"}, {120, u"VALUE : LIST"},
        {1, u"LABEL : PC CLOCK"},
    };
    for (const auto& [code, name] : kNames)
        names[code] = name;
}

WideString ReadTextDataSource(int code) {
    if (gReader) return gReader(code);
    TDisplayHost* host = GetDisplayHost();
    return host ? GetTextDataSourceValue(host->GetBoard(), code) : WideString();
}

TTextSourceReader SetTextSourceReader(TTextSourceReader reader) {
    TTextSourceReader previous = std::move(gReader);
    gReader = std::move(reader);
    return previous;
}

namespace {

// The titles' place while an old event is converted: how far it went.
WideString ConversionMessage(int done, int total) {
    WideString text = GetMessageText("MainForm", "OpenEvent_ConvertProgress",
                                     u"Conversion de l'épreuve en version 2.xx : %d / %d");
    const size_t first = text.find(u"%d");
    const size_t second = first == WideString::npos ? first : text.find(u"%d", first + 2);
    if (second == WideString::npos) return text;
    return text.substr(0, first) + Decimal(done) + text.substr(first + 2, second - first - 2) +
           Decimal(total) + text.substr(second + 2);
}

} // namespace

WideString GetTextDataSourceValue(const TBoardState& board, int code) {
    if (board.ConvertingEvent && (code == 13 || code == 14)) {
        const TParameters& parameters = board.GetParameters();
        return ConversionMessage(parameters.GetUpgradeDone(), parameters.GetUpgradeTotal());
    }
    switch (code) {
    case 13: {
        const WideString first = GetWideLine(EventText(board, "TITLE1"), 1);
        const WideString second = GetWideLine(EventText(board, "TITLE2"), 1);
        WideString text = first;
        if (!first.empty() && !second.empty()) text += u" - ";
        return text + second + FilterSuffix(board.FilterName);
    }
    case 14:
        return KVreplace(EventText(board, "TITLE1"), u"\r\n", u" / ") +
               FilterSuffix(board.FilterName);
    case 15:
        return KVreplace(EventText(board, "TITLE2"), u"\r\n", u" / ");
    case 1: {
        const AnsiString clock = FormatTimeMask(GetTimeOfDayMs(), "HHMMSS", false);
        return KVreplace(WideString(clock.begin(), clock.end()), u"h", u":");
    }
    case 91:
        if (!board.EventLoaded) return {};
        if (board.IsParallel || board.IsSkicross)
            return board.GetParameters().GetHeatName(board.CurrentHeat, false);
        return GetCommonMessage(646, u"Classement");
    default:
        break;
    }
    if (board.IsParallel || board.IsSkicross) return {};
    for (const TLabelSource& label : kLabels)
        if (label.Code == code)
            return GetCommonMessage(label.Message, label.Default) + (label.Colon ? u" :" : u"");
    switch (code) {
    case 112:
    case 113:
    case 114:
        return board.Tables.HeatTimeInfos
                   ? Decimal(board.Tables.HeatTimeInfos->GetStatusCount(code - 111))
                   : WideString();
    case 119:
        return board.Tables.ShownClassification
                   ? Decimal(board.Tables.ShownClassification->GetCount())
                   : WideString();
    case 120:
        return board.Tables.HeatStartList ? Decimal(board.Tables.HeatStartList->Count())
                                          : WideString();
    default:
        return {};
    }
}
