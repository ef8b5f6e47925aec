// A mistake on the command line (exit status 2), as opposed to a failure while running (status 1).
#pragma once

#include <stdexcept>

namespace ffhost {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace ffhost
