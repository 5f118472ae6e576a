#pragma once
// The exceptions of the graphics layer.
#include "platform/rtl/exceptions.h"

// A picture file or stream that cannot be read: wrong signature, sizes that
// do not agree with the data, a format or compression that is not known.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// A surface larger than the layer's budget.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// An operation the object cannot do in its state or with that argument
// (an image index outside the list).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};
