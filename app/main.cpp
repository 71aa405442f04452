#include <cstdio>

#include "app/startup.h"

int main(int argc, char** argv) {
    // Console lines are the program's only report; show each as it is
    // written, also when standard output is a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    start_up(argc, argv);
}
