/*
 * Runs ffmpeg as a child process and feeds it bytes through a pipe on its standard input.
 * openVideoPipe stores the child's pid and the pipe's write end in the VideoPipe, writeVideoBytes
 * pushes data into that end, and closeVideoPipe shuts it and turns the child's exit status into a
 * text.
 */
#include "render/video_pipe.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

std::string openVideoPipe(const std::vector<std::string>& arguments, VideoPipe& pipe) {
    int ends[2];
    if (::pipe(ends) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
    // A failed ffmpeg closes its end; writing then fails instead of killing us.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> words = {"ffmpeg"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    // The child must not keep a copy of the write end: while one is open in it, its own input
    // would never end.
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    const int spawned = posix_spawnp(&pipe.pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (spawned != 0) {
        ::close(ends[1]);
        pipe = {};
        return std::string("cannot start ffmpeg: ") + std::strerror(spawned) +
               " (is it installed? tools/setup.sh installs it)";
    }
    pipe.fd = ends[1];
    return {};
}

bool writeVideoBytes(VideoPipe& pipe, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        // A pipe may take fewer bytes than offered, so the loop advances by what was taken until
        // nothing is left.
        const ssize_t wrote = ::write(pipe.fd, data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string closeVideoPipe(VideoPipe& pipe) {
    // Closing comes before waiting: ffmpeg finishes when its input ends, so waiting first could
    // block both sides forever.
    if (pipe.fd >= 0) ::close(pipe.fd);
    pipe.fd = -1;
    if (pipe.pid < 0) return "ffmpeg was not running";
    int status = 0;
    while (::waitpid(pipe.pid, &status, 0) < 0) {
        if (errno != EINTR) return std::string("cannot wait for ffmpeg: ") + std::strerror(errno);
    }
    pipe.pid = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFEXITED(status)) return "ffmpeg failed with exit status " + std::to_string(WEXITSTATUS(status));
    return "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
}
