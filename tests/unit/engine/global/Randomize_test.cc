#include "Randomize.hh"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "G4Exception.hh"

namespace {
// The first numbers a fresh process draws from the default engine and seed.
double FirstDrawsInFreshProcess() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    double sum = 0;
    for (int i = 0; i < 5; ++i) sum += G4UniformRand() * (i + 1);
    (void)!write(fds[1], &sum, sizeof sum);
    _exit(0);
  }
  close(fds[1]);
  double sum = -1;
  (void)!read(fds[0], &sum, sizeof sum);
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return sum;
}
}  // namespace

TEST(Randomize, FreshProcessesRepeatTheSameSequence) {
  // Both children start from the parent's untouched engine state, as two fresh runs would.
  const double a = FirstDrawsInFreshProcess();
  const double b = FirstDrawsInFreshProcess();
  EXPECT_GT(a, 0.0);
  EXPECT_EQ(a, b);
}

TEST(G4Exception, FatalSeveritiesThrowAndWarningsReturn) {
  EXPECT_THROW(G4Exception("here", "X1", FatalException, "broken"), G4FatalException);
  EXPECT_THROW(G4Exception("here", "X2", FatalErrorInArgument, "bad"), G4FatalException);
  EXPECT_NO_THROW(G4Exception("here", "X3", JustWarning, "fine"));
  try {
    G4Exception("Origin", "CODE7", RunMustBeAborted, "what went wrong");
  } catch (const G4FatalException& e) {
    EXPECT_EQ(e.GetOrigin(), "Origin");
    EXPECT_EQ(e.GetSeverity(), RunMustBeAborted);
    EXPECT_NE(std::string(e.what()).find("what went wrong"), std::string::npos);
  }
}
