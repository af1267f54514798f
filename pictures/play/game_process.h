#pragma once
// The game side of the play window: `voruvoz-sim play`, a 32-bit program
// (under emulation here), run as a child process. The window writes the keys
// held for each frame to its stdin and reads that frame back from its
// stdout, as a stream of the draw trace.
#include <sys/types.h>

#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// Reads a file descriptor through a buffer of its own, so that the trace
// reader can take a pipe as an istream.
class DescriptorReader : public std::streambuf {
public:
    explicit DescriptorReader(int fd) : fd_(fd) {}

protected:
    int_type underflow() override;

private:
    int fd_;
    char buffer_[1 << 16];
};

struct GameProcess {
    pid_t pid = -1;
    int keysFd = -1;    // the game's stdin
    int framesFd = -1;  // the game's stdout
    std::unique_ptr<DescriptorReader> reader;
    std::unique_ptr<std::istream> frames;
};

// Starts `program` with `arguments`. False, with `error`, when it cannot.
bool startGame(GameProcess& game, const std::string& program, const std::vector<std::string>& arguments,
               std::string& error);
// Sends one frame's line of keys; false once the game is gone.
bool sendKeys(GameProcess& game, std::string_view line);
// Closes its stdin, so that it ends, and waits for it. Its exit status, or
// -1 when it did not exit normally.
int stopGame(GameProcess& game);
