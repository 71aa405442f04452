// What a movie left on disk once its file was finished and closed, as the
// service that wrote it saw it then.
#pragma once

#include <cstdint>

struct FinishedMovie {
    // The file holds frames and is still in a folder: under its name, or
    // wherever that folder was moved.  False when it holds no frame or was
    // removed while it was written.
    bool on_disk = false;
    int64_t bytes = 0;   // its size, headers and indexes included
    int32_t frames = 0;  // frames it holds
};
