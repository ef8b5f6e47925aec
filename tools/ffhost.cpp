// ffhost: a command-line FreeFrame 1.0 host for trying a plug-in library on a picture.
#include <iostream>
#include <string>
#include <vector>

#include "tools/host_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return ffhost::runFfhost(args, std::cout, std::cerr);
}
