#pragma once
// The runtime's exception family. Every exception carries a wide message;
// what() gives it in UTF-8. Messages are the French texts of the runtime the
// display was written for, since stored logs and users see them as they are.
#include <exception>

#include "platform/rtl/string_types.h"

class Exception : public std::exception {
public:
    explicit Exception(WideString message);
    const WideString& Message() const { return FMessage; }
    void SetMessage(WideString message);
    const char* what() const noexcept override { return FWhat.c_str(); }

private:
    WideString FMessage;
    AnsiString FWhat;
};

// Class names cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define RTL_EXCEPTION(Name, Base)                                                                  \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    }
// NOLINTEND(bugprone-macro-parentheses)

// The silent exception: aborts an operation without any message to the user.
class EAbort : public Exception {
public:
    EAbort() : Exception(u"Opération abandonnée") {}
    using Exception::Exception;
};

RTL_EXCEPTION(EConvertError, Exception);
RTL_EXCEPTION(EListError, Exception);
RTL_EXCEPTION(EStringListError, Exception);
RTL_EXCEPTION(EStreamError, Exception);
RTL_EXCEPTION(EReadError, EStreamError);
RTL_EXCEPTION(EWriteError, EStreamError);
RTL_EXCEPTION(EResNotFound, Exception);
RTL_EXCEPTION(EComponentError, Exception);
RTL_EXCEPTION(EPackageError, Exception);

// A file could not be created; the message names the file.
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
    static EFCreateError ForFile(const WideString& fileName);
};

// A file could not be opened; the message names the file.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
    static EFOpenError ForFile(const WideString& fileName);
};

// A failed operating-system call, with its error number.
class EOSError : public Exception {
public:
    EOSError(WideString message, int errorCode)
        : Exception(std::move(message)), FErrorCode(errorCode) {}
    // "Erreur système. Code : <n>." followed by the system's text for errno.
    static EOSError FromErrno(int errorCode);
    int ErrorCode() const { return FErrorCode; }

private:
    int FErrorCode;
};

#undef RTL_EXCEPTION

namespace rtl {

// Fixed message texts raised by the streams.
inline constexpr char16_t kReadErrorText[] = u"Erreur de lecture du flux";
inline constexpr char16_t kWriteErrorText[] = u"Erreur d'écriture du flux";
inline constexpr char16_t kSeekErrorText[] = u"Erreur de positionnement dans le flux";
inline constexpr char16_t kReadOnlyStreamText[] =
    u"Impossible d'écrire dans un flux en lecture seule";
inline constexpr char16_t kMemoryStreamErrorText[] =
    u"Mémoire insuffisante lors de l'extension du flux mémoire";

// Text of an errno value, as wide text.
WideString SysErrorMessage(int errorCode);

} // namespace rtl
