#pragma once
// The window's keys as the game knows them: the keys the game reads, by
// their scan codes. Keys the game has no use for are not passed on.
#include <SDL.h>

#include <cstdint>
#include <optional>

std::optional<std::int32_t> gameScanCode(SDL_Scancode key);
