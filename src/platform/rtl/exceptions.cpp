/*
 * Builds the exceptions' messages, keeping each in wide and UTF-8 form, and composes the texts for
 * files and system errors.
 */
#include "platform/rtl/exceptions.h"

#include <cstring>

#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"

Exception::Exception(WideString message) { SetMessage(std::move(message)); }

void Exception::SetMessage(WideString message) {
    FMessage = std::move(message);
    // Converted here so that what() can return a pointer without allocating; the next SetMessage
    // invalidates that pointer.
    FWhat = rtl::Utf16ToUtf8(FMessage);
}

EFCreateError EFCreateError::ForFile(const WideString& fileName) {
    return EFCreateError(u"Impossible de créer le fichier " + fileName);
}

EFOpenError EFOpenError::ForFile(const WideString& fileName) {
    return EFOpenError(u"Impossible d'ouvrir le fichier " + fileName);
}

EOSError EOSError::FromErrno(int errorCode) {
    auto number = rtl::IntToWide(errorCode);
    // Code 2 gives "Erreur système. Code : 2." with the system's own text on the next line.
    return EOSError(u"Erreur système. Code : " + number + u".\n" + rtl::SysErrorMessage(errorCode),
                    errorCode);
}

namespace rtl {

WideString SysErrorMessage(int errorCode) { return Utf8ToUtf16(std::strerror(errorCode)); }

} // namespace rtl
