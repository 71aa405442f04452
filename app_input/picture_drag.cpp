#include "app_input/picture_drag.h"

#include <algorithm>

void begin_drag(PictureDrag& drag, int x, int y) {
    drag.active = true;
    drag.last_x = x;
    drag.last_y = y;
}

DragTurn drag_to(PictureDrag& drag, int x, int y) {
    DragTurn turn;
    if (!drag.active) return turn;
    // Window rows grow downwards: a downward drag is a positive turn about
    // X, which takes the front of the model down; a drag to the right a
    // positive turn about Y, which takes it to the right.
    turn.about_x = float(y - drag.last_y) * drag_degrees_per_pixel;
    turn.about_y = float(x - drag.last_x) * drag_degrees_per_pixel;
    drag.last_x = x;
    drag.last_y = y;
    return turn;
}

void end_drag(PictureDrag& drag) { drag.active = false; }

float wheel_translate(float value, float low, float high, int notches) {
    const float moved = value - float(notches) * wheel_step_fraction * (high - low);
    return std::min(high, std::max(low, moved));
}
