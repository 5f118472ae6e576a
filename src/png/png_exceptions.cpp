/*
 * Turns a zlib result code into English text and joins it to the fixed decompression message.
 */
#include "png/png_exceptions.h"

WideString ZLIBErrors(int code) {
    switch (code) {
    case -6:
        return u"incompatible version (-6)";
    case -5:
        return u"buffer error (-5)";
    case -4:
        return u"insufficient memory (-4)";
    case -3:
        return u"data error (-3)";
    case -2:
        return u"stream error (-2)";
    case -1:
        return u"file error (-1)";
    case 0:
        return u"(0)";
    case 1:
        return u"stream end (1)";
    case 2:
        return u"need dictionary (2)";
    default:
        return u"";
    }
}

WideString ZLIBErrorMessage(int code) {
    // The WideString wrapper is needed: two raw character arrays cannot be joined with +. An
    // unlisted code leaves the description blank.
    return WideString(EPNGZLIBErrorText) + u"\r\n Description: " + ZLIBErrors(code);
}
