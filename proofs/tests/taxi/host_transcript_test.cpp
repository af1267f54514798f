// What the host sees of the job over a whole fare with a companion and a
// quit, frame by frame: every command it is asked, in order, with every
// argument as the host's handler reads it. Held against the transcript
// recorded beside this file (host_transcript.txt), so that work on the
// job's insides (how it formats, keeps or lays out its panels) cannot change
// what the game is told, and a change that does shows as a diff of that
// file.
//
// The transcript's fold is exact (floats by their bits, texts by their
// bytes); its lines are for reading. When the fold differs, the test names
// the first command that differs, recorded and now, and writes the
// transcript it saw to host_transcript.txt in the folder it runs in: when
// the change is meant, that file replaces the recorded one.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "sim/commands/command_shapes.h"
#include "sim/play/autopilot.h"
#include "sim/play/job_facts.h"
#include "sim/session/job_session.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world.h"
#include "sim/world/world_helpers.h"
#include "taxi/tick.h"

namespace {

constexpr std::uint32_t kSeed = 22;  // a short fare with a companion
// Boarding draws the seats from the platform's random device, but a taxi of
// two passenger seats leaves it one order: the one behind the driver, then
// the one beside him.
constexpr std::int32_t kPassengerSeats = 2;
constexpr int kMostFrames = 60000;
constexpr int kMostQuitFrames = 8;
constexpr const char* kRecordedPath = VORUVOZ_SOURCE_DIR "/proofs/tests/taxi/host_transcript.txt";
constexpr const char* kSeenName = "host_transcript.txt";

// FNV-1a, 64 bits.
struct Fold {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001b3ull;
    }
    template <class T>
    void add(T v) {
        bytes(&v, sizeof v);
    }
    void add(std::string_view s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
};

// What the host saw: the fold, and each frame's commands written as lines.
struct Transcript {
    std::uint64_t fold = 0;
    std::vector<std::vector<std::string>> frames;
};

// A text as a quoted line: printable ASCII as it is, anything else escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte > 0x7E) {
            out += fmt::format("\\x{:02x}", byte);
        } else {
            out += c;
        }
    }
    return out + '"';
}

// One command as its handler reads it, taken down while its texts are still
// there. Slots hold ints and handles as their value, floats as their bits
// and texts as their address; an output is an address of the job's that the
// host writes, different in every build, so only its place is kept ("&").
std::string takeDown(Fold& fold, const CommandCall& call) {
    const CommandShape* shape = shapeOf(call.hash);
    if (shape == nullptr || std::strlen(shape->slots) != static_cast<std::size_t>(call.argCount)) {
        ADD_FAILURE() << fmt::format("a command outside the catalogue, or with other slots: {:#010x}, {} slots",
                                     call.hash, call.argCount);
        return fmt::format("{:#010x}", call.hash);
    }
    fold.add(call.hash);
    fold.add(call.argCount);
    std::string line = fmt::format("{}(", shape->name);
    for (int i = 0; i < call.argCount; ++i) {
        const std::uint32_t slot = call.slots[i];
        if (i > 0) line += ", ";
        switch (shape->slots[i]) {
        case 'f':
            fold.add(slot);
            line += fmt::format("{}", std::bit_cast<float>(slot));
            break;
        case 't': {
            const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
            fold.add(text != nullptr);
            if (text == nullptr) {
                line += "null";
                break;
            }
            fold.add(std::string_view(text));
            line += quoted(text);
            break;
        }
        case 'i':
        case 'B':
        case 'p':
        case 'v':
        case 'g':
        case 'b':
            fold.add(slot);
            line += fmt::format("{}", static_cast<std::int32_t>(slot));
            break;
        default:
            fold.add('&');
            line += '&';
        }
    }
    return line + ')';
}

// [SECTION] The transcript as a file
//
// A frame is written in full when it has another number of commands than
// the frame before; otherwise only its commands that differ, each after its
// place in the frame ("#3 ..."); a frame like the one before is not written.

