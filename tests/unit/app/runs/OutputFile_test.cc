// The output file of a run: a path that cannot be opened stops the run with the reason, a
// failed write is reported when the file is closed, and a file that is not closed (a cancelled
// or failed run) leaves no trace: no new file, an existing one unchanged, no temporary file.
#include "FileName.h"
#include "FilePath.h"
#include "OutputFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

#include "RunError.h"

namespace {

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "orvel_outputfile_" + std::to_string(::getpid()) + "_" + name;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// A fresh folder, so that its listing shows every file a test leaves behind.
std::string freshFolder() {
  std::string pattern = ::testing::TempDir() + "orvel_outputfile_XXXXXX";
  return ::mkdtemp(pattern.data()) != nullptr ? pattern + "/" : std::string();
}

std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

}  // namespace

TEST(OutputFile, MissingFolderIsRefusedWithPathAndReason) {
  const std::string path = "/nonexistent-orvel-folder/out.txt";
  try {
    OutputFile file(path);
    FAIL() << "opened " << path;
  } catch (const RunError& e) {
    EXPECT_EQ(e.getKind(), RunError::Kind::CannotOpen);
    EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": No such file or directory");
  }
}

TEST(OutputFile, EmptyPathIsRefused) {
  try {
    OutputFile file{std::string()};
    FAIL() << "opened an empty path";
  } catch (const RunError& e) {
    EXPECT_EQ(e.getKind(), RunError::Kind::CannotOpen);
  }
}

// The reason survives whatever ran between the failed write and the check (here another failed
// call that leaves errno at EBADF): "No space left on device", not "writing failed".
TEST(OutputFile, FullDiskIsReportedWithItsReason) {
  std::ifstream probe("/dev/full");
  if (!probe) GTEST_SKIP() << "/dev/full is not available";
  for (const bool checkEarly : {false, true}) {
    OutputFile file(std::string("/dev/full"));
    file.stream() << std::string(1 << 16, 'x');
    (void)::close(-1);
    try {
      if (checkEarly) file.check();
      file.close();
      FAIL() << "a write to a full device went unreported";
    } catch (const RunError& e) {
      EXPECT_EQ(e.getKind(), RunError::Kind::WriteFailed);
      EXPECT_EQ(std::string(e.what()), "cannot write /dev/full: No space left on device");
    }
  }
}

// Names that are not UTF-8 come back byte for byte; valid ones are what Qt reads. The runs'
// messages name the file without Qt as the window's QString of it reads in UTF-8.
TEST(FileName, BytesSurviveTheTripThroughQString) {
  for (const std::string& bytes :
       {std::string("plain.tsv"), std::string("caf\xc3\xa9.tsv"), std::string("r\xe9sum\xe9.tsv"),
        std::string("\xff\xfe"), std::string("a\xc3"), std::string("\xed\xa0\x80x"),
        std::string("\xf0\x9f\x98\x80\xc0\xaf"), std::string()}) {
    EXPECT_EQ(orvel::fileNameToBytes(orvel::fileNameFromBytes(bytes)), bytes);
    EXPECT_EQ(orvel::printablePath(bytes), orvel::fileNameFromBytes(bytes).toUtf8().toStdString());
  }
  EXPECT_EQ(orvel::fileNameFromBytes("caf\xc3\xa9.tsv"), QString::fromUtf8("caf\xc3\xa9.tsv"));
  EXPECT_EQ(orvel::fileNameToBytes(QString::fromUtf8("caf\xc3\xa9")), "caf\xc3\xa9");
}

TEST(OutputFile, WritesAndTruncates) {
  const std::string path = tempPath("truncate.txt");
  {
    std::ofstream old(path);
    old << "an older and longer content";
  }
  {
    OutputFile file(path);
    file.stream() << "new";
    file.close();
  }
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "new");
  std::remove(path.c_str());
}

TEST(OutputFile, AFileNotClosedLeavesNoNewFileAndTheOldOneAsItWas) {
  const std::string folder = freshFolder();
  ASSERT_FALSE(folder.empty());
  {
    std::ofstream old(folder + "kept.txt");
    old << "old content";
  }
  {
    OutputFile replaced(folder + "kept.txt");
    replaced.stream() << "half a table";
    OutputFile fresh(folder + "new.txt");
    fresh.stream() << "half a table";
    EXPECT_EQ(listing(folder).size(), 3u) << "the two temporary files beside the old one";
  }
  EXPECT_EQ(listing(folder), std::vector<std::string>{"kept.txt"});
  EXPECT_EQ(readAll(folder + "kept.txt"), "old content");
  std::remove((folder + "kept.txt").c_str());
  ::rmdir(folder.c_str());
}

TEST(OutputFile, AReplacedFileKeepsItsModeAndALinkStaysALink) {
  const std::string folder = freshFolder();
  ASSERT_FALSE(folder.empty());
  const std::string real = folder + "real.txt";
  const std::string link = folder + "link.txt";
  {
    std::ofstream old(real);
    old << "old";
  }
  ::chmod(real.c_str(), 0640);
  ASSERT_EQ(::symlink("real.txt", link.c_str()), 0);
  {
    OutputFile file(link);
    file.stream() << "new";
    file.close();
  }
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(readAll(real), "new");
  EXPECT_EQ(modeOf(real), 0640u);
  EXPECT_EQ(listing(folder), (std::vector<std::string>{"link.txt", "real.txt"}));

  // A new file gets the permissions any new file gets here.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  {
    OutputFile file(folder + "made.txt");
    file.close();
  }
  EXPECT_EQ(modeOf(folder + "made.txt"), 0666u & ~mask);
  for (const std::string& name : listing(folder)) std::remove((folder + name).c_str());
  ::rmdir(folder.c_str());
}

TEST(OutputFile, AFolderIsRefusedAndADeviceIsWrittenDirectly) {
  const std::string folder = freshFolder();
  ASSERT_FALSE(folder.empty());
  try {
    OutputFile file(folder);
    FAIL() << "opened a folder";
  } catch (const RunError& e) {
    EXPECT_EQ(e.getKind(), RunError::Kind::CannotOpen);
    EXPECT_EQ(std::string(e.what()), "cannot write " + folder + ": Is a directory");
  }
  ::rmdir(folder.c_str());
  OutputFile null(std::string("/dev/null"));
  EXPECT_EQ(null.getWritePath(), "/dev/null");
  null.stream() << "gone";
  EXPECT_NO_THROW(null.close());
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}
