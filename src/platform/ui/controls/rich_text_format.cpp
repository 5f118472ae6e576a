/*
 * Flattens paragraphs and runs into plain characters, adds text at the end, and cuts a range out
 * as a new document. Part takes its offsets in the string PlainText would give, so the two must
 * agree on the length of a paragraph break. It builds the result through Append, which keeps
 * neighbouring runs of one format joined.
 */
#include "platform/ui/controls/rich_text_format.h"

#include <algorithm>

WideString TRichDocument::PlainText() const {
    WideString text;
    for (size_t i = 0; i < Paragraphs.size(); ++i) {
        if (i > 0) text += u"\r\n";
        for (const TRichRun& run : Paragraphs[i].Runs)
            text += run.Text;
    }
    return text;
}

void TRichDocument::Append(const WideString& text, const TRichCharFormat& format) {
    if (text.empty()) return;
    // Needs at least one paragraph, since back() on an empty vector is undefined; Part adds the
    // paragraph before it appends to it.
    std::vector<TRichRun>& runs = Paragraphs.back().Runs;
    if (!runs.empty() && runs.back().Format == format) {
        runs.back().Text += text;
    } else {
        runs.push_back({text, format});
    }
}

TRichDocument TRichDocument::Part(int start, int length) const {
    TRichDocument part;
    part.Paragraphs.clear();
    const int end = start + std::max(length, 0);
    int at = 0; // where the paragraph starts in PlainText
    for (const TRichParagraph& paragraph : Paragraphs) {
        if (at > end) break;
        int runAt = at;
        for (const TRichRun& run : paragraph.Runs)
            runAt += static_cast<int>(run.Text.size());
        const int paragraphEnd = runAt;
        // Touching is enough, even with no characters taken: for "ab" and "cd", Part(2, 2) is just
        // the break and gives two empty paragraphs.
        if (paragraphEnd >= start) {
            part.Paragraphs.push_back({{}, paragraph.Format});
            runAt = at;
            for (const TRichRun& run : paragraph.Runs) {
                const int size = static_cast<int>(run.Text.size());
                const int from = std::clamp(start - runAt, 0, size);
                const int to = std::clamp(end - runAt, 0, size);
                if (from < to) part.Append(run.Text.substr(from, to - from), run.Format);
                runAt += size;
            }
        }
        // Must match the length of the break PlainText writes.
        at = paragraphEnd + 2; // CR LF
    }
    if (part.Paragraphs.empty()) part.Paragraphs.emplace_back();
    return part;
}
