#include "platform/ui/controls/rich_text_format.h"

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
    std::vector<TRichRun>& runs = Paragraphs.back().Runs;
    if (!runs.empty() && runs.back().Format == format) {
        runs.back().Text += text;
    } else {
        runs.push_back({text, format});
    }
}
