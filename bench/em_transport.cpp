// Electromagnetic transport speed: 10000 primaries in one event into a target half-space (the
// target face at x = 0, the source 200 mm upstream in vacuum), protons of 100 MeV and electrons
// of 10 MeV into G4_Al and G4_Pb. Each job runs in a child process of its own, so the
// whole-process time includes the engine's start-up and table building as a user sees it.
// Reported: whole-process time, time in the event loop, table building (Initialize), steps/s and
// steps per primary (secondaries' steps included), which tells a slower step from more steps.
// Each job runs on one thread and, as "threads", with its primaries shared out among all the
// machine's cores (the engine's threaded run).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "FTFP_BERT.hh"
#include "G4Box.hh"
#include "G4Electron.hh"
#include "G4Event.hh"
#include "G4LogicalVolume.hh"
#include "G4Neutron.hh"
#include "G4NistManager.hh"
#include "G4PVPlacement.hh"
#include "G4ParticleGun.hh"
#include "G4ParticleTable.hh"
#include "G4Proton.hh"
#include "G4RunManager.hh"
#include "G4SystemOfUnits.hh"
#include "G4UserRunAction.hh"
#include "G4UserSteppingAction.hh"
#include "G4VUserActionInitialization.hh"
#include "G4VUserDetectorConstruction.hh"
#include "G4VUserPrimaryGeneratorAction.hh"

namespace {

constexpr G4int kPrimaries = 10000;

struct Job {
  const char* particle;
  G4double energy;  // [MeV]
  const char* material;
  G4int threads = 1;
};

class HalfSpace : public G4VUserDetectorConstruction {
 public:
  explicit HalfSpace(const char* material) : fMaterial(material) {}
  G4VPhysicalVolume* Construct() override
  {
    G4NistManager* nist = G4NistManager::Instance();
    auto* world = new G4LogicalVolume(new G4Box("World", 10. * CLHEP::m, 10. * CLHEP::m, 10. * CLHEP::m),
                                      nist->FindOrBuildMaterial("G4_Galactic"), "World");
    auto* worldPv = new G4PVPlacement(nullptr, G4ThreeVector(), world, "World", nullptr, false, 0);
    auto* target = new G4LogicalVolume(new G4Box("Target", 5. * CLHEP::m, 5. * CLHEP::m, 5. * CLHEP::m),
                                       nist->FindOrBuildMaterial(fMaterial), "Target");
    new G4PVPlacement(nullptr, G4ThreeVector(5. * CLHEP::m, 0., 0.), target, "Target", world,
                      false, 0);
    return worldPv;
  }

 private:
  const char* fMaterial;
};

class Beam : public G4VUserPrimaryGeneratorAction {
 public:
  explicit Beam(const Job& job) : fJob(job) {}
  void GeneratePrimaries(G4Event* event) override
  {
    fGun.SetParticleDefinition(G4ParticleTable::GetParticleTable()->FindParticle(fJob.particle));
    fGun.SetParticleEnergy(fJob.energy * CLHEP::MeV);
    fGun.SetParticleMomentumDirection(G4ThreeVector(1., 0., 0.));
    fGun.SetParticlePosition(G4ThreeVector(-200. * CLHEP::mm, 0., 0.));
    for (G4int i = 0; i < kPrimaries; ++i) fGun.GeneratePrimaryVertex(event);
  }

 private:
  Job fJob;
  G4ParticleGun fGun{1};
};

class StepCounter : public G4UserSteppingAction {
 public:
  void UserSteppingAction(const G4Step*) override { ++steps; }
  long steps = 0;
};

// Threaded: one counter per worker, added up when its share of the run ends.
std::atomic<long> gSteps{0};
class WorkerSteps : public G4UserRunAction {
 public:
  explicit WorkerSteps(const StepCounter* counter) : fCounter(counter) {}
  void EndOfRunAction(const G4Run*) override { gSteps += fCounter->steps; }

 private:
  const StepCounter* fCounter;
};
class Actions : public G4VUserActionInitialization {
 public:
  void Build() const override
  {
    auto* counter = new StepCounter;
    SetUserAction(counter);
    SetUserAction(new WorkerSteps(counter));
  }
};

struct Timings {
  double init = 0., loop = 0., steps = 0.;
};

// Child: one whole job; writes its timings to the pipe.
[[noreturn]] void RunJob(const Job& job, int fd)
{
  using clock = std::chrono::steady_clock;
  Timings t;
  auto* rm = new G4RunManager;
  rm->SetUserInitialization(new HalfSpace(job.material));
  rm->SetUserInitialization(new FTFP_BERT(0));
  rm->SetUserAction(new Beam(job));
  auto* counter = new StepCounter;
  if (job.threads > 1) {
    rm->SetNumberOfThreads(job.threads);
    rm->SetUserInitialization(new Actions);
  } else {
    rm->SetUserAction(counter);
  }
  // the tables the dose job builds: of the particles its primary leads to, up to its energy
  // (the particles exist once their definitions are made; the physics list makes them anyway)
  G4Electron::Definition();
  G4Proton::Definition();
  G4Neutron::Definition();
  rm->SetPrimaryParticles({G4ParticleTable::GetParticleTable()->FindParticle(job.particle)},
                          job.energy * CLHEP::MeV);
  const auto t0 = clock::now();
  rm->Initialize();
  const auto t1 = clock::now();
  rm->BeamOn(1);
  const auto t2 = clock::now();
  t.init = std::chrono::duration<double>(t1 - t0).count();
  t.loop = std::chrono::duration<double>(t2 - t1).count();
  t.steps = double(job.threads > 1 ? gSteps.load() : counter->steps);
  if (::write(fd, &t, sizeof t) != ssize_t(sizeof t)) ::_exit(2);
  ::_exit(0);
}

void EmTransport(benchmark::State& state, Job job)
{
  Timings t;
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      RunJob(job, fds[1]);
    }
    ::close(fds[1]);
    const bool ok = ::read(fds[0], &t, sizeof t) == ssize_t(sizeof t);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double whole =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("job failed");
      return;
    }
    state.SetIterationTime(whole);
  }
  state.counters["event_loop_s"] = t.loop;
  state.counters["tables_s"] = t.init;
  state.counters["steps_per_s"] = t.loop > 0. ? t.steps / t.loop : 0.;
  state.counters["steps_per_primary"] = t.steps / kPrimaries;
}

// Reference toolkit, whole process on a 15-core EPYC: 1.72 s, 3.20 s, 0.61 s, 0.63 s; the
// target is five times faster.
BENCHMARK_CAPTURE(EmTransport, proton_100MeV_Al, Job{"proton", 100., "G4_Al"})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(EmTransport, proton_100MeV_Pb, Job{"proton", 100., "G4_Pb"})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(EmTransport, electron_10MeV_Al, Job{"e-", 10., "G4_Al"})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(EmTransport, electron_10MeV_Pb, Job{"e-", 10., "G4_Pb"})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);


const G4int kCores = G4int(std::max(1u, std::thread::hardware_concurrency()));
BENCHMARK_CAPTURE(EmTransport, proton_100MeV_Al_threads, Job{"proton", 100., "G4_Al", kCores})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(EmTransport, proton_100MeV_Pb_threads, Job{"proton", 100., "G4_Pb", kCores})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(EmTransport, electron_10MeV_Al_threads, Job{"e-", 10., "G4_Al", kCores})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(EmTransport, electron_10MeV_Pb_threads, Job{"e-", 10., "G4_Pb", kCores})
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
