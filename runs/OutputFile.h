// The output file of one calculation. It is opened before any event so that a path that cannot be
// written stops the run before it starts, and close() checks that every byte reached the disk.
#pragma once

#include <fstream>
#include <string>

#include <QString>

class OutputFile {
 public:
  // Opens path (UTF-8 on disk) for writing, truncating an existing file. Throws
  // RunError(CannotOpen, "cannot write <path>: <reason>") when that fails.
  explicit OutputFile(const QString& path);

  std::ofstream& stream() { return out; }

  // Throws RunError(WriteFailed, ...) when a write or the close failed.
  void close();

  // Throws RunError(WriteFailed, ...) if a write has failed so far; lets a long run stop early.
  void check();

 private:
  std::string path;
  std::ofstream out;
  bool closed = false;
};
