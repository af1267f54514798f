#pragma once
// A game time as the day's timeline, pictures and videos show it: minutes,
// seconds and the tenth, "3:07.4".
#include <cstdio>
#include <string>

inline std::string clockText(double ms) {
    const auto tenths = static_cast<long long>(ms / 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}
