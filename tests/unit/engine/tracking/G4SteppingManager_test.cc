// Transport through the application's geometries, the step order with toy processes, and
// re-initialisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "G4ChargedGeantino.hh"
#include "G4EventManager.hh"
#include "G4Exception.hh"
#include "G4StackManager.hh"
#include "G4Geantino.hh"
#include "G4ParticleTable.hh"
#include "G4ProcessManager.hh"
#include "G4TrackingManager.hh"
#include "G4Transportation.hh"
#include "G4UserEventAction.hh"
#include "G4VContinuousProcess.hh"
#include "G4VDiscreteProcess.hh"
#include "G4VRestProcess.hh"
#include "TransportFixture.hh"

using namespace orvel_test;

namespace {
// Adds a call count to the transport-only list, so that a test can tell whether a second
// initialisation attached the processes again.
class CountingPhysics : public G4TransportOnlyPhysics {
 public:
  void ConstructProcess() override {
    ++constructions;
    G4TransportOnlyPhysics::ConstructProcess();
  }
  int constructions = 0;
};

// One list shared by the tests below, made at the first call and never deleted. Its count
// therefore runs over the whole process and is not reset between tests.
CountingPhysics* Physics() {
  static auto* physics = new CountingPhysics();
  return physics;
}

G4Material* Nist(const char* name) { return G4NistManager::Instance()->FindOrBuildMaterial(name); }

// Diverts a stream into a string for as long as the object lives. Read str() before the scope
// closes, since the buffer goes with the object.
class Capture {
 public:
  // rdbuf(new) installs the new buffer and returns the old one, so a single call both diverts the
  // stream and saves what the destructor must put back.
  explicit Capture(std::ostream& s) : fStream(s), fOld(s.rdbuf(fBuffer.rdbuf())) {}
  // Runs on an exception too; otherwise the stream would go on writing to a destroyed buffer.
  ~Capture() { fStream.rdbuf(fOld); }
  std::string str() const { return fBuffer.str(); }

 private:
  std::ostream& fStream;
  // Must be declared before fOld: members are initialised in declaration order, and fOld's
  // initialiser already hands this buffer to the stream.
  std::ostringstream fBuffer;
  std::streambuf* fOld;
};

// Sets trajectory storing at the start of an event and, at its end, copies points, names and
// charges out by value, so the tests can compare them after BeamOn. The copies pile up over
// events; nothing here clears them.
class TrajectoryOn : public G4UserEventAction {
 public:
  void BeginOfEventAction(const G4Event*) override {
    // The setting lives in the shared tracking manager and outlasts this object, which is why the
    // tests set it to 0 once they are done.
    G4EventManager::GetEventManager()->GetTrackingManager()->SetStoreTrajectory(store);
  }
  void EndOfEventAction(const G4Event* event) override {
    container = event->GetTrajectoryContainer();
    if (container != nullptr) {
      for (auto* t : *container->GetVector()) {
        std::vector<G4ThreeVector> points;
        for (int i = 0; i < t->GetPointEntries(); ++i) points.push_back(t->GetPoint(i)->GetPosition());
        paths.push_back(points);
        names.push_back(t->GetParticleName());
        charges.push_back(t->GetCharge());
      }
    }
  }
  int store = 1;
  // Null after an event that stored no trajectories. The tests below check the pointer after the
  // run but read the copied values, not what it points to.
  const G4TrajectoryContainer* container = nullptr;
  std::vector<std::vector<G4ThreeVector>> paths;
  std::vector<std::string> names;
  std::vector<double> charges;
};

}  // namespace

