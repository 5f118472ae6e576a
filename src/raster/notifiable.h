#pragma once
// The bases under the bitmap: a persistent object that reports changes unless
// updates are held (TNotifiablePersistent), one that carries a lock
// (TThreadPersistent), and a map with a width and a height (TCustomMap).
#include <atomic>
#include <mutex>

#include "platform/rtl/component.h"
#include "platform/rtl/object.h"

class TNotifiablePersistent : public TPersistent {
public:
    WideString ClassName() const override { return u"TNotifiablePersistent"; }
    virtual void Changed();
    virtual void BeginUpdate();
    // An unpaired call leaves the count as it is (the assertion is off).
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    TNotifyEvent OnChange;

protected:
    int FUpdateCount = 0;
};

class TThreadPersistent : public TNotifiablePersistent {
public:
    WideString ClassName() const override { return u"TThreadPersistent"; }
    void Lock();
    void Unlock();
    int LockCount() const { return FLockCount.load(); }

private:
    std::recursive_mutex FLock;
    std::atomic<int> FLockCount{0};
};

class TCustomMap : public TThreadPersistent {
public:
    WideString ClassName() const override { return u"TCustomMap"; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    virtual bool SetSize(int NewWidth, int NewHeight);
    void SetWidth(int W) { SetSize(W, FHeight); }
    void SetHeight(int H) { SetSize(FWidth, H); }
    virtual void Delete() { SetSize(0, 0); }
    virtual bool Empty() const { return FWidth == 0 || FHeight == 0; }
    virtual void Resized();
    bool SetSizeFrom(const TPersistent* Source);

    TNotifyEvent OnResize;

protected:
    virtual void ChangeSize(int& Width, int& Height, int NewWidth, int NewHeight);
    int FWidth = 0;
    int FHeight = 0;
};
