/*
 * Folds integers into ranges, fills and moves memory, and does 16.16 fixed-point and power-of-two
 * arithmetic. The functions keep no state; the only shared data are two constant tables of fold
 * functions, chosen by index. Folds, products and quotients go through 64 bits where a 32-bit
 * intermediate could overflow.
 */
#include "raster/lowlevel.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

int Clamp(int Value) { return Value < 0 ? 0 : (Value > 255 ? 255 : Value); }

int Clamp(int Value, int Max) {
    if (Value > Max) return Max;
    return Value < 0 ? 0 : Value;
}

int Clamp(int Value, int Min, int Max) {
    if (Value < Min) return Min;
    return Value > Max ? Max : Value;
}

int Constrain(int Value, int Lo, int Hi) { return Clamp(Value, Lo, Hi); }

// A NaN fails both comparisons and comes back unchanged.
float Constrain(float Value, float Lo, float Hi) {
    if (Value < Lo) return Lo;
    return Value > Hi ? Hi : Value;
}

int SwapConstrain(int Value, int A, int B) {
    if (A > B) Swap(A, B);
    return Constrain(Value, A, B);
}

// Max is inclusive, so the period is Max + 1, which needs 64 bits when Max is INT_MAX. Wrap(-1, 3)
// takes the remainder -1 and adds 4, giving 3.
int Wrap(int Value, int Max) {
    if (Max < 0) return 0;
    int64_t d = int64_t{Max} + 1;
    int64_t r = Value % d;
    return static_cast<int>(r < 0 ? r + d : r);
}

int Wrap(int Value, int Min, int Max) {
    int64_t d = int64_t{Max} - Min + 1;
    if (d <= 0) return Min;
    // Below the range the distance is measured from Max, so the remainder is 0 or negative and
    // counts down: Wrap(1, 2, 5) is 5 + (-4 % 4) = 5.
    if (Value < Min) return static_cast<int>(Max + (int64_t{Value} - Max) % d);
    return static_cast<int>(Min + (int64_t{Value} - Min) % d);
}

// The end values are not repeated: with Max = 3, the value 4 has an odd quotient and remainder 1,
// giving 2. Widening before llabs keeps INT_MIN representable.
int Mirror(int Value, int Max) {
    if (Max <= 0) return 0;
    int64_t v = std::llabs(int64_t{Value});
    int64_t r = v % Max;
    return static_cast<int>((v / Max) % 2 != 0 ? Max - r : r);
}

// Unlike the two-argument form this repeats the end values: Mirror(6, 2, 5) has quotient 1 and
// remainder 0, giving 5 + 2 - 2 = 5, the same as for 5.
int Mirror(int Value, int Min, int Max) {
    int64_t d = int64_t{Max} - Min + 1;
    if (d <= 0) return Min;
    int64_t p = Value < Min ? Max : Min;
    int64_t q = (Value - p) / d;
    int64_t r = (Value - p) % d;
    return static_cast<int>(q % 2 == 0 ? p + r : int64_t{Max} + Min - (p + r));
}

void Swap(int& A, int& B) {
    int t = A;
    A = B;
    B = t;
}

void TestSwap(int& A, int& B) {
    if (A > B) Swap(A, B);
}

bool TestClip(int& A, int& B, int Size) { return TestClip(A, B, 0, Size); }

// Stop is exclusive, but the resulting A and B are both inclusive: 12 and 3 clipped to 0 .. 10
// become 3 and 9. Both may be changed even when the answer is false.
bool TestClip(int& A, int& B, int Start, int Stop) {
    TestSwap(A, B);
    if (A < Start) A = Start;
    if (B >= Stop) B = Stop - 1;
    return B >= A;
}

const TWrapProc WRAP_PROCS[3] = {static_cast<int (*)(int, int)>(Clamp),
                                 static_cast<int (*)(int, int)>(Wrap),
                                 static_cast<int (*)(int, int)>(Mirror)};
const TWrapProcEx WRAP_PROCS_EX[3] = {static_cast<int (*)(int, int, int)>(Clamp),
                                      static_cast<int (*)(int, int, int)>(Wrap),
                                      static_cast<int (*)(int, int, int)>(Mirror)};

void FillLongword(void* Dst, int Count, uint32_t Value) {
    auto* p = static_cast<uint32_t*>(Dst);
    for (int i = 0; i < Count; ++i)
        p[i] = Value;
}

void FillWord(void* Dst, int Count, uint32_t Value) {
    auto* p = static_cast<uint16_t*>(Dst);
    for (int i = 0; i < Count; ++i)
        p[i] = static_cast<uint16_t>(Value);
}

