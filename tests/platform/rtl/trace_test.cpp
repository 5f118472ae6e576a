/*
 * Checks the wording of trace texts and the sink that receives them. The Make functions only build
 * a text; TraceText hands one to the destination installed at that moment, or drops it when there
 * is none.
 */
#include "platform/rtl/trace.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST(Tracer, TextsTakeTheFixedForm) {
    struct Case {
        WideString text;
        const char16_t* expected;
    };
    // An empty method name leaves out its parentheses as well, while an empty message still leaves
    // the colon and the space after it.
    const std::vector<Case> cases{
        {MakeTraceText(u"TKVDbCustomTimeInfos", TTraceLevel::Error, u"CopyEx", u"bad mode"),
         u"TKVDbCustomTimeInfos Error (CopyEx) : bad mode"},
        {MakeTraceText(u"TKVDbStartList", TTraceLevel::Error, u"",
                       u"call Create with a transaction"),
         u"TKVDbStartList Error : call Create with a transaction"},
        {MakeTraceText(u"KVreplace", TTraceLevel::Error, u"", u"key is empty"),
         u"KVreplace Error : key is empty"},
        {MakeTraceText(u"TKVDbCompetitors", TTraceLevel::Warning, u"exception", u"Erreur"),
         u"TKVDbCompetitors Warning (exception) : Erreur"},
        {MakeTraceText(u"TKVIniFile", TTraceLevel::Information, u"Load", u""),
         u"TKVIniFile Information (Load) : "},
        {MakeEngineTraceText(u"SQLite", u"TKVDb", TTraceLevel::Error, u"no exception",
                             u"unable to create or open database"),
         u"SQLite | TKVDb Error (no exception) : unable to create or open database"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(Tracer, SinkDropsTextsUnlessADestinationIsInstalled) {
    // With no destination installed, neither an empty text nor a very long one may raise.
    TraceText(u"");
    TraceText(WideString(100000, u'x'));

    std::vector<WideString> traced;
    {
        TScopedTraceDestination capture([&](const WideString& t) { traced.push_back(t); });
        TraceText(u"KVreplace Error : key is empty");
        {
            // The inner destination replaces the outer one while it lives, so "lost" does not
            // reach the capture either.
            TScopedTraceDestination failing(
                [](const WideString&) { throw std::runtime_error("disk full"); });
            TraceText(u"lost"); // the failure stays inside the sink
        }
    }
    TraceText(u"dropped");
    EXPECT_EQ(traced, std::vector<WideString>{u"KVreplace Error : key is empty"});
}

} // namespace
