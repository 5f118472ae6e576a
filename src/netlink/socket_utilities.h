#pragma once
// Process-wide look-ups through the Winsock table (blocking).
#include <vector>

#include "platform/net/winsock.h"
#include "platform/rtl/string_types.h"

// The host entry of a name; none when not found. An empty name or one of
// more than 256 characters raises ESocketException.
const winsock::THostEnt* AsyncSocketGetHostByName(const AnsiString& name);
// The host entry of a dotted address; none when not found.
const winsock::THostEnt* AsyncSocketGetHostByAddr(const AnsiString& address);
// The host name of a dotted address, empty when there is none.
AnsiString AsyncSocketResolveIp(const AnsiString& address);
AnsiString LocalHostName();
// The dotted addresses of the local host name.
std::vector<AnsiString> LocalIPList();
