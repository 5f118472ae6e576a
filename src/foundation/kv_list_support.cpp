/*
 * Converts the lists' fixed 8-bit texts to UTF-16 and shows them; the read check decides which
 * text appears, if any.
 */
#include "foundation/kv_list_support.h"

#include <string>

#include "platform/rtl/show_message.h"
#include "platform/rtl/utf.h"

namespace kvlist {

void ReportMisuse(const char* text) { ShowMessage(rtl::Utf8ToUtf16(text)); }

void ReportIndexMisuse(const char* text, int position, int count) {
    ShowMessage(rtl::Utf8ToUtf16(std::string(text) + std::to_string(position) + "/" +
                                 std::to_string(count)));
}

bool CheckReadPosition(int index, int count, const char* lowText, const char* highText,
                       bool reportHigh) {
    if (index <= 0) {
        ReportIndexMisuse(lowText, index, count);
        return false;
    }
    // With a count of 3, index 4 shows highText and "4/3", or fails silently without reportHigh.
    if (index > count) {
        if (reportHigh) ReportIndexMisuse(highText, index, count);
        return false;
    }
    return true;
}

} // namespace kvlist
