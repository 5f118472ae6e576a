#pragma once
// TKVTimingDevice: what the start-list editor needs of a timing device that
// can receive a start list. The program has none; the editor is given one or
// null, and shows its transfer command only for a device that accepts lists.
#include "foundation/kv_list.h"

class TKVTimingDevice {
public:
    virtual ~TKVTimingDevice() = default;
    virtual bool IsOpen() const = 0;
    virtual void Open() = 0;
    virtual bool CanReceiveStartList() const = 0;
    // Bibs all different; start times in ms of the day, one per bib, or none.
    virtual void SendStartList(const TKVList2<int>& bibs, const TKVList2<int>& starts) = 0;
};
