// Whole-process time and peak memory of the calculations, each run as orvel-batch would run it,
// in a child process of its own so that its peak resident size is its alone.
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BatchRunner.h"

namespace {

struct ChildResult {
  bool ok = false;
  double seconds = 0.0;
  double peakMegabytes = 0.0;
};

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> result;
  std::istringstream in(line);
  std::string word;
  while (in >> word) result.push_back(word);
  return result;
}

// Forks before the engine is touched in this process, so the child starts small.
ChildResult runInChild(const std::string& args) {
  ChildResult result;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return result;
  if (pid == 0) {
    std::ostringstream sink;
    std::ostringstream err;
    const int status = orvel::batch::runBatch(words(args), sink, err);
    if (status != 0) std::fprintf(stderr, "%s\n", err.str().c_str());
    std::fflush(nullptr);
    ::_exit(status);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const auto stop = std::chrono::steady_clock::now();
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.seconds = std::chrono::duration<double>(stop - start).count();
  result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss in KiB
  return result;
}

void runCalculation(benchmark::State& state, const std::string& args) {
  const std::string out = "/tmp/orvel-bench-" + std::to_string(::getpid()) + ".txt";
  for (auto _ : state) {
    const ChildResult r = runInChild(args + " --quiet --out " + out);
    if (!r.ok) {
      state.SkipWithError("orvel-batch failed");
      break;
    }
    state.SetIterationTime(r.seconds);
    state.counters["peak_MB"] = r.peakMegabytes;
  }
  std::remove(out.c_str());
}

#define ORVEL_CALCULATION(name, args)                                                 \
  BENCHMARK_CAPTURE(runCalculation, name, std::string(args))                          \
      ->UseManualTime()                                                               \
      ->Iterations(1)                                                                 \
      ->Unit(benchmark::kSecond)

// The dose runs of the electromagnetic physics: 10000 primaries into the half-space.
ORVEL_CALCULATION(dose_p100MeV_Al, "dose --material G4_Al --particle Proton --energy 100MeV --bins 200");
ORVEL_CALCULATION(dose_p100MeV_Pb, "dose --material G4_Pb --particle Proton --energy 100MeV --bins 200");
ORVEL_CALCULATION(dose_e10MeV_Al, "dose --material G4_Al --particle Electron --energy 10MeV --bins 200");
ORVEL_CALCULATION(dose_e10MeV_Pb, "dose --material G4_Pb --particle Electron --energy 10MeV --bins 200");
ORVEL_CALCULATION(dose_n14MeV_Fe, "dose --material G4_Fe --particle Neutron --energy 14MeV --bins 200");

// Thin target: the step table is streamed, so peak memory must be the same for 100 and 1000
// primaries.
ORVEL_CALCULATION(thin_p1GeV_Pb1cm_100,
                  "thin --material G4_Pb --particle Proton --energy 1GeV --primaries 100 "
                  "--width 10cm --height 10cm --thickness 1cm");
ORVEL_CALCULATION(thin_p1GeV_Pb1cm_1000,
                  "thin --material G4_Pb --particle Proton --energy 1GeV --primaries 1000 "
                  "--width 10cm --height 10cm --thickness 1cm");
ORVEL_CALCULATION(thin_e1GeV_W1mm_10,
                  "thin --material G4_W --particle Electron --energy 1GeV --primaries 10 "
                  "--width 10cm --height 10cm --thickness 1mm");
ORVEL_CALCULATION(thin_e1GeV_W1mm_100,
                  "thin --material G4_W --particle Electron --energy 1GeV --primaries 100 "
                  "--width 10cm --height 10cm --thickness 1mm");

ORVEL_CALCULATION(mfp_n_Fe_10x10000,
                  "mfp --material G4_Fe --particle Neutron --min 1MeV --max 100MeV --steps 10 "
                  "--per-step 10000");
ORVEL_CALCULATION(dedx_p_Al_1000,
                  "dedx --material G4_Al --particle Proton --min 1MeV --max 1GeV --steps 1000");

}  // namespace
