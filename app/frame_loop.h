// The frame loop: one frame per display call, and another requested at once.
#pragma once

void on_display();
void on_idle();