// The source is at x = -200 mm and the target's face at 0, so the first step is 200 mm long. The
// second crosses the whole target and ends at the world's edge, with no energy lost by a neutral
// particle that has transport alone.
TEST(Transport, NeutralParticleCrossesTheHalfSpaceTarget) {
  G4RunManager* rm = RunManager();
  Configure(rm, new SlabDetector(Nist("G4_Pb"), false), Physics());
  Gun gun(G4Geantino::Definition());
  Recorder recorder;
  rm->SetUserAction(&gun);
  rm->SetUserAction(&recorder);
  rm->BeamOn(1);
  // SetUserAction is overloaded on the action's type, so a bare nullptr would be ambiguous; the
  // cast picks the stepping action. The recorder is a local and must be detached before it goes
  // out of scope.
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
  ASSERT_EQ(recorder.steps.size(), 2u);
  const StepRecord& first = recorder.steps[0];
  EXPECT_EQ(first.process, "Transportation");
  EXPECT_EQ(first.status, fGeomBoundary);
  EXPECT_EQ(first.preVolume, "World");
  EXPECT_EQ(first.postVolume, "Target");
  EXPECT_DOUBLE_EQ(first.post.x(), 0.0);
  EXPECT_DOUBLE_EQ(first.length, 200.0);
  EXPECT_EQ(first.trackID, 1);
  EXPECT_EQ(first.parentID, 0);
  const StepRecord& last = recorder.steps[1];
  EXPECT_EQ(last.process, "Transportation");
  EXPECT_EQ(last.status, fWorldBoundary);
  EXPECT_EQ(last.preVolume, "Target");
  EXPECT_EQ(last.postVolume, "(none)");
  EXPECT_DOUBLE_EQ(last.post.x(), 2.5e7);
  EXPECT_EQ(last.deposit, 0.0);
  EXPECT_EQ(last.delta, 0.0);
}

TEST(Transport, ThinTargetWorldWithoutTheSourceIsReported) {
  G4RunManager* rm = RunManager();
  // A 1 mm slab: the world reaches only 10 mm upstream, the source sits at -200 mm.
  Configure(rm, new SlabDetector(Nist("G4_Al"), true, 0.5 * mm), Physics());
  Gun gun(G4Geantino::Definition(), 3);
  Recorder recorder;
  rm->SetUserAction(&gun);
  rm->SetUserAction(&recorder);
  std::string warning;
  {
    // The inner block limits the diversion to this one run; the text is copied out before cerr
    // gets its own buffer back.
    Capture err(std::cerr);
    EXPECT_NO_THROW(rm->BeamOn(1));
    warning = err.str();
  }
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
  // None of the three primaries was tracked: the run reports them and carries on instead of
  // throwing.
  EXPECT_TRUE(recorder.steps.empty());
  EXPECT_NE(warning.find("3 primary particle(s)"), std::string::npos) << warning;
  EXPECT_NE(warning.find("outside the world"), std::string::npos) << warning;
  EXPECT_NE(warning.find("-200"), std::string::npos) << warning;
}

// Runs two different geometries one after the other on the same run manager and physics list.
// Volumes or materials kept from the first would show up in the second's step ends or names.
TEST(Transport, ReinitialisationUsesTheNewGeometryAndMaterials) {
  G4RunManager* rm = RunManager();
  Gun gun(G4Geantino::Definition(), 2);
  rm->SetUserAction(&gun);
  struct MaterialRecorder : G4UserSteppingAction {
    void UserSteppingAction(const G4Step* step) override {
      // A step that leaves the world has no volume after it, hence no material to name. It still
      // adds its end point, so ends can be longer than materials.
      if (step->GetPostStepPoint()->GetPhysicalVolume() != nullptr) {
        materials.push_back(step->GetPostStepPoint()->GetMaterial()->GetName());
      }
      ends.push_back(step->GetPostStepPoint()->GetPosition().x());
    }
    std::vector<std::string> materials;
    std::vector<double> ends;
  } first, second;

  Configure(rm, new SlabDetector(Nist("G4_Pb"), false), Physics());
  rm->SetUserAction(&first);
  rm->BeamOn(1);
  Configure(rm, new SlabDetector(Nist("G4_Cu"), true, 20 * mm), Physics());
  rm->SetUserAction(&second);
  rm->BeamOn(1);
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));

  // Two primaries, each with one step that enters the lead and one that leaves the world; the
  // latter adds no name.
  EXPECT_EQ(first.materials, (std::vector<std::string>{"G4_Pb", "G4_Pb"}));
  // Thin slab of half-thickness 20 mm in a world of 400 mm: entry, exit, world boundary.
  EXPECT_EQ(second.materials, (std::vector<std::string>{"G4_Cu", "G4_Galactic", "G4_Cu",
                                                        "G4_Galactic"}));
  // Three steps for each of two primaries: six ends, but four names above, as the two steps to 400
  // leave the world.
  EXPECT_EQ(second.ends, (std::vector<double>{-20, 20, 400, -20, 20, 400}));
  // The new geometry must not construct the processes a second time. The count covers earlier
  // tests in the same process too, since they share the list.
  EXPECT_EQ(Physics()->constructions, 1);
}

