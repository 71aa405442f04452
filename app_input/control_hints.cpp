/*
 * Builds a spinner's hover text from its record alone: has_limits and the kind choose the first
 * line, with whole numbers for an integer spinner and three decimals otherwise, and the Shift line
 * always follows.
 */
#include "app_input/control_hints.h"

#include <cstdio>

#include "app_state/panel.h"

std::string spinner_hint_text(const Control& spinner) {
    char limits[96];
    if (!spinner.has_limits)
        std::snprintf(limits, sizeof limits, "No limits");
    else if (spinner.kind == ControlKind::int_spinner)
        std::snprintf(limits, sizeof limits, "Limits: %d to %d", static_cast<int>(spinner.limit_low),
                      static_cast<int>(spinner.limit_high));
    else
        std::snprintf(limits, sizeof limits, "Limits: %.3f to %.3f", spinner.limit_low, spinner.limit_high);
    return std::string(limits) + "\nDrag with Shift held: 10x faster";
}
