/*
 * Defines one exception class per kind of PNG failure, the texts they carry and the helpers that
 * throw them. A macro stamps out the classes, which add no members and inherit Exception's
 * constructors, so a handler tells failures apart by type alone. Nothing ties a text to a class:
 * the caller pairs them by naming the class as RaiseError's template argument and passing the
 * message. Only the zlib text is extended at run time, through ZLIBErrorMessage.
 */
#pragma once
// The PNG codec's exceptions and their fixed English messages. Every failure
// of reading or decoding raises one of these classes with the text below.
#include "platform/rtl/exceptions.h"

// Class names cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define PNG_EXCEPTION(Name)                                                                        \
    class Name : public Exception {                                                                \
    public:                                                                                        \
        using Exception::Exception;                                                                \
    }
// NOLINTEND(bugprone-macro-parentheses)

PNG_EXCEPTION(EPngError);
// Derives straight from Exception, not from EPngError, as do the classes below. A handler for
// EPngError therefore does not catch it; one handler for the whole set has to name Exception.
PNG_EXCEPTION(EPNGOutMemory);
PNG_EXCEPTION(EPngUnexpectedEnd);
PNG_EXCEPTION(EPngInvalidCRC);
// The prefix is spelled differently from that of EPNGInvalidIHDRText, and the same goes for
// EPngUnexpectedEnd and its text. C++ names are case-sensitive, so a text's name cannot be derived
// from its class's.
PNG_EXCEPTION(EPngInvalidIHDR);
PNG_EXCEPTION(EPNGMissingMultipleIDAT);
PNG_EXCEPTION(EPNGZLIBError);
PNG_EXCEPTION(EPNGInvalidPalette);
PNG_EXCEPTION(EPNGInvalidFileHeader);
PNG_EXCEPTION(EPNGIHDRNotFirst);
PNG_EXCEPTION(EPNGNotExists);
PNG_EXCEPTION(EPNGSizeExceeds);
PNG_EXCEPTION(EPNGMissingPalette);
PNG_EXCEPTION(EPNGUnknownCriticalChunk);
PNG_EXCEPTION(EPNGUnknownCompression);
PNG_EXCEPTION(EPNGUnknownInterlace);
PNG_EXCEPTION(EPNGNoImageData);
PNG_EXCEPTION(EPNGCouldNotLoadResource);
PNG_EXCEPTION(EPNGCannotChangeTransparent);
PNG_EXCEPTION(EPNGHeaderNotPresent);

#undef PNG_EXCEPTION

// Raises a new exception of class E with the message.
template <class E> [[noreturn]] void RaiseError(const char16_t* message) { throw E(message); }
// Takes messages built at run time, such as ZLIBErrorMessage's result; the fixed texts match the
// pointer overload exactly and go there. E appears in no parameter, so the caller must spell it
// out.
template <class E> [[noreturn]] void RaiseError(const WideString& message) { throw E(message); }

// The zlib result code's text, "data error (-3)"; "" for codes outside zlib's.
WideString ZLIBErrors(int code);
// EPNGZLIBError's message for a zlib result code.
WideString ZLIBErrorMessage(int code);

// The messages.
inline constexpr char16_t EPNGMissingPaletteText[] =
    u"This \"Portable Network Graphics\" could not be loaded because it uses a color table which "
    u"is missing.";
// Adjacent literals join with nothing between them, so the space that ends a piece must stay:
// without it this one would read "could notbe decoded".
inline constexpr char16_t EPNGUnknownCriticalChunkText[] =
    u"This \"Portable Network Graphics\" image contains an unknown critical part which could not "
    u"be decoded.";
inline constexpr char16_t EPNGUnknownCompressionText[] =
    u"This \"Portable Network Graphics\" image is encoded with an unknown compression scheme which "
    u"could not be decoded.";
inline constexpr char16_t EPNGUnknownInterlaceText[] =
    u"This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not be "
    u"decoded.";
// No class above bears this text's name, so the code that raises it has to choose one.
inline constexpr char16_t EPNGCannotAssignChunkText[] =
    u"The chunks must be compatible to be assigned.";
inline constexpr char16_t EPNGUnexpectedEndText[] =
    u"This \"Portable Network Graphics\" image is invalid because the decoder found an unexpected "
    u"end of the file.";
inline constexpr char16_t EPNGNoImageDataText[] =
    u"This \"Portable Network Graphics\" image contains no data.";
inline constexpr char16_t EPNGCannotChangeSizeText[] =
    u"The \"Portable Network Graphics\" image can not be resize by changing width and height "
    u"properties. Try assigning the image from a bitmap.";
inline constexpr char16_t EPNGCannotAddChunkText[] =
    u"The program tried to add a existent critical chunk to the current image which is not "
    u"allowed.";
inline constexpr char16_t EPNGCannotAddInvalidImageText[] =
    u"It's not allowed to add a new chunk because the current image is invalid.";
inline constexpr char16_t EPNGCouldNotLoadResourceText[] =
    u"The png image could not be loaded from the resource ID.";
inline constexpr char16_t EPNGOutMemoryText[] =
    u"Some operation could not be performed because the system is out of resources. Close some "
    u"windows and try again.";
inline constexpr char16_t EPNGCannotChangeTransparentText[] =
    u"Setting bit transparency color is not allowed for png images containing alpha value for "
    u"each pixel (COLOR_RGBALPHA and COLOR_GRAYSCALEALPHA)";
inline constexpr char16_t EPNGHeaderNotPresentText[] =
    u"This operation is not valid because the current image contains no valid header.";
inline constexpr char16_t EPngInvalidCRCText[] =
    u"This \"Portable Network Graphics\" image is not valid because it contains invalid pieces of "
    u"data (crc error)";
inline constexpr char16_t EPNGInvalidIHDRText[] =
    u"The \"Portable Network Graphics\" image could not be loaded because one of its main piece "
    u"of data (ihdr) might be corrupted";
inline constexpr char16_t EPNGMissingMultipleIDATText[] =
    u"This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
// Serves as the first part of ZLIBErrorMessage, which appends the line break and description
// itself. For -3 the whole ends in "Description: data error (-3)".
inline constexpr char16_t EPNGZLIBErrorText[] =
    u"Could not decompress the image because it contains invalid compressed data.";
inline constexpr char16_t EPNGInvalidPaletteText[] =
    u"The \"Portable Network Graphics\" image contains an invalid palette.";
inline constexpr char16_t EPNGInvalidFileHeaderText[] =
    u"The file being readed is not a valid \"Portable Network Graphics\" image because it "
    u"contains an invalid header. This file may be corruped, try obtaining it again.";
// Here the line break, not a trailing space, separates the two pieces, so the message shows on two
// lines.
inline constexpr char16_t EPNGIHDRNotFirstText[] =
    u"This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n"
    u"(IHDR chunk is not the first)";
inline constexpr char16_t EPNGNotExistsText[] =
    u"The png file could not be loaded because it does not exists.";
// The limit is written out as plain text, so changing a size check elsewhere does not update it.
inline constexpr char16_t EPNGSizeExceedsText[] =
    u"This \"Portable Network Graphics\" image is not supported because either it's width or "
    u"height exceeds the maximum size, which is 65535 pixels length.";
// Another text without a class of its own name; EPNGInvalidPalette already has
// EPNGInvalidPaletteText.
inline constexpr char16_t EPNGUnknownPalEntryText[] = u"There is no such palette entry.";
