/*
 * Turns a held key into a single true per press, with mission.quitKeyHeld carrying the state
 * between calls.
 */
#include "taxi/quit_press.h"

#include "host/natives.h"
#include "taxi/keys.h"
#include "taxi/mission_state.h"

bool quitPressed() {
    if (!IsKeyPressed(kQuitKey)) {
        mission.quitKeyHeld = false;
        return false;
    }
    if (mission.quitKeyHeld) return false;
    mission.quitKeyHeld = true;
    return true;
}
