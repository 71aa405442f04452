// The frames of a movie brushlume-render wrote, as our own reader finds them:
// what two runs that paint the same pictures must share.  The files
// themselves need not be equal, since the writer makes its movie playable
// once a second of wall time, and where that falls depends on how fast the
// frames come.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every frame's data bytes (rows of the AVI's layout), frame after frame;
// empty, with a failure recorded, when the file does not parse as a movie.
std::vector<uint8_t> movie_frame_bytes(const std::string& path);
