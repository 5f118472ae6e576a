#pragma once
// The version check: asks the publisher's version service for the latest
// version of a program and compares it with the local one. The question
// never blocks: the service answers later, on the event loop, within its
// deadlines, with one short line. Mode 0 shows every outcome, mode 1 only
// a newer version, mode 2 nothing; a newer version (unless mode 2) also
// opens the publisher's web site through a hook (xdg-open in the program).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/http_line.h"
#include "platform/rtl/string_types.h"

// The longest version text taken from the service.
inline constexpr size_t kMaxVersionText = 32;

class TKVVersionService {
public:
    using TAnswer = std::function<void(bool ok, const AnsiString& version)>;
    virtual ~TKVVersionService() = default;
    // Calls answer once, later: the service's version text, or not ok.
    virtual void Ask(const AnsiString& software, TAnswer answer) = 0;
};

// The service over HTTP: GET base + "/media/exe_soft/version.php?software="
// + the name percent-encoded; the body's first line, at most
// kMaxVersionText bytes.
class THttpVersionService : public TKVVersionService {
public:
    explicit THttpVersionService(AnsiString base, uint32_t connectMs = 4500,
                                 uint32_t readMs = 4500);
    void Ask(const AnsiString& software, TAnswer answer) override;
    AnsiString UrlFor(const AnsiString& software) const;

private:
    AnsiString FBase;
    uint32_t FConnectMs;
    uint32_t FReadMs;
    net::THttpLineRequest FRequest;
};

// The publisher's version service the program asks.
inline constexpr const char* kVersionServiceBase = "https://www.oxel.example";

// Makes the service a check asks: the publisher's over HTTP unless a test
// installed a maker of its own (an empty maker restores it); returns the
// previous maker.
using TVersionServiceMaker = std::function<std::unique_ptr<TKVVersionService>()>;
TVersionServiceMaker SetVersionServiceMaker(TVersionServiceMaker maker);
std::unique_ptr<TKVVersionService> MakeVersionService();

struct TVersionVerdict {
    int32_t Message = 828; // 225 failure, 826 new version, 827 update, 828 up to date
    bool Newer = false;
    WideString Text;
};

// The verdict for a remote version text: the first two "."-separated
// fields compared as integers (0 when not a number). The remote text is
// put in the message as it stands, once.
TVersionVerdict JudgeVersion(const AnsiString& local, const AnsiString& remote);
TVersionVerdict FailedVersionCheck();

class TKVVersionCheck {
public:
    using TOpenSite = std::function<void()>;
    using TDone = std::function<void(const TVersionVerdict& verdict)>;
    TKVVersionCheck(TKVVersionService& service, TOpenSite openSite);
    // done, when given, is called once, later, after any box was shown.
    void Start(const AnsiString& software, const AnsiString& local, int mode, TDone done);

private:
    void Report(const TVersionVerdict& verdict, int mode) const;

    TKVVersionService& FService;
    TOpenSite FOpenSite;
};