void write(std::ostream& out, const Transcript& transcript) {
    out << "# What the host is asked over a fare and a quit (tests/taxi/host_transcript_test.cpp says how it\n"
           "# is played): every command of every frame with its arguments, \"&\" an output the host writes.\n"
           "# A frame is listed in full when it has another number of commands than the frame before;\n"
           "# otherwise only its commands that differ, each after its place (#n); an unlisted frame asks\n"
           "# what the frame before asked. The fold is over the arguments' bits and bytes.\n";
    out << fmt::format("fold {:#018x}\nframes {}\n", transcript.fold, transcript.frames.size());
    const std::vector<std::string> none;
    for (std::size_t f = 0; f < transcript.frames.size(); ++f) {
        const std::vector<std::string>& before = f == 0 ? none : transcript.frames[f - 1];
        const std::vector<std::string>& now = transcript.frames[f];
        if (now.size() != before.size() || f == 0) {
            out << fmt::format("frame {}: {} commands\n", f, now.size());
            for (const std::string& line : now) out << "  " << line << '\n';
            continue;
        }
        bool listed = false;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] == before[i]) continue;
            if (!listed) out << fmt::format("frame {}\n", f);
            listed = true;
            out << fmt::format("  #{} {}\n", i, now[i]);
        }
    }
}

// The recorded transcript; empty frames and a fold of 0 when the file is
// not there or not one.
Transcript read(std::istream& in) {
    Transcript transcript;
    std::size_t frameCount = 0;
    std::size_t at = 0;  // the frame the lines below belong to
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("fold ", 0) == 0) {
            transcript.fold = std::stoull(line.substr(5), nullptr, 16);
        } else if (line.rfind("frames ", 0) == 0) {
            frameCount = std::stoul(line.substr(7));
        } else if (line.rfind("frame ", 0) == 0) {
            at = std::stoul(line.substr(6));
            // Unlisted frames ask what the frame before asked.
            while (transcript.frames.size() <= at) {
                transcript.frames.push_back(transcript.frames.empty() ? std::vector<std::string>{}
                                                                      : transcript.frames.back());
            }
            if (line.find(':') != std::string::npos) transcript.frames[at].clear();
        } else if (line.rfind("  #", 0) == 0 && !transcript.frames.empty()) {
            std::size_t end = 0;
            const std::size_t place = std::stoul(line.substr(3), &end);
            std::vector<std::string>& frame = transcript.frames[at];
            if (place < frame.size()) frame[place] = line.substr(3 + end + 1);
        } else if (line.rfind("  ", 0) == 0 && !transcript.frames.empty()) {
            transcript.frames[at].push_back(line.substr(2));
        }
    }
    while (!transcript.frames.empty() && transcript.frames.size() < frameCount) {
        transcript.frames.push_back(transcript.frames.back());
    }
    return transcript;
}

// The first command that differs, with the recorded one and the one now.
std::string firstDifference(const Transcript& recorded, const Transcript& seen) {
    const std::size_t frames = std::max(recorded.frames.size(), seen.frames.size());
    const std::vector<std::string> none;
    for (std::size_t f = 0; f < frames; ++f) {
        const auto& was = f < recorded.frames.size() ? recorded.frames[f] : none;
        const auto& now = f < seen.frames.size() ? seen.frames[f] : none;
        const std::size_t commands = std::max(was.size(), now.size());
        for (std::size_t i = 0; i < commands; ++i) {
            const std::string wasLine = i < was.size() ? was[i] : "(no command)";
            const std::string nowLine = i < now.size() ? now[i] : "(no command)";
            if (wasLine != nowLine) {
                return fmt::format("frame {}, command {}:\n  recorded: {}\n  now:      {}", f, i, wasLine, nowLine);
            }
        }
    }
    return "every line is as recorded: a difference the lines do not show (a float's bits or a text's bytes)";
}

// [SECTION] The fare

