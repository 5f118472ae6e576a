#pragma once
// Whether the row copies, the Adler-32 and the opaque drawing use the
// processor's byte shuffle (SSSE3): only where the processor has it and it is
// allowed. Without it they take plain code that gives the same bytes.
bool PngUseShuffle();
// Whether the Adler-32 sums 32 bytes a step (AVX2), likewise.
bool PngUseWideVectors();
// Whether the inflater's fast loop uses BMI2's shifts and masks, and the
// checksum the carry-less multiplication (PCLMULQDQ, and its 256-bit form
// where the processor has it with AVX2), likewise.
bool PngUseBitInstructions();
bool PngUseCarrylessMultiply();
bool PngUseWideCarrylessMultiply();

// Allows or forbids all of these while it lives, then restores the former
// choice: tests check the plain code on processors that have them.
class TPngShuffleSwitch {
public:
    explicit TPngShuffleSwitch(bool allowed);
    ~TPngShuffleSwitch();
    TPngShuffleSwitch(const TPngShuffleSwitch&) = delete;
    TPngShuffleSwitch& operator=(const TPngShuffleSwitch&) = delete;

private:
    bool FFormer;
};

// Allows or forbids the 256-bit instructions alone (AVX2 and VPCLMULQDQ)
// while it lives, likewise: tests check the 128-bit checksums, which a
// processor without them takes, on processors that have them.
class TPngWideSwitch {
public:
    explicit TPngWideSwitch(bool allowed);
    ~TPngWideSwitch();
    TPngWideSwitch(const TPngWideSwitch&) = delete;
    TPngWideSwitch& operator=(const TPngWideSwitch&) = delete;

private:
    bool FFormer;
};
