// orvel-batch end to end: each mode writes the file its calculation describes, and bad input is
// refused with one line on stderr, status 2 and an existing output file left as it was.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "orvel_e2e_" + std::to_string(::getpid()) + "_" + name;
}

// Runs orvel-batch with args through the shell, capturing both streams; prefix goes before the
// program (for example an env command).
Result runBatch(const std::string& args, const std::string& prefix = "") {
  const std::string outPath = tempPath("stdout");
  const std::string errPath = tempPath("stderr");
  const std::string command =
      prefix + std::string(ORVEL_BATCH_EXE) + " " + args + " >" + outPath + " 2>" + errPath;
  const int raw = std::system(command.c_str());
  Result result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) result.push_back(line);
  return result;
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> result;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) result.push_back(field);
  return result;
}

// Starts orvel-batch with args, waits until its log shows `waitFor`, sends it `signal` and returns
// its exit status (-1 if it did not exit normally); its standard error goes to errPath.
int signalMidRun(const std::vector<std::string>& args, const std::string& waitFor, int signal,
                 const std::string& errPath) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    if (std::FILE* err = std::fopen(errPath.c_str(), "w")) ::dup2(::fileno(err), STDERR_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> argv{const_cast<char*>(ORVEL_BATCH_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ORVEL_BATCH_EXE, argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string seen;
  char buffer[4096];
  ssize_t n = 0;
  while (seen.find(waitFor) == std::string::npos && (n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  ::kill(pid, signal);
  while (::read(fds[0], buffer, sizeof buffer) > 0) {
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
  return names;
}

}  // namespace

TEST(OrvelBatchE2E, HelpPrintsUsage) {
  const Result r = runBatch("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Usage: orvel-batch", 0), 0u);
}

TEST(OrvelBatchE2E, DedxWritesOneRowPerEnergy) {
  const std::string file = tempPath("dedx.txt");
  const Result r = runBatch("dedx --material Al --particle Proton --min 1MeV --max 10MeV "
                            "--steps 4 --quiet --out " + file);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty()) << "--quiet leaves no log";
  const std::string content = readFile(file);
  const std::vector<std::string> rows = lines(content);
  ASSERT_EQ(rows.size(), 5u) << content;
  EXPECT_EQ(rows[0], "Energy [MeV]\tdE/dX [MeV cm2/g]");
  const char* energies[] = {"1", "4", "7", "10"};
  double previous = 1e9;
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::string> f = fields(rows[static_cast<std::size_t>(i) + 1]);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0], energies[i]);
    const double s = std::stod(f[1]);
    // Above the Bragg peak the proton stopping power falls with energy.
    EXPECT_GT(s, 0.0);
    EXPECT_LT(s, previous);
    previous = s;
  }
  EXPECT_EQ(content.back(), '\n');
  std::remove(file.c_str());
}

TEST(OrvelBatchE2E, MfpWritesAFiniteFreePathPerEnergy) {
  const std::string file = tempPath("mfp.txt");
  const Result r = runBatch("mfp --material Fe --particle Neutron --min 10MeV --max 20MeV "
                            "--steps 2 --per-step 200 --out " + file);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("G4Kernel::run_mfp: runmode: mfp"), std::string::npos);
  const std::vector<std::string> rows = lines(readFile(file));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "energy (MeV)\tmean free path (mm)");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const double lambda = std::stod(fields(rows[i])[1]);
    // Fast neutrons in iron: total cross section of a few barns, so a free path of centimetres.
    EXPECT_GT(lambda, 10.0);
    EXPECT_LT(lambda, 1000.0);
  }
}

