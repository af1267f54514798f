#pragma once
// Frames piped straight into Debian's ffmpeg, which encodes them: no image
// files in between.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

struct VideoPipe {
    pid_t pid = -1;
    int fd = -1;  // ffmpeg's standard input
};

// Starts `ffmpeg` (found on the PATH) with the arguments after its name. An
// error text, or empty.
std::string openVideoPipe(const std::vector<std::string>& arguments, VideoPipe& pipe);

// False when ffmpeg has stopped reading (it failed; closing tells why).
bool writeVideoBytes(VideoPipe& pipe, const unsigned char* data, std::size_t size);

// Ends the input, waits for ffmpeg to finish. An error text, or empty.
std::string closeVideoPipe(VideoPipe& pipe);
