// The output file of a run: a path that cannot be opened stops the run with the reason, and a
// failed write is reported when the file is closed.
#include "OutputFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "RunError.h"

namespace {

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "orvel_outputfile_" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace

TEST(OutputFile, MissingFolderIsRefusedWithPathAndReason) {
  const std::string path = "/nonexistent-orvel-folder/out.txt";
  try {
    OutputFile file(QString::fromStdString(path));
    FAIL() << "opened " << path;
  } catch (const RunError& e) {
    EXPECT_EQ(e.getKind(), RunError::Kind::CannotOpen);
    EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": No such file or directory");
  }
}

TEST(OutputFile, EmptyPathIsRefused) {
  try {
    OutputFile file{QString()};
    FAIL() << "opened an empty path";
  } catch (const RunError& e) {
    EXPECT_EQ(e.getKind(), RunError::Kind::CannotOpen);
  }
}

TEST(OutputFile, FullDiskIsReportedAtClose) {
  std::ifstream probe("/dev/full");
  if (!probe) GTEST_SKIP() << "/dev/full is not available";
  OutputFile file(QString("/dev/full"));
  file.stream() << std::string(1 << 16, 'x');
  try {
    file.close();
    FAIL() << "a write to a full device went unreported";
  } catch (const RunError& e) {
    EXPECT_EQ(e.getKind(), RunError::Kind::WriteFailed);
    EXPECT_EQ(std::string(e.what()).rfind("cannot write /dev/full: ", 0), 0u) << e.what();
  }
}

TEST(OutputFile, WritesAndTruncates) {
  const std::string path = tempPath("truncate.txt");
  {
    std::ofstream old(path);
    old << "an older and longer content";
  }
  {
    OutputFile file(QString::fromStdString(path));
    file.stream() << "new";
    file.close();
  }
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "new");
  std::remove(path.c_str());
}