TEST(OrvelBatchE2E, DoseWritesEveryBinWithoutAFinalLineEnd) {
  const std::string file = tempPath("dose.txt");
  const Result r = runBatch("dose --material Al --particle Proton --energy 10MeV --bins 5 "
                            "--quiet --out " + file);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string content = readFile(file);
  ASSERT_FALSE(content.empty());
  EXPECT_NE(content.back(), '\n');
  const std::vector<std::string> rows = lines(content);
  ASSERT_EQ(rows.size(), 6u) << content;
  EXPECT_EQ(rows[0], "bin\tdepth(m)\tdose(arbitrary units)");
  for (int i = 0; i < 5; ++i) {
    const std::vector<std::string> f = fields(rows[static_cast<std::size_t>(i) + 1]);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], std::to_string(i));
    // Beyond the protons' range the bins hold only stray secondaries, perhaps none.
    EXPECT_GE(std::stod(f[2]), 0.0) << "bin " << i;
  }
  EXPECT_GT(std::stod(fields(rows[1])[2]), 0.0);
  EXPECT_EQ(fields(rows[1])[1], "0");
}

TEST(OrvelBatchE2E, ThinTargetStartsWithAnEmptyLineAndEndsWithoutALineEnd) {
  const std::string file = tempPath("thin.txt");
  const Result r = runBatch("thin --material Au --particle Electron --energy 10MeV "
                            "--primaries 2 --width 2cm --height 2cm --thickness 0.1cm --quiet "
                            "--out " + file);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string content = readFile(file);
  ASSERT_GT(content.size(), 1u);
  EXPECT_NE(content.back(), '\n');
  const std::vector<std::string> rows = lines(content);
  ASSERT_GT(rows.size(), 3u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1],
            "Track ID \tparent ID \tparticle name\tinteraction point\tprocess name\tDelta E\t"
            "Number of secondaries");
  // The 1 mm slab lies well inside the world, so the primaries are tracked from the source.
  const std::vector<std::string> first = fields(rows[2]);
  ASSERT_EQ(first.size(), 7u);
  // A primary (IDs 1 and 2) is tracked first; which of them is the stack's business.
  EXPECT_TRUE(first[0] == "1" || first[0] == "2") << first[0];
  EXPECT_EQ(first[1], "0");
  EXPECT_EQ(first[2], "e-");
  EXPECT_EQ(first[3].back(), 'm');
  EXPECT_NE(first[5].find(" keV"), std::string::npos);
}

// A picture that cannot be made (no display) is a failure of the run, though the table is still
// written in full.
TEST(OrvelBatchE2E, SnapshotWithoutADisplayFailsButKeepsTheTable) {
  const std::string file = tempPath("thin-snapshot.txt");
  const std::string picture = tempPath("thin-snapshot.png");
  // No display: the viewer cannot open, whatever the test's own environment has.
  const Result r = runBatch("thin --material Pb --particle Proton --energy 100MeV --primaries 2 "
                            "--width 2cm --height 2cm --thickness 1cm --quiet --snapshot " +
                            picture + " --out " + file,
                            "env -u DISPLAY ");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("was not written"), std::string::npos) << r.err;
  const std::vector<std::string> rows = lines(readFile(file));
  ASSERT_GT(rows.size(), 2u);
  EXPECT_EQ(rows[0], "");
  std::remove(file.c_str());
  std::remove(picture.c_str());
}

TEST(OrvelBatchE2E, XsListsProcessesAndTheirTotal) {
  const Result r = runBatch("xs --material Pb --particle Neutron --energy 14MeV");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = lines(r.out);
  ASSERT_GE(rows.size(), 3u) << r.out;
  EXPECT_EQ(rows[0], "process\tcross section per volume (1/cm)\tmean free path (cm)");
  double sum = 0.0;
  bool elastic = false;
  for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
    const std::vector<std::string> f = fields(rows[i]);
    ASSERT_EQ(f.size(), 3u) << rows[i];
    EXPECT_NE(f[0], "Transportation");
    elastic = elastic || f[0] == "hadElastic";
    sum += std::stod(f[1]);
  }
  EXPECT_TRUE(elastic);
  const std::vector<std::string> total = fields(rows.back());
  ASSERT_EQ(total.size(), 3u);
  EXPECT_EQ(total[0], "total");
  EXPECT_NEAR(std::stod(total[1]), sum, 1e-5 * sum);
  // Evaluated total cross section of lead at 14 MeV is about 5.4 b: 0.18 /cm, within 15%.
  EXPECT_NEAR(std::stod(total[1]), 0.18, 0.15 * 0.18);
}