TEST(HostTranscript, AFareAndAQuitAskTheHostWhatTheyAlwaysHave) {
    SimWorld world(kSeed);
    const Vec3 start{0.0f, 20.0f, city::surfaceHeight(0.0f, 20.0f)};
    putPlayerInVehicle(world, spawnVehicle(world, start, 0.0f, sim_models::kTaxis[0], kPassengerSeats));
    startJobSession(world, {kSeed, kSeed + 1});
    Fold fold;
    Transcript seen;
    std::vector<std::string> frame;
    world.commandAnswered = [&](SimWorld&, const CommandCall& asPassed, NativeCallContext&) {
        frame.push_back(takeDown(fold, asPassed));
    };
    const auto endFrame = [&] {
        fold.add(world.commandCount);  // with the commands no handler answered
        seen.frames.push_back(std::move(frame));
        frame.clear();
    };

    Autopilot pilot;
    bool searchingAgain = false;
    for (int frames = 0; frames < kMostFrames && !searchingAgain; ++frames) {
        beginFrame(world, kSimFrameMs);
        onFrame();
        endFrame();
        searchingAgain = !world.payments.empty() && world.drawnTexts.size() == 3 &&
                         world.drawnTexts[1].text == screen::kSearchHint;
        playAutopilot(pilot, world);
    }
    // Then the driver quits: a tap of Backspace, let go, and again while the
    // job is on screen (the search may have found a passenger meanwhile, whom
    // a tap gives up), then a frame with the job idle.
    bool idle = false;
    for (int frames = 0; frames < kMostQuitFrames && !idle; ++frames) {
        world.keysDown.clear();
        if (frames % 2 == 0) world.keysDown = {keys::kQuit};
        beginFrame(world, kSimFrameMs);
        onFrame();
        endFrame();
        idle = world.drawnTexts.empty();
    }
    world.keysDown.clear();
    beginFrame(world, kSimFrameMs);
    onFrame();
    endFrame();
    endJobSession();
    seen.fold = fold.value;

    ASSERT_TRUE(searchingAgain) << "no fare was paid in " << kMostFrames << " frames";
    EXPECT_TRUE(idle) << "the job did not quit";
    EXPECT_EQ(world.drawnTexts.size(), 0u) << "the job has quit: nothing drawn";
    ASSERT_TRUE(std::any_of(seen.frames.begin(), seen.frames.end(), [](const std::vector<std::string>& f) {
        return std::any_of(f.begin(), f.end(), [](const std::string& l) { return l.rfind("TaskFollowPed", 0) == 0; });
    })) << "the fare has no companion: choose another seed";

    std::ifstream file(kRecordedPath);
    const Transcript recorded = read(file);
    if (recorded.fold == seen.fold) return;
    std::ofstream out(kSeenName);
    write(out, seen);
    ADD_FAILURE() << fmt::format(
        "the host was asked something else: fold {:#018x}, recorded {:#018x} ({}, {} frames now, {} recorded)\n"
        "{}\nThe transcript seen is {}; when the change is meant, it replaces {}.",
        seen.fold, recorded.fold, kRecordedPath, seen.frames.size(), recorded.frames.size(),
        firstDifference(recorded, seen), std::filesystem::absolute(kSeenName).string(), kRecordedPath);
}

// The file's form: what is written reads back as it was.
TEST(HostTranscript, TheRecordedFormReadsBackWhatWasWritten) {
    const Transcript transcript{0x1234, {{"A(1)", "B(2.5)"}, {"A(1)", "B(2.5)"}, {"A(1)", "B(3)"}, {"C()"}, {}, {"D(&)"}}};
    std::stringstream file;
    write(file, transcript);
    const Transcript back = read(file);
    EXPECT_EQ(back.fold, transcript.fold);
    EXPECT_EQ(back.frames, transcript.frames);
    EXPECT_EQ(firstDifference(back, transcript).rfind("every line", 0), 0u);
    Transcript changed = transcript;
    changed.frames[2][1] = "B(3.5)";
    EXPECT_EQ(firstDifference(transcript, changed), "frame 2, command 1:\n  recorded: B(3)\n  now:      B(3.5)");
}

}  // namespace