// Copies first to last, so an overlapping copy to a higher address repeats.
void MoveLongword(const void* Src, void* Dst, int Count) {
    if (Src == Dst || Count <= 0) return;
    const auto* s = static_cast<const uint32_t*>(Src);
    auto* d = static_cast<uint32_t*>(Dst);
    // memcpy requires ranges that do not overlap; others take the ordered loop.
    if (d + Count <= s || s + Count <= d) {
        std::memcpy(d, s, size_t(Count) * 4);
        return;
    }
    for (int i = 0; i < Count; ++i)
        d[i] = s[i];
}

void MoveWord(const void* Src, void* Dst, int Count) {
    if (Src == Dst || Count <= 0) return;
    const auto* s = static_cast<const uint16_t*>(Src);
    auto* d = static_cast<uint16_t*>(Dst);
    for (int i = 0; i < Count; ++i)
        d[i] = s[i];
}

// Exchanges the lowest and third bytes and forces alpha to 255: 0x00112233 becomes 0xFF332211.
uint32_t ColorSwap(int32_t WinColor) {
    auto c = static_cast<uint32_t>(WinColor);
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Rounds towards minus infinity. The unsigned shift brings zeros in only above the 32 bits that
// are kept.
TFixed FixedMul(TFixed A, TFixed B) {
    return static_cast<TFixed>(static_cast<uint64_t>(int64_t{A} * B) >> 16);
}

namespace {

TFixed Saturate(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    return v < INT32_MIN ? INT32_MIN : static_cast<TFixed>(v);
}

// Finds the root, rounded down, one binary digit at a time. For 10, bit starts at 4, the remainder
// becomes 6 and then 1, and the root is 3; for 0 the second loop is skipped.
uint64_t ISqrt(uint64_t v) {
    uint64_t root = 0, bit = uint64_t{1} << 62;
    while (bit > v)
        bit >>= 2;
    while (bit != 0) {
        if (v >= root + bit) {
            v -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

} // namespace

// A quotient that does not fit 32 bits, and a division by 0, saturate.
TFixed FixedDiv(TFixed A, TFixed B) {
    if (B == 0) return A == 0 ? 0 : (A > 0 ? INT32_MAX : INT32_MIN);
    return Saturate(int64_t{A} * 65536 / B);
}

TFixed OneOver(TFixed Value) {
    if (Value == 0) return INT32_MAX;
    return Saturate((int64_t{1} << 32) / Value);
}

// The root is taken before scaling, so the low 8 bits are 0: 2.0 gives 362 x 256 = 92672, where
// FixedSqrtHP gives 92681.
TFixed FixedSqrtLP(TFixed A) { return static_cast<TFixed>(ISqrt(static_cast<uint32_t>(A)) << 8); }

TFixed FixedSqrtHP(TFixed A) {
    return static_cast<TFixed>(ISqrt(uint64_t{static_cast<uint32_t>(A)} << 16));
}

// W is the weight of A: 65536 gives A and 0 gives B.
TFixed FixedCombine(TFixed W, TFixed A, TFixed B) { return B + FixedMul(A - B, W); }

void SinCos(float Theta, float& Sin, float& Cos) {
    Sin = std::sin(Theta);
    Cos = std::cos(Theta);
}

void SinCos(float Theta, float Radius, float& Sin, float& Cos) {
    Sin = static_cast<float>(std::sin(double{Theta}) * Radius);
    Cos = static_cast<float>(std::cos(double{Theta}) * Radius);
}

float Hypot(float X, float Y) {
    long double x = X, y = Y;
    return static_cast<float>(std::sqrt(x * x + y * y));
}

bool IsPowerOf2(int Value) { return (Value & (Value - 1)) == 0; }

int PrevPowerOf2(int Value) {
    // __builtin_clz is undefined for 0.
    if (Value == 0) return 0;
    return static_cast<int>(1u << (31 - __builtin_clz(static_cast<unsigned>(Value))));
}

int NextPowerOf2(int Value) {
    if (Value <= 1) return 1;
    // Subtracting 1 lets an exact power map to itself: 16 stays 16, while 17 gives 32.
    int high = 31 - __builtin_clz(static_cast<unsigned>(Value - 1));
    return static_cast<int>(2u << high);
}

// Shared bits plus half of the differing bits, so A + B is never formed and cannot overflow. 3 and
// 6 give 2 + 2 = 4.
int Average(int A, int B) { return ((A ^ B) >> 1) + (A & B); }

int Sign(int Value) { return (Value > 0) - (Value < 0); }
