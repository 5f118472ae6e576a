#pragma once
// A file fetched from a URL (http, https or file) while the one thread's
// events go on, as a modal dialog's do. The file is replaced only by a
// complete download (written beside it, then renamed over it); a failure or
// a cancel leaves the old file as it was.
#include <cstdint>
#include <functional>

#include "platform/rtl/string_types.h"

namespace net {

// Bytes received so far and the whole size (0 while unknown), with the
// server's status; true cancels the download.
using TDownloadProgress =
    std::function<bool(int64_t received, int64_t total, int statusCode, const WideString& status)>;

struct TDownloadResult {
    bool Ok = false;
    bool Cancelled = false;
    // Why it failed, in the network layer's words.
    WideString Error;
};

// Ends with a failure when no byte comes for timeoutMs (saying so), or when
// the server answers with a status of 400 or more.
TDownloadResult DownloadToFile(const WideString& url, const WideString& fileName,
                               const TDownloadProgress& progress, uint32_t timeoutMs = 30000);

} // namespace net
