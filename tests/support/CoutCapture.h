// Captures what the program writes to its console log (the engine's G4cout is std::cout) for as
// long as the object lives.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace orvel_test {

class CoutCapture {
 public:
  CoutCapture() : previous(std::cout.rdbuf(buffer.rdbuf())) {}
  ~CoutCapture() { std::cout.rdbuf(previous); }
  CoutCapture(const CoutCapture&) = delete;
  CoutCapture& operator=(const CoutCapture&) = delete;

  std::string text() const { return buffer.str(); }
  void clear() { buffer.str(std::string()); }

 private:
  std::ostringstream buffer;
  std::streambuf* previous;
};

}  // namespace orvel_test
