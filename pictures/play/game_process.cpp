/*
 * Runs the game as a child process joined to the window by two pipes, one for keys and one for
 * frames. startGame must succeed before sendKeys or reads from game.frames; stopGame then closes
 * both pipes and collects the exit status.
 */
#include "play/game_process.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

DescriptorReader::int_type DescriptorReader::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t got = 0;
    // A read cut short by a signal is tried again; end of file and real errors both end the
    // stream.
    do {
        got = read(fd_, buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
}

bool startGame(GameProcess& game, const std::string& program, const std::vector<std::string>& arguments,
               std::string& error) {
    int keys[2];
    int frames[2];
    // Close-on-exec keeps the pipes' original descriptors out of the game; the dup2 copies on
    // stdin and stdout stay open. A leftover write end of its own stdin would keep it from seeing
    // end of file.
    if (pipe2(keys, O_CLOEXEC) != 0 || pipe2(frames, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, keys[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, frames[1], STDOUT_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int failed = posix_spawn(&game.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here too: while the window held a write end of the frames
    // pipe, reading would not end when the game does.
    close(keys[0]);
    close(frames[1]);
    if (failed != 0) {
        close(keys[1]);
        close(frames[0]);
        error = "cannot start " + program + ": " + std::strerror(failed);
        return false;
    }
    // A game that has gone must not take the window with it.
    std::signal(SIGPIPE, SIG_IGN);
    game.keysFd = keys[1];
    game.framesFd = frames[0];
    game.reader = std::make_unique<DescriptorReader>(game.framesFd);
    game.frames = std::make_unique<std::istream>(game.reader.get());
    return true;
}

bool sendKeys(GameProcess& game, std::string_view line) {
    // A pipe may take only part of the line, so the rest is sent in further writes.
    while (!line.empty()) {
        const ssize_t wrote = write(game.keysFd, line.data(), line.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        line.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

int stopGame(GameProcess& game) {
    if (game.pid <= 0) return -1;
    // Both pipes close before the wait, or a game still reading keys or stuck writing a frame
    // could keep waitpid blocked.
    close(game.keysFd);
    close(game.framesFd);
    int status = 0;
    while (waitpid(game.pid, &status, 0) < 0 && errno == EINTR) {
    }
    game.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
