#pragma once
// Installs a process-wide handler for the life of the guard, through the
// setter that installs it and returns the previous one, which the guard puts
// back when it ends.
#include <utility>

namespace rtl {

template <typename Handler, Handler (*Install)(Handler)> class TScopedHandler {
public:
    explicit TScopedHandler(Handler handler) : FPrevious(Install(std::move(handler))) {}
    ~TScopedHandler() { Install(std::move(FPrevious)); }
    TScopedHandler(const TScopedHandler&) = delete;
    TScopedHandler& operator=(const TScopedHandler&) = delete;

private:
    Handler FPrevious;
};

} // namespace rtl