TEST(Transport, TrajectoriesOnlyWhenAskedAndMatchingTheSteps) {
  G4RunManager* rm = RunManager();
  Configure(rm, new SlabDetector(Nist("G4_Fe"), true, 20 * mm), Physics());
  Gun gun(G4ChargedGeantino::Definition(), 2);
  Recorder recorder;
  TrajectoryOn events;
  rm->SetUserAction(&gun);
  rm->SetUserAction(&recorder);
  rm->SetUserAction(&events);
  // First run with storing off: the event must have no container at all, not an empty one.
  events.store = 0;
  rm->BeamOn(1);
  EXPECT_EQ(events.container, nullptr);
  EXPECT_TRUE(events.paths.empty());

  events.store = 1;
  // Drops the first run's steps, so that index k below starts at the first step of the run whose
  // trajectories were kept.
  recorder.steps.clear();
  rm->BeamOn(1);
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
  rm->SetUserAction(static_cast<G4UserEventAction*>(nullptr));
  G4EventManager::GetEventManager()->GetTrackingManager()->SetStoreTrajectory(0);
  ASSERT_EQ(events.paths.size(), 2u);
  // The last primary is tracked first (LIFO); each path is its start plus every step end.
  size_t k = 0;
  for (size_t t = 0; t < events.paths.size(); ++t) {
    EXPECT_EQ(events.names[t], "chargedgeantino");
    EXPECT_DOUBLE_EQ(events.charges[t], 1.0);
    const auto& path = events.paths[t];
    // The start and three step ends: entry at -20, exit at 20 and the world's edge at 400.
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path[0], G4ThreeVector(-200, 0, 0));
    // k is not reset between paths: it walks the recorded steps of both tracks in sequence, so
    // this also checks that trajectories are stored in tracking order.
    for (size_t i = 1; i < path.size(); ++i) EXPECT_EQ(path[i], recorder.steps[k++].post);
  }
  // With three steps a track, records 0 to 2 belong to track 2 and records 3 to 5 to track 1.
  EXPECT_EQ(recorder.steps[0].trackID, 2);
  EXPECT_EQ(recorder.steps[3].trackID, 1);
}

