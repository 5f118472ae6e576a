#include "unicode/controls/uc_scroll_box.h"

namespace {

// Counts a size handler for as long as it runs, also when it throws.
class TNestedCount {
public:
    explicit TNestedCount(int32_t& count) : FCount(count) { ++FCount; }
    TNestedCount(const TNestedCount&) = delete;
    TNestedCount& operator=(const TNestedCount&) = delete;
    ~TNestedCount() { --FCount; }

private:
    int32_t& FCount;
};

} // namespace

void TUcScrollBox::WMSize() {
    const TNestedCount nested(FWMSizeCount);
    if (FWMSizeCount <= MaxNestedWMSize) TUcWideControl<TScrollBox>::WMSize();
}
