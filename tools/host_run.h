// ffhost from command line to exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ffhost {

// args excludes the program name. Returns 0 when done, 1 when something failed while running
// (a plug-in's kPlugFail, a file or library that cannot be read or written), 2 for a bad command line.
int runFfhost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ffhost
