#pragma once
// One short line fetched by an HTTP GET while the one thread goes on: the
// request runs on the event loop and its handler is called once, later,
// never inside Start. The answer is bounded: reading stops after maxBytes
// of body, and only the body's first line, cut to maxBytes, is given. The
// request fails when it is not sent within connectMs of the start or its
// answer does not come within readMs of the request sent. Freeing the request
// cancels it without a call.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rtl/string_types.h"

namespace net {

struct THttpLine {
    bool Ok = false;
    AnsiString Line; // the first line of the body, without its end
    WideString Error;
};

using THttpLineHandler = std::function<void(const THttpLine& answer)>;

class THttpLineRequest {
public:
    THttpLineRequest();
    THttpLineRequest(const THttpLineRequest&) = delete;
    THttpLineRequest& operator=(const THttpLineRequest&) = delete;
    ~THttpLineRequest();

    // Cancels a running request first.
    void Start(const AnsiString& url, uint32_t connectMs, uint32_t readMs, size_t maxBytes,
               THttpLineHandler handler);
    bool Running() const;

private:
    struct TState;
    std::shared_ptr<TState> FState;
};

// Every byte but the unreserved letters, digits and "-._~" as %XX.
AnsiString PercentEncode(const AnsiString& text);

} // namespace net
