#pragma once
// The exception classes of the wide-text layer. Each derives directly from
// the runtime's base exception and carries only its message.
#include "platform/rtl/exceptions.h"

// A misuse the user can mend (a bad name, a bad choice).
class EUcUserError : public Exception {
public:
    using Exception::Exception;
};

// A failure of an operation on its input ("Invalid UTF7"...).
class EUcGeneralError : public Exception {
public:
    using Exception::Exception;
};

// A state the layer should never reach ("Buffer overflow"...).
class EUcInternalError : public Exception {
public:
    using Exception::Exception;
};
