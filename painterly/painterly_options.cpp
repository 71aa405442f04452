/*
 * Defines the shared benchmark switches, all off, and a null timings pointer.
 */
#include "painterly/painterly_options.h"

PainterlyOptions painterly_options;
PainterlyTimings* painterly_timings = nullptr;
