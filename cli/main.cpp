// orvel-batch: Orvel's calculations from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "BatchRunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return orvel::batch::runBatch(args, std::cout, std::cerr);
}
