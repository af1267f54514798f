// Screen drawing: every text line, box and marker goes into the frame's
// draw trace. The text scale and colour stay in force until set again.
#include <cstring>

#include "sim/commands/command_slots.h"
#include "sim/commands/commands.h"

namespace sim_commands {
namespace {

constexpr const char* kPlainTextKind = "STRING";

SimColour colourArgs(const NativeCallContext& ctx, int first) {
    return {argInt(ctx, first), argInt(ctx, first + 1), argInt(ctx, first + 2), argInt(ctx, first + 3)};
}

}  // namespace

void DrawRect(SimWorld& world, NativeCallContext& ctx) {
    world.drawnRects.push_back(
        {argFloat(ctx, 0), argFloat(ctx, 1), argFloat(ctx, 2), argFloat(ctx, 3), colourArgs(ctx, 4)});
}

void SetTextScale(SimWorld& world, NativeCallContext& ctx) {
    world.textScaleX = argFloat(ctx, 0);
    world.textScaleY = argFloat(ctx, 1);
}

void SetTextColour(SimWorld& world, NativeCallContext& ctx) {
    world.textColour = colourArgs(ctx, 0);
    world.textColourSet = true;
}

// Draws the fourth slot's text when the third names the plain text kind;
// this world has no table of text keys for any other kind.
void DisplayText(SimWorld& world, NativeCallContext& ctx) {
    const char* kind = argPointer<const char>(ctx, 2);
    const char* text = argPointer<const char>(ctx, 3);
    if (kind == nullptr || text == nullptr || std::strcmp(kind, kPlainTextKind) != 0) return;
    world.drawnTexts.push_back({text, argFloat(ctx, 0), argFloat(ctx, 1), world.textScaleX, world.textScaleY,
                                world.textColour, world.textColourSet});
    world.textColourSet = false;
}

void DrawColouredMarker(SimWorld& world, NativeCallContext& ctx) {
    world.drawnMarkers.push_back({{argFloat(ctx, 0), argFloat(ctx, 1), argFloat(ctx, 2)},
                                  argFloat(ctx, 3),
                                  argFloat(ctx, 4),
                                  colourArgs(ctx, 5)});
}

}  // namespace sim_commands