// A repeated vertex stands for its copies: each becomes a track only when the one before has
// ended (the stack never holds two primaries), in the order a full stack would give (IDs from
// N down to 1), and beyond the trajectory limit trajectories are counted, not kept.
TEST(Transport, RepeatedPrimariesAreFedOneAtATimeAndTrajectoriesCapped) {
  G4RunManager* rm = RunManager();
  Configure(rm, new SlabDetector(Nist("G4_Fe"), true, 20 * mm), Physics());
  struct OneVertex : G4VUserPrimaryGeneratorAction {
    void GeneratePrimaries(G4Event* event) override {
      gun.SetParticlePosition({-200 * mm, 0, 0});
      gun.SetParticleMomentumDirection({1, 0, 0});
      gun.GeneratePrimaryVertex(event);
      // The 500 is the total, the stored vertex included: the event then reports 500 vertices
      // while holding one.
      event->RepeatLastPrimaryVertex(500);
      vertices = event->GetNumberOfPrimaryVertex();
      stored = event->GetNumberOfStoredVertices();
    }
    G4ParticleGun gun{G4ChargedGeantino::Definition(), 1};
    int vertices = 0, stored = 0;
  } generator;
  struct StackWatch : G4UserSteppingAction {
    void UserSteppingAction(const G4Step* step) override {
      // Looks at a track's first step alone, so an ID is noted once and the stack is sampled just
      // after the track was taken from it.
      if (step->GetTrack()->GetCurrentStepNumber() != 1) return;
      order.push_back(step->GetTrack()->GetTrackID());
      // Keeps the largest number of tracks seen waiting while another is tracked. Zero at the end
      // means that no copy was stacked ahead of its turn.
      waiting = std::max(waiting, G4EventManager::GetEventManager()->GetStackManager()->GetNTotalTrack());
    }
    std::vector<int> order;
    int waiting = 0;
  } watch;
  struct Counting : TrajectoryOn {
    void EndOfEventAction(const G4Event* event) override {
      // The base version must run first, as it sets the container that the next line reads.
      TrajectoryOn::EndOfEventAction(event);
      if (container != nullptr) notKept = container->GetNumberNotKept();
    }
    std::size_t notKept = 0;
  } events;
  rm->SetUserAction(&generator);
  rm->SetUserAction(&watch);
  rm->SetUserAction(&events);
  // Fewer than the 500 tracks, so that both outcomes occur: 99 kept and 401 counted, together 500.
  G4EventManager::GetEventManager()->SetTrajectoryLimit(99);
  rm->BeamOn(1);
  G4EventManager::GetEventManager()->SetTrajectoryLimit(0);
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
  rm->SetUserAction(static_cast<G4UserEventAction*>(nullptr));
  G4EventManager::GetEventManager()->GetTrackingManager()->SetStoreTrajectory(0);

  EXPECT_EQ(generator.vertices, 500);
  EXPECT_EQ(generator.stored, 1);
  ASSERT_EQ(watch.order.size(), 500u);
  // The first track has ID 500 and the last, at i = 499, has ID 1.
  for (int i = 0; i < 500; ++i) EXPECT_EQ(watch.order[static_cast<std::size_t>(i)], 500 - i);
  EXPECT_EQ(watch.waiting, 0);
  ASSERT_EQ(events.paths.size(), 99u);
  EXPECT_EQ(events.notKept, 401u);
}

// Toy physics for the step order: a continuous loss of 1 MeV/mm limiting steps to 2 mm, a
// discrete interaction (mean free path 10 mm) that leaves a quarter of the energy locally and
// emits two neutral secondaries of a quarter each, and an at-rest process.
namespace {
// Takes 1 MeV for each mm of the step outside vacuum. The step limit and the loss use the same
// rate, so a track near its end stops at zero energy instead of overshooting.
class ToyLoss : public G4VContinuousProcess {
 public:
  ToyLoss() : G4VContinuousProcess("toyLoss") {}
  G4VParticleChange* AlongStepDoIt(const G4Track& track, const G4Step& step) override {
    aParticleChange.Initialize(track);
    if (track.GetMaterial()->GetName() == "G4_Galactic") return &aParticleChange;
    // A full 2 mm step costs 2 MeV. The minimum keeps rounding, or a step longer than the range,
    // from making the energy negative. Whatever the track loses is deposited, so the sum is kept.
    const double loss = std::min(track.GetKineticEnergy(), 1.0 * MeV / mm * step.GetStepLength());
    aParticleChange.ProposeEnergy(track.GetKineticEnergy() - loss);
    aParticleChange.ProposeLocalEnergyDeposit(loss);
    return &aParticleChange;
  }

