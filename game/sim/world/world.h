#pragma once
// The simulated host world: the player, peds, vehicles, groups, blips, the
// game clock and calendar, and what the host's commands drew and heard this
// frame. State changes only through the command handlers, the helpers of
// world_helpers.h and steering.h, and beginFrame, which advances the clock
// and steps the world. Deterministic for a seed.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/host_types.h"
#include "host/native_call_context.h"

inline constexpr std::int32_t kDriverSeat = -1;  // SimPed::seat of a driver; passenger seats count from 0
inline constexpr std::int32_t kDefaultPace = 2;  // walking pace of a task given without SetNextTaskPace

struct SimColour {
    std::int32_t r = 255;
    std::int32_t g = 255;
    std::int32_t b = 255;
    std::int32_t a = 255;
};

enum class PedTaskKind { none, turnToFace, follow, enterVehicle };

// A ped's current order. Looking at someone is a secondary task, held apart
// (SimPed::lookingAt), so that it can be stopped on its own.
struct PedTask {
    PedTaskKind kind = PedTaskKind::none;
    PedHandle target = 0;          // the ped to face, or the leader to follow
    float followOffset = 0.0f;     // follow: how far behind the leader to keep
    std::uint32_t untilMs = 0;     // follow: the clock value at which the order lapses
    VehicleHandle vehicle = 0;     // enterVehicle: the vehicle to enter
    std::int32_t seat = 0;         // enterVehicle: the passenger seat to take
};

struct SimPed {
    Vec3 position{};
    float heading = 0.0f;  // degrees, 0 facing +y, counter-clockwise
    ModelId model = 0;
    bool dead = false;
    bool hostileToPlayer = false;
    VehicleHandle vehicle = 0;  // 0 while on foot
    std::int32_t seat = 0;      // kDriverSeat or a passenger seat index, while in a vehicle
    GroupHandle group = 0;
    bool keptByScript = false;  // a script holds it: the population never removes it
    bool keepsTasks = false;
    PedTask task;
    PedHandle lookingAt = 0;
    std::int32_t pace = kDefaultPace;
};

// Someone at the wheel steering along the streets (see steering.h): the
// vehicle follows `route`, keeping near `cruiseSpeed`, slowing for corners
// and coming to a standstill at the route's end.
struct StreetDrive {
    bool engaged = false;
    std::vector<Vec3> route;
    float cruiseSpeed = 0.0f;
};

struct SimVehicle {
    Vec3 position{};
    float heading = 0.0f;  // degrees, 0 facing +y, counter-clockwise
    float speed = 0.0f;    // metres per second along the heading
    ModelId model = 0;
    PedHandle driver = 0;
    std::vector<PedHandle> passengerSeats;  // occupant per passenger seat, 0 when free
    std::int32_t health = 1000;
    float dirt = 0.0f;
    bool wrecked = false;
    bool immobilised = false;
    StreetDrive drive;
};

struct SimGroup {
    PedHandle leader = 0;
    std::vector<PedHandle> members;
    std::int32_t option = 0;
    float range = 0.0f;
};

struct SimBlip {
    PedHandle ped = 0;  // the ped it follows, or 0 for a blip at `position`
    Vec3 position{};
    std::int32_t colour = 0;
    std::int32_t display = 0;
    float scale = 1.0f;
    bool route = false;
};

// ---- what happened during a frame ----

struct DrawnText {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    SimColour colour{};      // the colour in force when the line was drawn
    bool colourSet = false;  // SetTextColour came since the previous line
};

struct DrawnRect {
    float centreX = 0.0f;
    float centreY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    SimColour colour{};
};

struct DrawnMarker {
    Vec3 position{};
    float sizeA = 0.0f;
    float sizeB = 0.0f;
    SimColour colour{};
};

struct CommandCall {
    NativeHash hash = 0;
    std::int32_t argCount = 0;
    std::array<std::uint32_t, kNativeSlotCount> slots{};  // as passed, before the result overwrote slot 0
};

struct SpeechLine {
    std::uint32_t timeMs = 0;
    PedHandle ped = 0;
    std::string context;
};

struct MoneyPayment {
    std::uint32_t timeMs = 0;
    std::int32_t amount = 0;
};

// A person at the keyboard: the driving and walking controls held for the
// coming frame (see hand_controls.h).
struct HandControls {
    bool forward = false;  // accelerate, or walk on
    bool back = false;     // brake, and reverse once standing; or step back
    bool left = false;
    bool right = false;
    float standingOnBrakeSeconds = 0.0f;  // how long the brake has held the vehicle still
};

struct SimWorld {
    // A world with the player on foot at the origin.
    explicit SimWorld(std::uint32_t seed = 1);

