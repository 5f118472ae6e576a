#pragma once
// The public Winsock calls: AsyncSocket_connect and its 35 siblings. Each
// holds a use of Winsock while it runs, so that it cannot be unloaded
// under the call, and calls the function of the table.
#include "netlink/winsock_library.h"

namespace winsock_detail {

// Holds one use of Winsock for its life.
class TUseGuard {
public:
    TUseGuard() { AsyncSocketAddUse(1); }
    ~TUseGuard() { AsyncSocketAddUse(-1); }
    TUseGuard(const TUseGuard&) = delete;
    TUseGuard& operator=(const TUseGuard&) = delete;
};

template <class F> struct TWrapper;
template <class R, class... A> struct TWrapper<R (*)(A...)> {
    template <TWinsockFunction W> static R Call(A... arguments) {
        TUseGuard use;
        return reinterpret_cast<R (*)(A...)>(AsyncSocketProc(W))(arguments...);
    }
};

} // namespace winsock_detail

#define LUMENO_WRAPPER(fn)                                                                         \
    inline constexpr auto AsyncSocket_##fn =                                                       \
        &winsock_detail::TWrapper<decltype(&winsock::fn)>::template Call<wf_##fn>;
LUMENO_WINSOCK_FUNCTIONS(LUMENO_WRAPPER)
#undef LUMENO_WRAPPER
