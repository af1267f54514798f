#pragma once
// The keyboard between a window and the game it shows, played a frame at a
// time: for each frame the window sends one line with the keys held, as the
// game's keyboard scan codes in decimal separated by spaces (an empty line
// when none is held), and the game answers with that frame, a played frame
// of the draw trace. Standard library only, so that both sides can build it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The game's keyboard scan codes of the keys a player uses.
namespace scan_code {
inline constexpr std::int32_t kBackspace = 14;
inline constexpr std::int32_t kW = 17;
inline constexpr std::int32_t kE = 18;
inline constexpr std::int32_t kA = 30;
inline constexpr std::int32_t kS = 31;
inline constexpr std::int32_t kD = 32;
inline constexpr std::int32_t kF = 33;
inline constexpr std::int32_t kH = 35;
inline constexpr std::int32_t kSpace = 57;
inline constexpr std::int32_t kUp = 200;
inline constexpr std::int32_t kLeft = 203;
inline constexpr std::int32_t kRight = 205;
inline constexpr std::int32_t kDown = 208;
}  // namespace scan_code

// Scan codes run from 1 to this.
inline constexpr std::int32_t kLargestScanCode = 255;

// The line for a frame, with its line feed.
std::string heldKeysLine(const std::vector<std::int32_t>& keys);

// The keys of a line (without its line end), in the order given. False, with
// `error` saying what is wrong, for anything but scan codes from 1 to
// kLargestScanCode separated by single spaces.
bool readHeldKeys(std::string_view line, std::vector<std::int32_t>& keys, std::string& error);
