#include "app/startup.h"

// Console lines are shown as each is written, also when standard output is a
// pipe or a file: base/report.h flushes every line.
int main(int argc, char** argv) { start_up(argc, argv); }