 protected:
  G4double GetContinuousStepLimit(const G4Track& track, G4double, G4double, G4double&) override {
    // At most 2 mm, and never beyond the residual range.
    if (track.GetMaterial()->GetName() == "G4_Galactic") return DBL_MAX;
    // With 10 MeV left the limit is 2 mm; with 0.5 MeV left it is 0.5 mm, exactly what that energy
    // can cover.
    return std::min(2.0 * mm, track.GetKineticEnergy() / (1.0 * MeV / mm));
  }
};

// Splits the energy in four equal parts: from 40 MeV the track keeps 10, 10 are deposited and two
// geantinos take 10 each. Nothing is lost, which the conservation test relies on.
class ToyHit : public G4VDiscreteProcess {
 public:
  ToyHit() : G4VDiscreteProcess("toyHit") {}
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override {
    aParticleChange.Initialize(track);
    const double e = track.GetKineticEnergy();
    aParticleChange.ProposeEnergy(e / 4);
    aParticleChange.ProposeLocalEnergyDeposit(e / 4);
    aParticleChange.SetNumberOfSecondaries(2);
    for (double y : {1.0, -1.0}) {
      aParticleChange.AddSecondary(
          new G4DynamicParticle(G4Geantino::Definition(), G4ThreeVector(1, y, 0), e / 4));
    }
    ++hits;
    // The base class discards the used-up interaction count and returns the particle change, so
    // the next proposal draws a new count. Returning the change directly would skip that.
    return G4VDiscreteProcess::PostStepDoIt(track, step);
  }
  // Adds up over every test that uses the toy, as the process is built once; compare values from
  // before and after a run.
  int hits = 0;
  // What each proposal saw: the track, the step before it, and the interaction lengths
  // traversed since the count was drawn (the loop has shrunk the count by then).
  struct Seen {
    int track;
    double previous, traversed, lambda;
  };
  std::vector<Seen> seen;

 protected:
  G4double GetMeanFreePath(const G4Track& track, G4double previous, G4ForceCondition*) override {
    const double lambda = track.GetMaterial()->GetName() == "G4_Galactic" ? DBL_MAX : 10.0 * mm;
    // Noted at the moment of proposing, so consecutive entries of a track show the count before
    // and after one step.
    seen.push_back({track.GetTrackID(), previous, GetTotalNumberOfInteractionLengthTraversed(),
                    lambda});
    return lambda;
  }
};

// Ends a stopped toy. A mean life of zero lets it act at once, and the kill status keeps the track
// from being stepped again.
class ToyRest : public G4VRestProcess {
 public:
  ToyRest() : G4VRestProcess("toyRest") {}
  G4VParticleChange* AtRestDoIt(const G4Track& track, const G4Step& step) override {
    aParticleChange.Initialize(track);
    aParticleChange.ProposeTrackStatus(fStopAndKill);
    ++rests;
    return G4VRestProcess::AtRestDoIt(track, step);
  }
  int rests = 0;

 protected:
  G4double GetMeanLifeTime(const G4Track&, G4ForceCondition*) override { return 0.0; }
};

// Builds the particle and its processes at the first call and hands back the same ones later,
// because the particle table is global and the test counters live in the processes.
G4ParticleDefinition* ToyParticle(ToyLoss*& loss, ToyHit*& hit, ToyRest*& rest) {
  static G4ParticleDefinition* toy = nullptr;
  static ToyLoss* sLoss;
  static ToyHit* sHit;
  static ToyRest* sRest;
  if (toy == nullptr) {
    toy = G4ParticleTable::GetParticleTable()->Insert(new G4ParticleDefinition(
        "toy", 100 * MeV, eplus, 0, "toy", "", 0, 0, 0, 0, true, -1));
    auto* manager = new G4ProcessManager(toy);
    toy->SetProcessManager(manager);
    // The three numbers order the at-rest, along-step and post-step actions. Transportation comes
    // first along the step and the loss second, and neither acts at rest. The toy gets its own
    // transportation because its process manager is filled by hand here.
    manager->AddProcess(new G4Transportation(), ordInActive, 0, 0);
    manager->AddProcess(sLoss = new ToyLoss(), ordInActive, 1, ordInActive);
    manager->AddDiscreteProcess(sHit = new ToyHit());
    manager->AddRestProcess(sRest = new ToyRest());
  }
  loss = sLoss;
  hit = sHit;
  rest = sRest;
  return toy;
}
}  // namespace