TEST(OrvelBatchE2E, SameInputGivesTheSameFile) {
  const std::string a = tempPath("repeat_a.txt");
  const std::string b = tempPath("repeat_b.txt");
  const std::string args = "dose --material Cu --particle Electron --energy 2MeV --bins 20 --quiet";
  ASSERT_EQ(runBatch(args + " --out " + a).status, 0);
  ASSERT_EQ(runBatch(args + " --out " + b).status, 0);
  EXPECT_EQ(readFile(a), readFile(b));
  const std::string c = tempPath("repeat_c.txt");
  ASSERT_EQ(runBatch(args + " --seed 12345 --out " + c).status, 0);
  EXPECT_NE(readFile(a), readFile(c)) << "another seed, another sample";
}

TEST(OrvelBatchE2E, BadInputIsRefusedAndLeavesTheFileAlone) {
  const std::string file = tempPath("kept.txt");
  const std::string dose = "dose --particle Proton --energy 1MeV --bins 5 --out " + file;
  struct Case {
    std::string args;
    const char* inMessage;
  };
  const std::vector<Case> cases = {
      {"", "no mode"},
      {"spectrum --material Al", "unknown mode"},
      {dose + " --material Al --frobnicate 3", "unknown option"},
      {dose + " --material Xx", "unknown material"},
      {dose + " --material G4_WATERX", "unknown material"},
      {dose + " --material water", "did you mean G4_WATER?"},
      {dose + " --material H2O", "--density"},
      {dose + " --material H2O --density 0g/cm3", "--density"},
      {dose + " --material H2Xx --density 1g/cm3", "\"Xx\" is not an element symbol"},
      {"dose --material Al --particle Proton --energy 1MeV --bins 0 --out " + file, "--bins"},
      {"dose --material Al --particle Pion --energy 1MeV --bins 3 --out " + file, "--particle"},
      {"dose --material Al --particle Proton --energy 1 --bins 3 --out " + file, "unit"},
      {"dedx --material Al --particle Proton --min 1MeV --max 2MeV --out " + file, "--steps"},
      {"dose --material Al --particle Proton --energy 1MeV --bins 3 "
       "--out /nonexistent-orvel-dir/x.txt",
       "cannot write /nonexistent-orvel-dir/x.txt: "},
  };
  for (const Case& c : cases) {
    {
      std::ofstream keep(file);
      keep << "earlier result";
    }
    const Result r = runBatch(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.inMessage), std::string::npos) << c.args << " -> " << r.err;
    EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(readFile(file), "earlier result") << c.args;
  }
  std::remove(file.c_str());
}

// Ctrl-C or SIGTERM in the middle of a long run (after its first energy) stops it as Cancel
// does: the existing file is left as it was, no temporary file stays, and the status names the
// signal.
TEST(OrvelBatchE2E, ASignalMidRunCancelsAndLeavesTheFileAlone) {
  for (const auto& [signal, status] : {std::pair<int, int>{SIGINT, 130}, {SIGTERM, 143}}) {
    SCOPED_TRACE(signal);
    std::string folder = ::testing::TempDir() + "orvel_e2e_signal_XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string kept = folder + "/kept.txt";
    {
      std::ofstream old(kept);
      old << "kept";
    }
    const std::string errPath = tempPath("signal_err");
    const int got = signalMidRun({"mfp", "--material", "Fe", "--particle", "Neutron", "--min",
                                  "1MeV", "--max", "100MeV", "--steps", "50", "--per-step",
                                  "100000", "--threads", "2", "--out", kept},
                                 "mfpFinder::main", signal, errPath);
    EXPECT_EQ(got, status);
    EXPECT_EQ(readFile(kept), "kept");
    EXPECT_EQ(listing(folder), std::vector<std::string>{"kept.txt"});
    EXPECT_NE(readFile(errPath).find("cancelled"), std::string::npos) << readFile(errPath);
    std::remove(errPath.c_str());
    std::remove(kept.c_str());
    ::rmdir(folder.c_str());
  }
}

