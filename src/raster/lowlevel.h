#pragma once
// Small integer, memory and 16.16 fixed-point helpers of the bitmap library.
// Divisions truncate toward zero. The folds answer the range's low end for an
// empty range (Max below Min, or Max 0 for Mirror) instead of dividing by zero,
// and FixedDiv and OneOver saturate instead of trapping.
#include <cstdint>

using TFixed = int32_t;

int Clamp(int Value);
int Clamp(int Value, int Max);
int Clamp(int Value, int Min, int Max);
int Constrain(int Value, int Lo, int Hi);
float Constrain(float Value, float Lo, float Hi);
int SwapConstrain(int Value, int A, int B);
int Wrap(int Value, int Max);
int Wrap(int Value, int Min, int Max);
int Mirror(int Value, int Max);
int Mirror(int Value, int Min, int Max);
void Swap(int& A, int& B);
void TestSwap(int& A, int& B);
bool TestClip(int& A, int& B, int Size);
bool TestClip(int& A, int& B, int Start, int Stop);

using TWrapProc = int (*)(int Value, int Max);
using TWrapProcEx = int (*)(int Value, int Min, int Max);
// Indexed by TWrapMode: clamp, wrap, mirror.
extern const TWrapProc WRAP_PROCS[3];
extern const TWrapProcEx WRAP_PROCS_EX[3];

void FillLongword(void* Dst, int Count, uint32_t Value);
void FillWord(void* Dst, int Count, uint32_t Value);
void MoveLongword(const void* Src, void* Dst, int Count);
void MoveWord(const void* Src, void* Dst, int Count);

inline int32_t SAR_4(int32_t V) { return V >> 4; }
inline int32_t SAR_8(int32_t V) { return V >> 8; }
inline int32_t SAR_9(int32_t V) { return V >> 9; }
inline int32_t SAR_11(int32_t V) { return V >> 11; }
inline int32_t SAR_12(int32_t V) { return V >> 12; }
inline int32_t SAR_13(int32_t V) { return V >> 13; }
inline int32_t SAR_14(int32_t V) { return V >> 14; }
inline int32_t SAR_15(int32_t V) { return V >> 15; }
inline int32_t SAR_16(int32_t V) { return V >> 16; }

uint32_t ColorSwap(int32_t WinColor);

inline int FixedFloor(TFixed A) { return A >> 16; }
inline int FixedCeil(TFixed A) { return static_cast<int>((int64_t{A} + 0xFFFF) >> 16); }
inline int FixedRound(TFixed A) { return static_cast<int>((int64_t{A} + 0x7FFF) >> 16); }
TFixed FixedMul(TFixed A, TFixed B);
TFixed FixedDiv(TFixed A, TFixed B);
TFixed OneOver(TFixed Value);
inline TFixed FixedSqr(TFixed A) { return FixedMul(A, A); }
TFixed FixedSqrtLP(TFixed A);
TFixed FixedSqrtHP(TFixed A);
TFixed FixedCombine(TFixed W, TFixed A, TFixed B);

void SinCos(float Theta, float& Sin, float& Cos);
void SinCos(float Theta, float Radius, float& Sin, float& Cos);
float Hypot(float X, float Y);
// A x B / Divisor rounded, halves away from zero; -1 for a zero divisor or a
// quotient beyond 31 bits. Shared with the platform's fonts, which define it.
int MulDiv(int A, int B, int Divisor);
bool IsPowerOf2(int Value);
int PrevPowerOf2(int Value);
int NextPowerOf2(int Value);
int Average(int A, int B);
int Sign(int Value);
