#include "taxi/speech.h"

#include "host/natives.h"

// Host speech-context names, passed exactly as written. Each is a literal, so
// every entry is NUL-terminated where the host reads it.
const std::array<std::string_view, 27> speechContexts{
    "CRASH_CAR",          "CRASH_GENERIC",        "MOBILE_CHAT",         "MOBILE_OUTRO",
    "MOBILE_UH_HUHABUSE_DRIVER", "BLOCKED_GENERIC", "BLOCKED_PED",       "BLOCKED_VEHICLE",
    "BUMP",               "GAME_PLAYING_WELL",    "GAME_WON",            "GANG_WATCH_THIS_GUY",
    "GENERIC_HI",         "GENERIC_YES",          "JACKING_GENERIC_BACK", "JEERING",
    "MOVE_IN",            "ORDER_DRIVE_THROUGH",  "PLAYER_OVER_THERE",   "PLAYER_UP_THERE",
    "POOL_FLUKE_SHOT",    "POOL_MISS_EASY_SHOT",  "POOL_POT_DIFFICULT_SHOT", "SAVED",
    "SHIT",               "SHOCKED",              "TWO_WAY_PHONE_CHAT",
};

void sayLine(PedHandle ped, const char* context) { SayPedSpeech(ped, context); }
