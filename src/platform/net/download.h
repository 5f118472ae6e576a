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

// What a server may make a download take. The defaults are generous for
// what the program fetches (language files, models, pictures, a release of
// a few megabytes): a server that sends a byte now and then, or a body that
// never ends, fails the download instead of holding the one thread and
// filling the disk.
struct TDownloadBounds {
    // No byte for this long (milliseconds): 30 s.
    uint32_t IdleMs = 30000;
    // The whole download, by the program's clock (milliseconds): 10 minutes.
    uint32_t TotalMs = 600000;
    // The body's size (bytes): 256 MiB.
    int64_t MaxBytes = int64_t{256} << 20;
};

// Ends with a failure, saying which, when a bound is passed, or when the
// server answers with a status of 400 or more.
TDownloadResult DownloadToFile(const WideString& url, const WideString& fileName,
                               const TDownloadProgress& progress, const TDownloadBounds& bounds);
// The default bounds with this idle bound (milliseconds).
TDownloadResult DownloadToFile(const WideString& url, const WideString& fileName,
                               const TDownloadProgress& progress, uint32_t timeoutMs = 30000);

} // namespace net