TEST(SteppingLoop, StepOrderSecondariesAndEnergyConservation) {
  ToyLoss* loss;
  ToyHit* hit;
  ToyRest* rest;
  G4ParticleDefinition* toy = ToyParticle(loss, hit, rest);
  G4RunManager* rm = RunManager();
  Configure(rm, new SlabDetector(Nist("G4_Pb"), false), Physics());
  // At 1 MeV/mm a 50 MeV toy goes at most 50 mm into a target that is far deeper, so all 20 must
  // stop inside it. Hits only shorten the path.
  const double energy = 50 * MeV;
  Gun gun(toy, 20, energy);
  Recorder recorder;
  rm->SetUserAction(&gun);
  rm->SetUserAction(&recorder);
  // The counters still hold the hits and rests of earlier tests, so the checks use differences.
  const int hitsBefore = hit->hits, restsBefore = rest->rests;
  rm->BeamOn(1);
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));

  int hits = 0, secondarySteps = 0;
  for (const auto& s : recorder.steps) {
    if (s.particle == "toy") {
      if (s.process == "toyHit") {
        ++hits;
        EXPECT_EQ(s.status, fPostStepDoItProc);
        EXPECT_EQ(s.secondaries, 2u);
      } else if (s.process == "toyLoss") {
        EXPECT_EQ(s.status, fAlongStepDoItProc);
        EXPECT_LE(s.length, 2.0 + 1e-12);
        EXPECT_EQ(s.secondaries, 0u);
      } else if (s.process == "toyRest") {
        EXPECT_EQ(s.status, fAtRestDoItProc);
        EXPECT_EQ(s.length, 0.0);
      } else {
        EXPECT_EQ(s.process, "Transportation");
      }
      // The continuous loss is the step's deposit unless a hit added its quarter.
      if (s.process != "toyHit" && s.process != "toyRest") {
        // Holds for loss and transport steps. In a hit from 20 MeV the track gives up 15 but
        // deposits 5, the other 10 leaving with the secondaries, so hits are left out.
        EXPECT_NEAR(s.deposit, -s.delta, 1e-9);
      }
    } else {
      ++secondarySteps;
      EXPECT_EQ(s.particle, "geantino");
      EXPECT_GT(s.parentID, 0);
      EXPECT_GT(s.trackID, 20);  // primaries are 1..20
    }
  }
  // The steps credited to the hit process must match the number of times it really ran.
  EXPECT_EQ(hits, hit->hits - hitsBefore);
  EXPECT_GT(hits, 0);
  EXPECT_EQ(rest->rests - restsBefore, 20);  // every primary stops and acts at rest
  EXPECT_GT(secondarySteps, 0);
}

TEST(SteppingLoop, EnergyIsConservedExactly) {
  ToyLoss* loss;
  ToyHit* hit;
  ToyRest* rest;
  G4ParticleDefinition* toy = ToyParticle(loss, hit, rest);
  G4RunManager* rm = RunManager();
  Configure(rm, new SlabDetector(Nist("G4_Pb"), false), Physics());
  const double energy = 30 * MeV;
  const int n = 10;
  Gun gun(toy, n, energy);
  // Deposits plus the kinetic energy leaving the world equal what came in.
  struct Ledger : G4UserSteppingAction {
    void UserSteppingAction(const G4Step* step) override {
      deposit += step->GetTotalEnergyDeposit();
      // Energy is booked as escaped at the world's edge alone; at other step ends the track still
      // carries it, and adding it there would count it repeatedly.
      if (step->GetPostStepPoint()->GetStepStatus() == fWorldBoundary) {
        escaped += step->GetPostStepPoint()->GetKineticEnergy();
      }
    }
    double deposit = 0, escaped = 0;
  } ledger;
  rm->SetUserAction(&gun);
  rm->SetUserAction(&ledger);
  rm->BeamOn(1);
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
  // The tolerance is relative: 300 MeV come in, so the sum may be off by 3e-7 MeV.
  EXPECT_NEAR(ledger.deposit + ledger.escaped, n * energy, 1e-9 * n * energy);
  // Shows that geantinos did carry energy out; without any hit the balance would hold by deposits
  // alone.
  EXPECT_GT(ledger.escaped, 0.0);
}