    // Clock and calendar. The calendar runs from the start day and hour at
    // one game minute per msPerGameMinute of the clock.
    std::uint32_t clockMs = 0;  // wraps at 2^32
    std::uint32_t lastFrameMs = 0;  // the step of the latest beginFrame
    std::int32_t calendarStartDay = 1;  // 0..6
    std::int32_t calendarStartHour = 8;
    std::uint32_t msPerGameMinute = 1000;

    // The player. The index and the handle are distinct values; player
    // commands take one or the other as the catalogue says.
    PlayerIndex playerIndex = 1;
    std::int32_t playerHandle = 0;
    bool playerActive = true;
    PedHandle playerPed = 0;
    std::int64_t money = 0;
    std::int32_t wantedLevel = 0;
    // Input for the coming frame, set by whoever plays.
    std::set<std::int32_t> keysDown;  // keyboard scan codes
    bool hornPressed = false;
    // Played by hand: the controls move the player's vehicle or the player
    // on foot as each frame steps. Otherwise vehicles go as driven.
    bool playedByHand = false;
    HandControls hand;

    std::map<PedHandle, SimPed> peds;
    std::map<VehicleHandle, SimVehicle> vehicles;
    std::map<GroupHandle, SimGroup> groups;
    std::map<BlipHandle, SimBlip> blips;

    // Ambient pedestrians kept around the player: spawned on the pavements
    // between the two spawn radii; those nobody keeps vanish beyond the
    // despawn radius.
    int ambientPeds = 48;
    float spawnRadiusMin = 40.0f;
    float spawnRadiusMax = 220.0f;
    float despawnRadius = 300.0f;

    // Command state.
    bool randomPedSearchArmed = false;         // AllowRandomPedSearch arms the searches of this frame
    std::optional<std::int32_t> nextTaskPace;  // SetNextTaskPace, taken by the next task order
    std::set<NativeHash> missingHashes;        // commands this host answers with no handler
    // Watchers of the commands asked of this host, in the order asked (the
    // chaos soak bends answers and checks the job here). `commandAnswered`
    // runs right after a handler, with the call as passed and the block as
    // the handler left it, results it may still change; `commandUnanswered`
    // runs for a lookup this host answers with no handler.
    std::function<void(SimWorld&, const CommandCall&, NativeCallContext&)> commandAnswered;
    std::function<void(SimWorld&, NativeHash)> commandUnanswered;
    float textScaleX = 1.0f;
    float textScaleY = 1.0f;
    SimColour textColour;
    bool textColourSet = false;

    // This frame: cleared by beginFrame.
    std::vector<DrawnText> drawnTexts;
    std::vector<DrawnRect> drawnRects;
    std::vector<DrawnMarker> drawnMarkers;
    std::vector<CommandCall> commandCalls;  // kept only while recordCommandCalls is set
    std::uint32_t commandCount = 0;
    bool recordCommandCalls = true;

    // Since the world began.
    std::vector<SpeechLine> speech;
    std::vector<MoneyPayment> payments;

    std::mt19937 random;
    std::uint32_t lastHandle = 0x1000;  // handles count up from here, clear of the player index
};

// The frame the job's tests and the bench step by: about 30 frames a second.
// A run of voruvoz-sim or of the replacement host times its frames by its own
// frame rate (frame_clock.h).
inline constexpr std::uint32_t kSimFrameMs = 33;

// Clears the frame's logs, advances the clock by dtMs (wrapping) and steps
// the world: the hand controls act when the world is played by hand, vehicles move, peds carry out their orders, released passengers
// get out of standing vehicles, the ambient population is kept up.
void beginFrame(SimWorld& world, std::uint32_t dtMs);

// A handle never issued before in this world, never 0 or -1.
std::int32_t issueHandle(SimWorld& world);

SimPed* findPed(SimWorld& world, PedHandle ped);
SimVehicle* findVehicle(SimWorld& world, VehicleHandle vehicle);
SimGroup* findGroup(SimWorld& world, GroupHandle group);
SimBlip* findBlip(SimWorld& world, BlipHandle blip);
// Where the player is: the player ped, or the vehicle it sits in.
Vec3 playerPosition(const SimWorld& world);
// A blip's position: its ped's, or its own coordinates.
std::optional<Vec3> blipPosition(const SimWorld& world, const SimBlip& blip);

// The game calendar derived from the clock.
std::int32_t calendarDayOfWeek(const SimWorld& world);  // 0..6
std::int32_t calendarHour(const SimWorld& world);       // 0..23
std::int32_t calendarMinute(const SimWorld& world);     // 0..59
