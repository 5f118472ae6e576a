/*
 * Answers text reads through one replaceable reader, kept in gReader for the whole process, and
 * supplies the fixed table of source names. While no reader is set, every code reads as empty
 * text.
 */
#include "display/text_sources.h"

namespace {

TTextSourceReader gReader;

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
    return {};
}

// Handing back the previous reader lets a caller restore it later; passing an empty one removes
// the current reader.
TTextSourceReader SetTextSourceReader(TTextSourceReader reader) {
    TTextSourceReader previous = std::move(gReader);
    gReader = std::move(reader);
    return previous;
}