TEST(OrvelBatchE2E, ThreadsAreCheckedAndDoNotChangeTheFile) {
  const std::string one = tempPath("threads1.txt");
  const std::string four = tempPath("threads4.txt");
  const std::string args = "mfp --material Fe --particle Neutron --min 1MeV --max 20MeV --steps 3 "
                           "--per-step 2000 --seed 17 --quiet --out ";
  ASSERT_EQ(runBatch(args + one + " --threads 1").status, 0);
  ASSERT_EQ(runBatch(args + four + " --threads 4").status, 0);
  EXPECT_EQ(readFile(one), readFile(four));
  const Result refused = runBatch(args + one + " --threads 5000");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("--threads takes 0 (one per core) to 1024"), std::string::npos)
      << refused.err;
  std::remove(one.c_str());
  std::remove(four.c_str());
}

// Water from the catalogue (I = 75 eV, its Sternheimer row) and water typed as a formula (I from
// Bragg's rule, 69 eV, oscillator density effect) differ only through I: within 2% above 10 MeV,
// where the logarithm of the Bethe formula is large.
TEST(OrvelBatchE2E, NistWaterAndFormulaWaterAgreeAbove10MeV) {
  const std::string nist = tempPath("water_nist.txt");
  const std::string own = tempPath("water_own.txt");
  const std::string grid = " --particle Proton --min 10MeV --max 250MeV --steps 5 --quiet --out ";
  ASSERT_EQ(runBatch("dedx --material G4_WATER" + grid + nist).status, 0);
  const Result r = runBatch("dedx --material H2O --density 1g/cm3" + grid + own);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> a = lines(readFile(nist)), b = lines(readFile(own));
  ASSERT_EQ(a.size(), 6u);
  ASSERT_EQ(b.size(), 6u);
  for (std::size_t i = 1; i < a.size(); ++i) {
    const double sa = std::stod(fields(a[i])[1]), sb = std::stod(fields(b[i])[1]);
    EXPECT_NEAR(sb / sa, 1.0, 0.02) << a[i] << " vs " << b[i];
    // Lower I, larger stopping.
    EXPECT_GT(sb, sa) << a[i];
  }
  std::remove(nist.c_str());
  std::remove(own.c_str());
}

