// Running a piece of test work in a forked child process, so that it gets a fresh engine state
// (a run manager of its own, the physics list it asks for) whatever the test program did before.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace orvel_test {

// What the child sent back; ok is false unless it exited with code 0.
struct ChildOutput {
  bool ok = false;
  std::string bytes;
};

// Runs `job` in a child; the job fills the bytes to send back and returns the child's exit code.
// A child that cannot write all of its bytes exits with code 2.
inline ChildOutput RunInChild(const std::function<int(std::string&)>& job) {
  ChildOutput output;
  int fds[2];
  if (::pipe(fds) != 0) return output;
  const pid_t pid = ::fork();
  if (pid < 0) {  // no child: waitpid would fail and leave a status that reads as success
    ::close(fds[0]);
    ::close(fds[1]);
    return output;
  }
  if (pid == 0) {
    ::close(fds[0]);
    std::string bytes;
    const int code = job(bytes);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      const ssize_t w = ::write(fds[1], p, left);
      if (w <= 0) ::_exit(2);
      p += w;
      left -= static_cast<std::size_t>(w);
    }
    ::close(fds[1]);
    ::_exit(code);
  }
  ::close(fds[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    output.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fds[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return output;
  output.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return output;
}

}  // namespace orvel_test
