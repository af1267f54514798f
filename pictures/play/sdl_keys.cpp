/*
 * Translates SDL scan codes into the game's through a fixed table; a key that isn't listed, such
 * as P or Esc, gives nullopt.
 */
#include "play/sdl_keys.h"

#include <array>
#include <utility>

#include "viewer/held_keys.h"

namespace {
// The count must match the entries: a spare slot would be zero-filled and match
// SDL_SCANCODE_UNKNOWN.
constexpr std::array<std::pair<SDL_Scancode, std::int32_t>, 13> kGameKeys = {{
    {SDL_SCANCODE_UP, scan_code::kUp},
    {SDL_SCANCODE_DOWN, scan_code::kDown},
    {SDL_SCANCODE_LEFT, scan_code::kLeft},
    {SDL_SCANCODE_RIGHT, scan_code::kRight},
    {SDL_SCANCODE_W, scan_code::kW},
    {SDL_SCANCODE_A, scan_code::kA},
    {SDL_SCANCODE_S, scan_code::kS},
    {SDL_SCANCODE_D, scan_code::kD},
    {SDL_SCANCODE_E, scan_code::kE},
    {SDL_SCANCODE_H, scan_code::kH},
    {SDL_SCANCODE_SPACE, scan_code::kSpace},
    {SDL_SCANCODE_BACKSPACE, scan_code::kBackspace},
    {SDL_SCANCODE_F, scan_code::kF},
}};
}  // namespace

std::optional<std::int32_t> gameScanCode(SDL_Scancode key) {
    for (const auto& [sdl, game] : kGameKeys) {
        if (sdl == key) return game;
    }
    return std::nullopt;
}
