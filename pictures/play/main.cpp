// voruvoz-play: the taxi job played by hand in a window. The game (the
// simulated city and the job, a 32-bit program, run under emulation where
// the kernel runs no 32-bit program)
// runs as a child process, `voruvoz-sim play`; this 64-bit window sends it
// the keys held for each frame, sixty times a second, and draws each frame
// it sends back with the renderer's screen (street view, map, HUD).
//
//   voruvoz-play [--seed N] [--chaos] [--trace FILE] [--bench SECONDS] [--game PROGRAM]
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "play/bench_keys.h"
#include "play/frame_clock.h"
#include "play/game_process.h"
#include "play/key_state.h"
#include "play/play_figures.h"
#include "play/play_options.h"
#include "play/play_window.h"
#include "play/sdl_keys.h"
#include "render/city_scene.h"
#include "trace/draw_trace.h"
#include "viewer/held_keys.h"

namespace {

constexpr std::uint32_t kPausedWaitMs = 100;

// voruvoz-sim in the folder this program was started from.
std::string gameBesideThisProgram() {
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return "voruvoz-sim";
    std::string self(path.data(), static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/') + 1) + "voruvoz-sim";
}

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

struct Play {
    GameProcess game;
    TraceStream stream;
    std::optional<CityScene> city;
    KeyState keys;
    FrameClock clock;
    bool paused = false;
    bool closing = false;
    bool measuring = false;  // a bench run: the figures are kept
    PlayFigures figures;
};

void handleEvent(Play& play, const SDL_Event& event) {
    if (event.type == SDL_QUIT) play.closing = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(play.keys);
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    const SDL_Scancode key = event.key.keysym.scancode;
    if (event.type == SDL_KEYDOWN && key == SDL_SCANCODE_ESCAPE) play.closing = true;
    if (event.type == SDL_KEYDOWN && key == SDL_SCANCODE_P && event.key.repeat == 0) {
        play.paused = !play.paused;
        releaseAll(play.keys);
        takeFrameKeys(play.keys);  // what was tapped before the pause is forgotten
        startClock(play.clock, secondsNow());
        return;
    }
    const auto code = gameScanCode(key);
    if (!code || play.paused) return;
    if (event.type == SDL_KEYUP) {
        releaseKey(play.keys, *code);
    } else if (event.key.repeat == 0) {
        pressKey(play.keys, *code);
        if (play.measuring) notePress(play.figures, *code, event.key.timestamp);
    }
}

// Plays one frame: the keys go out, the frame comes back. False when the
// game has ended or sent something that is not a frame.
bool playFrame(Play& play) {
    const std::vector<std::int32_t> keys = takeFrameKeys(play.keys);
    const double sent = secondsNow();
    if (!sendKeys(play.game, heldKeysLine(keys)) || !readNextPlayedFrame(play.stream)) return false;
    if (play.measuring) play.figures.roundTrips.push_back(secondsNow() - sent);
    noteFramePlayed(play.figures, keys);
    if (!play.city) play.city = prepareCity(play.stream.trace.map);
    return true;
}

// Starts the game and opens the window; the first frame brings the city's
// map, which is made ready and drawn (loading the fonts) before the clock
// starts. Returns the exit status so far: 0 to play on.
int startPlay(Play& play, Window& window, const Options& options) {
    std::vector<std::string> arguments = {"play", "--seed", std::to_string(options.seed)};
    if (options.chaos) arguments.push_back("--chaos");
    if (!options.tracePath.empty()) arguments.insert(arguments.end(), {"--trace", options.tracePath});
    std::string error;
    const std::string program = options.game.empty() ? gameBesideThisProgram() : options.game;
    if (!startGame(play.game, program, arguments, error)) {
        std::fprintf(stderr, "voruvoz-play: %s\n", error.c_str());
        return 1;
    }
    play.stream.in = play.game.frames.get();
    play.stream.keepEveryPlayed = false;
    const std::string title = "voruvoz-play: the taxi job, seed " + std::to_string(options.seed) +
                              (options.chaos ? ", with chaos" : "");
    if (!openWindow(window, title)) {
        std::fprintf(stderr, "voruvoz-play: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    if (!readTraceHead(play.stream) || !playFrame(play)) {
        std::fprintf(stderr, "voruvoz-play: the game did not start%s%s\n", play.stream.error.empty() ? "" : ": ",
                     play.stream.error.c_str());
        return 1;
    }
    if (drawFrame(window, *play.city, play.stream.trace.played.back(), false)) show(window);
    return 0;
}

// Paused: the last frame with the pause notice, drawn once and again when
// uncovered; events are waited for, not polled.
void waitWhilePaused(Play& play, Window& window, bool& shownPaused) {
    if (!shownPaused && !play.stream.trace.played.empty() && play.city) {
        if (drawFrame(window, *play.city, play.stream.trace.played.back(), true)) show(window);
    }
    shownPaused = true;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kPausedWaitMs) == 0) return;
    handleEvent(play, event);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) shownPaused = false;
}

