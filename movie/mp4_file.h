// H.264 video in an MP4 file, written through FFmpeg's libraries (libavcodec
// with libx264, libavformat, libswscale), for MovieWriter: a movie a few
// hundred times smaller than uncompressed AVI and visually lossless for these
// pictures (CRF 18, 4:2:0 for players, BT.601 limited range; an odd width or
// height is padded to even by repeating the last column or row).  The file is
// fragmented, one fragment per frame flushed to the file as it is written and
// no encoder delay, so that a killed process leaves a playable movie of every
// frame written; like the AVI it replaces an existing file only once its
// first frame is in.  After a write error the partial fragment is cut off.
// A library of its own: the AVI layer does not link FFmpeg.
#pragma once

#include "movie/movie_encoder.h"

const MovieEncoder* mp4_encoder();

// True when `file_name` ends in ".mp4" (in any case): the recording control
// writes such a movie through mp4_encoder().
bool names_an_mp4_movie(const char* file_name);
