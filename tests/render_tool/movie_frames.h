// The frames of a movie brushlume-render wrote, as our own reader finds them:
// what two runs that paint the same pictures must share.  (Their files are
// equal too, since brushlume-render indexes its movie after every frame;
// the frames alone leave out what differs in how the run was told to
// write it, such as a range's first frame.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every frame's data bytes (rows of the AVI's layout), frame after frame;
// empty, with a failure recorded, when the file does not parse as a movie.
std::vector<uint8_t> movie_frame_bytes(const std::string& path);
