// Timings of one run inside a child process of its own: how soon a run stops after Cancel (the
// time from RunProgress::cancel() to the run's RunError(Cancelled); target well under 0.2 s, also
// when each primary is a long shower), and the dose run alone on 1 and 8 threads.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include <QString>

#include "G4NistManager.hh"
#include "G4SystemOfUnits.hh"
#include "RunError.h"
#include "RunProgress.h"
#include "SimulationController.h"

namespace {

class Silent : public RunProgress {
 public:
  void report(long long, long long, const std::string&, const std::string&) override {}
};

struct Case {
  const char* mode;
  const char* material;
  const char* particle;
  double energy;  // [MeV]
};

// In the child: starts the run, cancels it after half a second, returns the seconds the run took
// to stop (negative when it did not stop by cancellation). 300000 primaries per energy, as in the
// slow window run that was measured.
double latencyInChild(const Case& c) {
  std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
  (void)quiet;
  Silent progress;
  SimulationController controller;
  controller.setProgress(&progress);
  controller.setTargetMaterial(G4NistManager::Instance()->FindOrBuildMaterial(c.material));
  controller.setParticleName(c.particle);
  controller.setOutputFile("/tmp/orvel-bench-cancel-" + QString::number(::getpid()) + ".txt");
  controller.setMinEnergy(c.energy);
  controller.setMaxEnergy(c.energy);
  controller.setNumberOfSteps(std::string(c.mode) == "mfp" ? 1000 : 200);
  controller.setParticlesPerStep(300000);
  controller.initialize(c.mode);
  std::chrono::steady_clock::time_point cancelledAt;
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    cancelledAt = std::chrono::steady_clock::now();
    progress.cancel();
  });
  double seconds = -1.0;
  try {
    if (std::string(c.mode) == "mfp") {
      controller.runMfp();
    } else {
      controller.runDose();
    }
  } catch (const RunError& e) {
    if (e.getKind() == RunError::Kind::Cancelled) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelledAt).count();
    }
  }
  canceller.join();
  return seconds;
}

// The job run in a child process of its own (a fresh engine each time); its figure, or -1.
double inChild(const std::function<double()>& job) {
  int fds[2];
  if (::pipe(fds) != 0) return -1.0;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const double s = job();
    (void)!::write(fds[1], &s, sizeof s);
    ::_exit(0);
  }
  ::close(fds[1]);
  double seconds = -1.0;
  (void)!::read(fds[0], &seconds, sizeof seconds);
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return seconds;
}

void cancelLatency(benchmark::State& state, Case c) {
  for (auto _ : state) {
    const double seconds = inChild([&c] { return latencyInChild(c); });
    if (seconds < 0.0) {
      state.SkipWithError("no figure: no pipe, or the run did not stop by cancellation");
      break;
    }
    state.SetIterationTime(seconds);
    state.counters["stop_ms"] = 1000.0 * seconds;
  }
}

// The run alone (after initialisation, which builds the tables on every core either way): the
// dose run of 10^4 protons of 100 MeV in aluminium on 1 and on 8 threads. Target: 8 threads at
// least 6 times faster.
double doseRunSecondsInChild(int threads) {
  std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
  (void)quiet;
  SimulationController controller;
  controller.setNumberOfThreads(threads);
  controller.setTargetMaterial(G4NistManager::Instance()->FindOrBuildMaterial("G4_Al"));
  controller.setParticleName("Proton");
  controller.setOutputFile("/tmp/orvel-bench-dose-" + QString::number(::getpid()) + ".txt");
  controller.setMaxEnergy(100.0 * MeV);
  controller.setNumberOfSteps(200);
  controller.initialize("dose");
  const auto start = std::chrono::steady_clock::now();
  controller.runDose();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::remove(controller.getStoredOutputFile().toUtf8().constData());
  return seconds;
}


void doseRunThreads(benchmark::State& state) {
  for (auto _ : state) {
    const double one = inChild([] { return doseRunSecondsInChild(1); });
    const double eight = inChild([] { return doseRunSecondsInChild(8); });
    if (one < 0.0 || eight < 0.0) {
      state.SkipWithError("the run failed");
      break;
    }
    state.SetIterationTime(eight);
    state.counters["run_s_1_thread"] = one;
    state.counters["run_s_8_threads"] = eight;
    state.counters["speedup"] = one / eight;
  }
}
BENCHMARK(doseRunThreads)->Name("dose_run_p100MeV_Al_8_threads_vs_1")->UseManualTime()
    ->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(cancelLatency, mfp_n_Fe, Case{"mfp", "G4_Fe", "Neutron", 14.0})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cancelLatency, dose_e1GeV_Pb, Case{"dose", "G4_Pb", "Electron", 1000.0})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
