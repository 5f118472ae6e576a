#pragma once
// The layers between TCustomAsyncSocket and the published TAsyncSocket:
// connecting through a SOCKS proxy, delivering received data line by line,
// and a blocking ReadLine. Their modes are not built here: with no SOCKS
// server, line mode off and no ReadLine, each layer passes every operation
// straight to the core, and that is all the client link relies on.
#include "netlink/async_socket.h"

class TCustomSocksAsyncSocket : public TCustomAsyncSocket {
public:
    using TCustomAsyncSocket::TCustomAsyncSocket;
};

class TCustomLineAsyncSocket : public TCustomSocksAsyncSocket {
public:
    using TCustomSocksAsyncSocket::TCustomSocksAsyncSocket;
    const AnsiString& LineEnd() const { return FLineEnd; }
    void SetLineEnd(const AnsiString& value) { FLineEnd = value; }

private:
    AnsiString FLineEnd = "\r\n";
};

class TCustomSyncAsyncSocket : public TCustomLineAsyncSocket {
public:
    using TCustomLineAsyncSocket::TCustomLineAsyncSocket;
};

class TAsyncSocket : public TCustomSyncAsyncSocket {
public:
    using TCustomSyncAsyncSocket::TCustomSyncAsyncSocket;
    WideString ClassName() const override { return u"TAsyncSocket"; }
};
