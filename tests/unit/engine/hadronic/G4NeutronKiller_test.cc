#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "FTFP_BERT.hh"
#include "G4DynamicParticle.hh"
#include "G4Neutron.hh"
#include "G4NeutronKiller.hh"
#include "G4NeutronTrackingCut.hh"
#include "G4NistManager.hh"
#include "G4ProcessManager.hh"
#include "G4Proton.hh"
#include "G4StepPoint.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"
#include "../tracking/TransportFixture.hh"

// The killer proposes no length (a step of zero) for a late neutron made by a reaction only, and
// then leaves the neutron's whole kinetic energy on the spot.
TEST(G4NeutronKiller, KillsLateNeutronsMadeByReactionsAndDepositsTheirEnergy) {
  EXPECT_DOUBLE_EQ(G4NeutronKiller().GetTimeLimit(), 10. * microsecond);
  EXPECT_TRUE(G4NeutronKiller().IsApplicable(*G4Neutron::Definition()));
  EXPECT_FALSE(G4NeutronKiller().IsApplicable(*G4Proton::Definition()));
  struct Case {
    G4int parent;
    G4double time, limit;  // [ns]
    bool killed;
  } cases[] = {{1, 9.999e3, 1.e4, false}, {1, 1.0001e4, 1.e4, true}, {0, 1.e6, 1.e4, false},
               {3, 25., 20., true},       {3, 15., 20., false}};
  for (const Case& c : cases) {
    G4NeutronKiller killer;
    killer.SetTimeLimit(c.limit);
    G4Track track(new G4DynamicParticle(G4Neutron::Definition(), G4ThreeVector(1., 0., 0.),
                                        2. * MeV),
                  c.time, G4ThreeVector(5., 0., 0.));
    track.SetParentID(c.parent);
    G4ForceCondition condition = Forced;
    const G4double length = killer.PostStepGetPhysicalInteractionLength(track, 1., &condition);
    EXPECT_EQ(condition, NotForced);
    EXPECT_EQ(length, c.killed ? 0. : DBL_MAX) << "parent " << c.parent << " at " << c.time;
    if (!c.killed) continue;
    G4Step step;
    auto* change = static_cast<G4ParticleChange*>(killer.PostStepDoIt(track, step));
    EXPECT_EQ(change->GetTrackStatus(), fStopAndKill);
    EXPECT_EQ(change->GetEnergy(), 0.);
    EXPECT_EQ(change->GetLocalEnergyDeposit(), 2. * MeV);
    EXPECT_EQ(change->GetNumberOfSecondaries(), 0);
  }
}

namespace {

// Tallies the neutrons of a run: those made by reactions that start a step past the limit, and
// how their steps end.
class NeutronWatch : public G4UserSteppingAction {
 public:
  explicit NeutronWatch(G4double limit) : fLimit(limit) {}
  void UserSteppingAction(const G4Step* step) override {
    const G4Track* track = step->GetTrack();
    if (track->GetDefinition() != G4Neutron::Definition()) return;
    const G4StepPoint* pre = step->GetPreStepPoint();
    const G4VProcess* process = step->GetPostStepPoint()->GetProcessDefinedStep();
    const bool byKiller = process != nullptr && process->GetProcessName() == "nKiller";
    if (track->GetParentID() == 0) {
      if (pre->GetPhysicalVolume() != nullptr && pre->GetPhysicalVolume()->GetName() == "Target")
        primaryInTarget = true;
      primaryKilled += byKiller ? 1 : 0;
      primaryLate = primaryLate || pre->GetGlobalTime() > fLimit;
      return;
    }
    if (!(pre->GetGlobalTime() > fLimit)) {
      earlyKills += byKiller ? 1 : 0;
      return;
    }
    ++lateSteps;
    // the late step is the killer's: of no length, with the whole energy left on the spot
    if (byKiller && step->GetStepLength() == 0. && track->GetTrackStatus() == fStopAndKill &&
        step->GetTotalEnergyDeposit() == pre->GetKineticEnergy() && step->GetSecondary()->empty())
      ++kills;
  }
  long lateSteps = 0, kills = 0, earlyKills = 0, primaryKilled = 0;
  bool primaryInTarget = false, primaryLate = false;

 private:
  G4double fLimit;
};

}  // namespace

// Whole runs with the reference list: its neutrons carry the 10 us cut; with the cut set to 20 ns
// every neutron that protons in lead make dies at its first step past it, and a slow neutron the
// run fires itself (1 eV: 14 us through the 200 mm of vacuum) still reaches the target.
TEST(G4NeutronKiller, TheReferenceListCutsNeutronsMadeByReactionsOnly) {
  const orvel_test::ChildOutput child = orvel_test::RunInChild([](std::string& bytes) {
    std::ostringstream out;
    const G4double limit = 20. * ns;
    auto* list = new FTFP_BERT(0);
    const auto* standard =
        dynamic_cast<const G4NeutronTrackingCut*>(list->GetPhysics("neutronTrackingCut"));
    out << "default " << (standard != nullptr ? standard->GetTimeLimit() : -1.) << "\n";
    auto* cut = new G4NeutronTrackingCut(0);
    cut->SetTimeLimit(limit);
    list->ReplacePhysics(cut);
    G4RunManager* rm = orvel_test::RunManager();
    G4Material* lead = G4NistManager::Instance()->FindOrBuildMaterial("G4_Pb");
    orvel_test::Configure(rm, new orvel_test::SlabDetector(lead, false), list);
    const auto* killer = dynamic_cast<const G4NeutronKiller*>(
        G4Neutron::Definition()->GetProcessManager()->GetProcess("nKiller"));
    out << "set " << (killer != nullptr ? killer->GetTimeLimit() : -1.) << "\n";
    NeutronWatch watch(limit);
    rm->SetUserAction(&watch);
    orvel_test::Gun protons(G4Proton::Definition(), 1, 100. * MeV);
    rm->SetUserAction(&protons);
    rm->BeamOn(40);
    orvel_test::Gun slow(G4Neutron::Definition(), 1, 1. * eV);
    rm->SetUserAction(&slow);
    rm->BeamOn(2);
    rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
    out << "late " << watch.lateSteps << "\nkills " << watch.kills << "\nearly "
        << watch.earlyKills << "\nprimary_killed " << watch.primaryKilled << "\nprimary_in "
        << watch.primaryInTarget << "\nprimary_late " << watch.primaryLate << "\n";
    bytes = out.str();
    return 0;
  });
  ASSERT_TRUE(child.ok) << child.bytes;
  std::map<std::string, double> v;
  std::istringstream in(child.bytes);
  std::string key;
  double value;
  while (in >> key >> value) v[key] = value;
  EXPECT_DOUBLE_EQ(v["default"], 10. * microsecond) << child.bytes;
  EXPECT_DOUBLE_EQ(v["set"], 20. * ns) << child.bytes;
  EXPECT_GT(v["kills"], 0.) << child.bytes;
  EXPECT_EQ(v["late"], v["kills"]) << child.bytes;
  EXPECT_EQ(v["early"], 0.) << child.bytes;
  EXPECT_EQ(v["primary_killed"], 0.) << child.bytes;
  EXPECT_EQ(v["primary_in"], 1.) << child.bytes;
  EXPECT_EQ(v["primary_late"], 1.) << child.bytes;
}