// Extreme input per mode, as a probe found it: absurd energies (which once crashed, spun or
// printed "inf" with status 0), counts that would ask for gigabytes, an option word where a
// value belongs. Each is refused with one line naming the problem, status 2, and the existing
// file as it was.
TEST(OrvelBatchE2E, ExtremeInputIsRefusedAndLeavesTheFileAlone) {
  const std::string file = tempPath("extreme.txt");
  const std::string al = " --material Al --out " + file;
  const std::string slab = " --width 1cm --height 1cm --thickness 1cm";
  struct Case {
    std::string args;
    const char* inMessage;
  };
  const std::vector<Case> cases = {
      {"dedx --particle Proton --min 1e160MeV --max 1MeV --steps 3" + al,
       "--min does not take \"1e160MeV\": the engine's tables for protons span 1 keV to 100 GeV"},
      {"dedx --particle Proton --min 1MeV --max 1e150MeV --steps 3" + al, "--max"},
      {"mfp --particle Neutron --min 1MeV --max 1e308MeV --steps 2 --per-step 5" + al,
       "neutrons span 1e-05 eV to 100 GeV"},
      {"xs --particle Neutron --energy 1e308GeV" + al, "--energy does not take \"1e308GeV\""},
      {"dose --particle Electron --energy 200000GeV --bins 5" + al, "100 TeV"},
      {"thin --particle Proton --energy 500eV --primaries 1" + slab + al, "1 keV"},
      {"dose --particle Proton --energy 10MeV --bins 2147483647" + al, "from 1 to 1000000"},
      {"dedx --particle Proton --min 1MeV --max 2MeV --steps 2147483647" + al, "--steps"},
      {"thin --particle Proton --energy 10MeV --primaries 2147483648" + slab + al, "--primaries"},
      {"dose --material Al --particle Proton --energy 10MeV --bins 5 --out --quiet",
       "--out needs a value, not the option \"--quiet\""},
      {"thin --particle Proton --energy 10MeV --primaries 1" + slab + " --material Al --out --view",
       "--out needs a value"},
      {"thin --particle Proton --energy 10MeV --primaries 1 --width 1e307m --height 1cm "
       "--thickness 1cm" + al,
       "--width does not take \"1e307m\""},
      {"thin --particle Proton --energy 10MeV --primaries 1 --width 1cm --height 1cm "
       "--thickness 1e-12mm" + al,
       "--thickness does not take \"1e-12mm\": it takes a finite length of at least"},
  };
  for (const Case& c : cases) {
    {
      std::ofstream keep(file);
      keep << "earlier result";
    }
    const Result r = runBatch(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.inMessage), std::string::npos) << c.args << " -> " << r.err;
    EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(readFile(file), "earlier result") << c.args;
  }
  std::remove(file.c_str());
}

// Odd but valid input gives a correct file, or a failure with its real reason.
TEST(OrvelBatchE2E, OddInputGivesHonestResults) {
  std::string folder = ::testing::TempDir() + "orvel_e2e_odd_XXXXXX";
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);

  // A scan from 0 MeV: the rows stay, and the run says which energies had no interaction.
  const std::string mfp = folder + "/mfp.tsv";
  Result r = runBatch("mfp --material Fe --particle Proton --min 0MeV --max 0.1GeV --steps 2 "
                      "--per-step 3 --quiet --out " + mfp);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("No interaction at 0 MeV: a particle of 0 MeV is at rest"),
            std::string::npos)
      << r.err;
  const std::vector<std::string> rows = lines(readFile(mfp));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(fields(rows[1]).at(0), "0");

  // A 1 m slab: the beam starts upstream of its front face, so the first step ends on it.
  const std::string thick = folder + "/thick.tsv";
  r = runBatch("thin --material Al --particle Proton --energy 10MeV --primaries 1 --width 1m "
               "--height 1m --thickness 1m --quiet --out " + thick);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> steps = lines(readFile(thick));
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(fields(steps[2]).at(3), "(-0.5,0,0)m");
  EXPECT_EQ(fields(steps[2]).at(4), "Transportation");

  // Primaries at rest take no step, and the run says so.
  r = runBatch("thin --material Al --particle Electron --energy 0MeV --primaries 3 --width 1cm "
               "--height 1cm --thickness 1cm --quiet --out " + thick);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Primaries of 0 MeV are at rest"), std::string::npos) << r.err;
  EXPECT_EQ(lines(readFile(thick)).size(), 2u);

  // A file name that is not UTF-8 reaches the disk byte for byte.
  const std::string name = "r\xe9sum\xe9.tsv";
  r = runBatch("dedx --material Al --particle Proton --min 1MeV --max 2MeV --steps 2 --quiet "
               "--out '" + folder + "/" + name + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.push_back(entry->d_name);
    ::closedir(dir);
  }
  EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());

  // A full device stops the thin-target run as its records go out, with the system's reason.
  if (std::ifstream("/dev/full")) {
    r = runBatch("thin --material Al --particle Electron --energy 1MeV --primaries 100000 "
                 "--width 1cm --height 1cm --thickness 0.001mm --quiet --out /dev/full");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write /dev/full: No space left on device"), std::string::npos)
        << r.err;
  }
  for (const std::string& n : names) {
    if (n != "." && n != "..") std::remove((folder + "/" + n).c_str());
  }
  ::rmdir(folder.c_str());
}