TEST(SteppingLoop, SecondariesKilledInTheSteppingActionAreNeverTracked) {
  ToyLoss* loss;
  ToyHit* hit;
  ToyRest* rest;
  G4ParticleDefinition* toy = ToyParticle(loss, hit, rest);
  G4RunManager* rm = RunManager();
  Configure(rm, new SlabDetector(Nist("G4_Pb"), false), Physics());
  Gun gun(toy, 5, 40 * MeV);
  Recorder recorder;
  recorder.killSecondaries = true;
  rm->SetUserAction(&gun);
  rm->SetUserAction(&recorder);
  rm->BeamOn(1);
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
  size_t made = 0;
  for (const auto& s : recorder.steps) {
    EXPECT_EQ(s.particle, "toy");
    made += s.secondaries;
  }
  // Guards against an empty pass: secondaries must have been made for their absence from the steps
  // to mean anything.
  EXPECT_GT(made, 0u);
}

// Each step shrinks a discrete process's count by the true path over the mean free path that
// was proposed with, before the process proposes again; a hit draws a fresh count.
TEST(SteppingLoop, InteractionLengthsShrinkByEveryStep) {
  ToyLoss* loss;
  ToyHit* hit;
  ToyRest* rest;
  G4ParticleDefinition* toy = ToyParticle(loss, hit, rest);
  G4RunManager* rm = RunManager();
  Configure(rm, new SlabDetector(Nist("G4_Pb"), false), Physics());
  Gun gun(toy, 20, 40 * MeV);
  rm->SetUserAction(&gun);
  // The list grows through every run with the toy, so earlier entries must go before this run's
  // are compared pairwise.
  hit->seen.clear();
  rm->BeamOn(1);
  const auto& seen = hit->seen;
  int shrunk = 0, fresh = 0;
  for (std::size_t k = 1; k < seen.size(); ++k) {
    const auto& a = seen[k - 1];
    const auto& b = seen[k];
    if (a.track != b.track || b.traversed == 0.0) {
      ++fresh;  // a new track, or a new count after a hit
      continue;
    }
    // With 0.3 lengths traversed, a mean free path of 10 mm and a step of 2 mm, the next proposal
    // must see 0.5. The earlier entry's path applies, as the step was made with it; in vacuum it
    // is DBL_MAX and adds nothing.
    const double expected = a.traversed + (a.lambda < DBL_MAX ? b.previous / a.lambda : 0.0);
    EXPECT_NEAR(b.traversed, expected, 1e-12 * (1.0 + expected)) << "proposal " << k;
    ++shrunk;
  }
  EXPECT_GT(shrunk, 40);
  // Twenty tracks in a row give 19 changes of track, as the loop starts at the second entry, so
  // passing 20 also needs entries with nothing traversed inside a track.
  EXPECT_GT(fresh, 20);
}

TEST(SteppingLoop, FatalExceptionFromAnEventIsCatchableAndTheEngineRunsOn) {
  G4RunManager* rm = RunManager();
  Configure(rm, new SlabDetector(Nist("G4_Pb"), false), Physics());
  Gun gun(G4Geantino::Definition());
  struct Thrower : G4UserSteppingAction {
    void UserSteppingAction(const G4Step*) override {
      G4Exception("Thrower", "TEST1", FatalException, "deliberate failure");
    }
  } thrower;
  rm->SetUserAction(&gun);
  rm->SetUserAction(&thrower);
  try {
    rm->BeamOn(1);
    // Reached only if BeamOn returns normally, which would mean the exception was swallowed on the
    // way.
    FAIL() << "no exception";
  } catch (const G4FatalException& e) {
    EXPECT_EQ(e.GetDescription(), "deliberate failure");
  }
  // The failed event must leave the engine idle, ready for the next BeamOn, not stuck in the state
  // it threw from.
  EXPECT_EQ(G4StateManager::GetStateManager()->GetCurrentState(), G4State_Idle);
  Recorder recorder;
  rm->SetUserAction(&recorder);
  rm->BeamOn(1);
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
  // The same two steps as in the half-space test above, so the aborted event left no track or step
  // behind to be counted here.
  EXPECT_EQ(recorder.steps.size(), 2u);
}
