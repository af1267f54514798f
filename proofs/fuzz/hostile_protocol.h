#pragma once
// How the hostile host (hostile_host.cpp) reads its input, shared with the
// recorder that writes a played day as such an input
// (record_hostile_day.cpp). The input starts with the clock (32 bits), the
// answers to the commands of the job's fresh record, the two engines' seeds
// (32 bits each) and the answers of the game start; then, each frame, the
// clock's step (a mode and its value), the game-start roll, and every
// command's answers in call order: each output slot in order (a mode, then
// the value), then the result. Every integer is read as FuzzedDataProvider
// reads it.
#include <cstdint>
#include <string>

// Floats: NaN, +inf, -inf, the smallest denormal, +-3e38, raw bits, or a
// plausible reading.
inline constexpr int kFloatModes = 8;
inline constexpr int kFloatRawBits = 5;
// Ints: a small count or index, a taxi model of the job's, or any.
inline constexpr int kIntModes = 3;
inline constexpr int kIntRaw = 2;
// Handles: a new one, one given before, 0, -1, or any.
inline constexpr int kHandleModes = 5;
inline constexpr int kHandleRaw = 4;
// The clock: +16 ms, forward up to kLongestStepMs, back up to an hour,
// just before the wrap, still, or anywhere.
inline constexpr int kClockModes = 6;
inline constexpr int kClockForward = 1;
inline constexpr std::uint32_t kLongestStepMs = 120000;
// A game start before the frame when the roll of 0 to kGameStartRoll is 0.
inline constexpr int kGameStartRoll = 63;

// Texts the host may answer with; they live as long as the process.
inline const std::string kLongText(4000, 'A');
inline const char* const kHostTexts[] = {nullptr, "", "Southgate", kLongText.c_str(),
                                         "\xff\xfe\xc0\x80 bad \xed\xa0\x80"};
inline constexpr int kHostTextCount = 5;
inline constexpr int kPlaceText = 2;