// --plot draws the window's chart without a display: a PNG of the default size with the run's
// colour in it, an SVG naming the NIST reference; a picture type it cannot write is bad input.
TEST(OrvelBatchE2E, PlotDrawsTheChartWithoutADisplay) {
  const std::string file = tempPath("plot.tsv");
  const std::string png = tempPath("plot.png");
  const std::string svg = tempPath("plot.svg");
  const std::string args =
      "dedx --material Al --particle Proton --min 1MeV --max 100MeV --steps 5 --log --quiet --out " +
      file + " --plot ";
  const std::string noDisplay = "env -u DISPLAY -u QT_QPA_PLATFORM ";
  Result r = runBatch(args + png, noDisplay);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string picture = readFile(png);
  ASSERT_GT(picture.size(), 8u);
  EXPECT_EQ(picture.substr(1, 3), "PNG");
  r = runBatch(args + svg, noDisplay);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string vector = readFile(svg);
  EXPECT_NE(vector.find("<svg"), std::string::npos);
  EXPECT_NE(vector.find("NIST PSTAR"), std::string::npos);
  // The logarithmic grid: 1, 3.16, 10, 31.6, 100 MeV.
  const std::vector<std::string> rows = lines(readFile(file));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2].substr(0, rows[2].find('\t')), "3.16228");

  r = runBatch(args + tempPath("plot.gif"), noDisplay);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(".png or .svg"), std::string::npos) << r.err;
  for (const std::string& f : {file, png, svg}) std::remove(f.c_str());
}

// A calculation without a picture loads no Qt at all and no Irrlicht (Qt's core alone, with
// ICU, takes a dose run's start a fifth longer): those come from the plugin beside the program.
// Without the plugin a run still writes its file and says what is missing.
TEST(OrvelBatchE2E, PictureLibrariesComeFromThePluginOnly) {
  const std::string needed = tempPath("needed");
  ASSERT_EQ(std::system(("readelf -d " + std::string(ORVEL_BATCH_EXE) + " >" + needed).c_str()), 0);
  const std::string dynamic = readFile(needed);
  std::remove(needed.c_str());
  EXPECT_NE(dynamic.find("(NEEDED)"), std::string::npos) << dynamic;
  for (const char* library :
       {"libQt5Core", "libQt5Widgets", "libQt5Gui", "libQt5Charts", "libIrrlicht"}) {
    EXPECT_EQ(dynamic.find(library), std::string::npos) << library;
  }

  const std::string folder = tempPath("alone");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string alone = folder + "/orvel-batch";
  ASSERT_EQ(std::system(("cp " + std::string(ORVEL_BATCH_EXE) + " " + alone).c_str()), 0);
  const std::string file = folder + "/dedx.tsv";
  const std::string command = alone +
                              " dedx --material Al --particle Proton --min 1MeV --max 10MeV "
                              "--steps 3 --quiet --out " + file + " --plot " + folder +
                              "/dedx.png 2>" + folder + "/err";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
  const std::string err = readFile(folder + "/err");
  EXPECT_NE(err.find("liborvel-batch-gui.so"), std::string::npos) << err;
  EXPECT_NE(err.find("same folder"), std::string::npos) << err;
  EXPECT_EQ(lines(readFile(file)).size(), 4u);
  for (const std::string& n : listing(folder)) std::remove((folder + "/" + n).c_str());
  ::rmdir(folder.c_str());
}