// Draws the frame just played, unless the window is behind and skips it.
void drawPlayedFrame(Play& play, Window& window) {
    if (!drawThisFrame(play.clock, secondsNow())) return;
    const double drawStarted = secondsNow();
    if (!drawFrame(window, *play.city, play.stream.trace.played.back(), false)) return;
    const double drawn = secondsNow();
    show(window);
    if (play.measuring) {
        const double shownAt = secondsNow();
        play.figures.drawing.push_back(drawn - drawStarted);
        play.figures.showing.push_back(shownAt - drawn);
        noteFrameShown(play.figures, shownAt, SDL_GetTicks64());
    }
}

// Plays frames on the clock until the window closes, the bench's time is up
// or the game stops (status 1).
int playUntilClosed(Play& play, Window& window, double benchSeconds) {
    const double started = secondsNow();
    startClock(play.clock, started);
    bool shownPaused = false;
    while (!play.closing) {
        if (benchSeconds > 0.0 && secondsNow() - started >= benchSeconds) break;
        if (play.paused) {
            waitWhilePaused(play, window, shownPaused);
            continue;
        }
        shownPaused = false;
        if (const double wait = secondsUntilDue(play.clock, secondsNow()); wait > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) handleEvent(play, event);
        if (play.closing || play.paused) continue;
        if (!playFrame(play)) {
            std::fprintf(stderr, "voruvoz-play: the game stopped%s%s\n", play.stream.error.empty() ? "" : ": ",
                         play.stream.error.c_str());
            return 1;
        }
        framePlayed(play.clock, secondsNow());
        drawPlayedFrame(play, window);
    }
    return 0;
}

int run(const Options& options) {
    Play play;
    Window window;
    int status = startPlay(play, window, options);
    const bool opened = window.window != nullptr;
    BenchKeys bench;
    const bool benching = options.benchSeconds > 0.0;
    play.measuring = benching;
    if (status == 0 && benching) startBenchKeys(bench, options.benchSeconds);
    const double started = secondsNow();
    if (status == 0) status = playUntilClosed(play, window, options.benchSeconds);
    stopBenchKeys(bench);
    play.figures.seconds = secondsNow() - started;
    const int gameStatus = stopGame(play.game);
    closeWindow(window);
    if (!opened) return 1;
    if (status == 0 && gameStatus != 0) {
        std::fprintf(stderr, "voruvoz-play: the game ended with status %d\n", gameStatus);
        status = 1;
    }
    if (benching) printFigures(stdout, play.figures);
    const std::uint32_t gameMs = play.stream.trace.played.empty() ? 0 : play.stream.trace.played.back().elapsedMs;
    std::printf("voruvoz-play: %llu frames played, %u:%02u of game time\n",
                static_cast<unsigned long long>(play.figures.framesPlayed), gameMs / 60000, gameMs / 1000 % 60);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage(stdout);
            return 0;
        }
    }
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;
    // Without an X server or a Wayland compositor SDL falls back on drivers
    // that show nothing, unless one is asked for by name.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("SDL_VIDEODRIVER") == nullptr) {
        std::fprintf(stderr, "voruvoz-play: there is no display to open the window on (DISPLAY is not set).\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "voruvoz-play: there is no display to open the window on (%s).\n", SDL_GetError());
        return 2;
    }
    const int status = run(options);
    SDL_Quit();
    return status;
}
