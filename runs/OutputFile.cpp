#include "OutputFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RunError.h"

namespace {

std::string reasonFromErrno(int error, const char* fallback) {
  return error != 0 ? std::string(std::strerror(error)) : std::string(fallback);
}

[[noreturn]] void refuse(RunError::Kind kind, const std::string& path, int error,
                         const char* fallback) {
  throw RunError(kind, "cannot write " + path + ": " + reasonFromErrno(error, fallback));
}

// The real file behind a symbolic link, so the rename replaces the file and keeps the link.
std::string followLink(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

OutputFile::OutputFile(const std::string& file) : path(file) {
  if (path.empty()) {
    throw RunError(RunError::Kind::CannotOpen, "cannot write \"\": no output file was chosen");
  }
  target = followLink(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    refuse(RunError::Kind::CannotOpen, path, EISDIR, "");
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    // A device or pipe cannot be replaced by a rename; it is written as it is.
    errno = 0;
    if (buffer.open(target, std::ios::out | std::ios::trunc) == nullptr) {
      refuse(RunError::Kind::CannotOpen, path, errno, "the file could not be opened");
    }
    return;
  }
  // A file the user may not change stays refused, as opening it would be.
  if (exists && ::access(target.c_str(), W_OK) != 0) {
    refuse(RunError::Kind::CannotOpen, path, errno, "the file is read-only");
  }

  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  // Short enough for any file-name limit, hidden, and named after the file it will become.
  const std::string base =
      (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, 96);
  static std::atomic<unsigned> counter{0};
  // A new file gets the usual permissions (the umask applies); a replaced one keeps its own.
  const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder + "." + base + ".orvel-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter++);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) {
      const int error = errno;
      temporary.clear();
      refuse(RunError::Kind::CannotOpen, path, error, "the file could not be created");
    }
  }
  if (fd < 0) {
    temporary.clear();
    refuse(RunError::Kind::CannotOpen, path, EEXIST, "");
  }
  if (exists) (void)::fchmod(fd, mode);
  ::close(fd);
  errno = 0;
  if (buffer.open(temporary, std::ios::out | std::ios::trunc) == nullptr) {
    const int error = errno;
    discard();
    refuse(RunError::Kind::CannotOpen, path, error, "the file could not be opened");
  }
}

OutputFile::~OutputFile() {
  if (!committed) discard();
}

void OutputFile::discard() {
  if (buffer.is_open()) buffer.close();
  if (!temporary.empty()) {
    std::remove(temporary.c_str());
    temporary.clear();
  }
}

void OutputFile::check() {
  if (!out) {
    refuse(RunError::Kind::WriteFailed, path, buffer.firstError(), "writing failed");
  }
}

OutputFile::ReasonBuffer::int_type OutputFile::ReasonBuffer::overflow(int_type c) {
  errno = 0;
  const int_type written = std::filebuf::overflow(c);
  if (traits_type::eq_int_type(written, traits_type::eof())) note();
  return written;
}

std::streamsize OutputFile::ReasonBuffer::xsputn(const char* s, std::streamsize n) {
  errno = 0;
  const std::streamsize written = std::filebuf::xsputn(s, n);
  if (written < n) note();
  return written;
}

int OutputFile::ReasonBuffer::sync() {
  errno = 0;
  const int status = std::filebuf::sync();
  if (status != 0) note();
  return status;
}

void OutputFile::close() {
  if (closed) return;
  closed = true;
  out.flush();
  check();
  errno = 0;
  if (buffer.close() == nullptr) {
    buffer.note();
    refuse(RunError::Kind::WriteFailed, path, buffer.firstError(), "closing the file failed");
  }
  if (!temporary.empty()) {
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
      refuse(RunError::Kind::WriteFailed, path, errno, "the file could not be put in place");
    }
    temporary.clear();
  }
  committed = true;
}
