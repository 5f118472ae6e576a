#pragma once
// Scope guards. TKVBoolGuard watches a flag that its owner has just raised:
// when the block is left, normally or by an exception, the guard inverts the
// flag, so it falls back to false.
namespace donotuse {

class TKVCustomGuard {
public:
    TKVCustomGuard() = default;
    virtual ~TKVCustomGuard() = default;
    TKVCustomGuard(const TKVCustomGuard&) = delete;
    TKVCustomGuard& operator=(const TKVCustomGuard&) = delete;

protected:
    bool FDismissed = false;
};

} // namespace donotuse

class TKVBoolGuard : public donotuse::TKVCustomGuard {
public:
    explicit TKVBoolGuard(bool* flag) : FFlag(flag) {}
    TKVBoolGuard(const TKVBoolGuard&) = delete;
    TKVBoolGuard& operator=(const TKVBoolGuard&) = delete;
    ~TKVBoolGuard() override {
        if (!FDismissed && FFlag) *FFlag = !*FFlag;
    }

private:
    bool* FFlag;
};
