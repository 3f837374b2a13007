#include "OutputFile.h"

#include <cerrno>
#include <cstring>

#include "RunError.h"

namespace {

std::string reasonFromErrno(const char* fallback) {
  return errno != 0 ? std::string(std::strerror(errno)) : std::string(fallback);
}

}  // namespace

OutputFile::OutputFile(const QString& file) : path(file.toUtf8().constData()) {
  if (path.empty()) {
    throw RunError(RunError::Kind::CannotOpen, "cannot write \"\": no output file was chosen");
  }
  errno = 0;
  out.open(path, std::ios::out | std::ios::trunc);
  if (!out.is_open()) {
    throw RunError(RunError::Kind::CannotOpen,
                   "cannot write " + path + ": " + reasonFromErrno("the file could not be opened"));
  }
}

void OutputFile::check() {
  if (!out) {
    throw RunError(RunError::Kind::WriteFailed,
                   "cannot write " + path + ": " + reasonFromErrno("writing failed"));
  }
}

void OutputFile::close() {
  if (closed) return;
  closed = true;
  errno = 0;
  out.flush();
  check();
  out.close();
  if (out.fail()) {
    throw RunError(RunError::Kind::WriteFailed,
                   "cannot write " + path + ": " + reasonFromErrno("closing the file failed"));
  }
}
