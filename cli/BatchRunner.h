// Runs one orvel-batch invocation through the same controller, kernel and runs as the window.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvel::batch {

// args are the arguments after the program name. Log and xs table go to out, messages to err.
// Returns the exit status: 0 done, 2 bad input or unwritable output, 1 failure during the run.
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvel::batch
