#pragma once
// TSockLogger: diagnostic lines of sockets, passed to an event handler, the
// debug output (standard error here) and/or a text file. One lock per logger
// serialises the lines, the file and the setters, so sockets of several
// threads may share it.
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"

enum TLogOption : uint8_t {
    loDestEvent,
    loDestFile,
    loDestOutDebug,
    loAddStamp,
    loWsockErr,
    loWsockInfo,
    loWsockDump,
    loSslErr,
    loSslInfo,
    loSslDump,
    loProtSpecErr,
    loProtSpecInfo,
    loProtSpecDump
};
using TLogOptions = uint16_t; // a set of TLogOption
constexpr TLogOptions LogSet(TLogOption option) { return static_cast<TLogOptions>(1u << option); }

enum TLogFileOption { lfoAppend, lfoOverwrite };

using TSockLogEvent =
    std::function<void(TObject* sender, TLogOption option, const AnsiString& msg)>;

class ELoggerException : public Exception {
public:
    using Exception::Exception;
};

class TSockLogger : public TComponent {
public:
    explicit TSockLogger(TComponent* owner) : TComponent(owner) {}
    TSockLogger(const TSockLogger&) = delete;
    TSockLogger& operator=(const TSockLogger&) = delete;
    ~TSockLogger() override;
    WideString ClassName() const override { return u"TSockLogger"; }

    TLogOptions LogOptions();
    void SetLogOptions(TLogOptions options);
    AnsiString LogFileName();
    void SetLogFileName(const AnsiString& name);
    TLogFileOption LogFileOption();
    void SetLogFileOption(TLogFileOption option);
    void SetOnSockLogEvent(TSockLogEvent handler);

    void DoDebugLog(TObject* sender, TLogOption option, const AnsiString& text);
    void OpenLogFile();
    void CloseLogFile();

private:
    void InternalOpenLogFile();
    void InternalCloseLogFile();
    void WriteToLogFile(const AnsiString& text);

    std::recursive_mutex FLock;
    TLogOptions FLogOptions = 0;
    AnsiString FLogFileName;
    TLogFileOption FLogFileOption = lfoAppend;
    TSockLogEvent FOnSockLogEvent;
    int FFile = -1;
    bool FDestroying = false;
};

// The time of day as "hh:nn:ss:zzz".
AnsiString SockLoggerAddTimeStamp();
