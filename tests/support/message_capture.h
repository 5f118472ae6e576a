#pragma once
// Records every text given to ShowMessage while it lives, instead of showing it.
#include <vector>

#include "platform/rtl/show_message.h"

namespace testsupport {

class MessageCapture {
public:
    MessageCapture() : FGuard([this](const WideString& text) { FTexts.push_back(text); }) {}

    const std::vector<WideString>& Texts() const { return FTexts; }
    // The texts shown since the last Take, one a line (empty when none).
    WideString Take();

private:
    std::vector<WideString> FTexts;
    rtl::TScopedShowMessageHandler FGuard;
};

inline WideString MessageCapture::Take() {
    std::vector<WideString> texts;
    texts.swap(FTexts);
    WideString joined;
    for (const WideString& text : texts)
        joined += (joined.empty() ? u"" : u"\n") + text;
    return joined;
}

} // namespace testsupport
