#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FTFP_BERT.hh"
#include "G4DynamicParticle.hh"
#include "G4HadronElasticProcess.hh"
#include "G4HadronInelasticProcess.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4Neutron.hh"
#include "G4NeutronCaptureProcess.hh"
#include "G4NeutronGeneralProcess.hh"
#include "G4NistManager.hh"
#include "G4ProcessManager.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"
#include "../tracking/TransportFixture.hh"

namespace {

// The three channels and the general process over them, registered as the reference list does
// (the channels in no part of a step), in a manager of their own.
struct Registered {
  G4ProcessManager manager{G4Neutron::Definition()};
  G4HadronicProcess* channels[3] = {new G4HadronElasticProcess("hadElastic"),
                                    new G4HadronInelasticProcess("neutronInelastic"),
                                    new G4NeutronCaptureProcess("nCapture")};
  G4NeutronGeneralProcess* general =
      new G4NeutronGeneralProcess(channels[0], channels[1], channels[2]);
  Registered() {
    for (G4HadronicProcess* c : channels) {
      manager.AddProcess(c);
      c->SetParticle(G4Neutron::Definition());
    }
    manager.AddDiscreteProcess(general);
  }
};

// The proton's two channels under one general process, the same way.
struct RegisteredProton {
  G4ProcessManager manager{G4Proton::Definition()};
  G4HadronicProcess* channels[2] = {new G4HadronElasticProcess("hadElastic"),
                                    new G4HadronInelasticProcess("protonInelastic")};
  G4HadronGeneralProcess* general = new G4HadronGeneralProcess(
      {channels[0], channels[1]}, G4Proton::Definition(), "pGeneral");
  RegisteredProton() {
    for (G4HadronicProcess* c : channels) {
      manager.AddProcess(c);
      c->SetParticle(G4Proton::Definition());
    }
    manager.AddDiscreteProcess(general);
  }
};

const G4MaterialCutsCouple* Couple(const char* name) {
  return G4ProductionCutsTable::GetProductionCutsTable()->FindOrBuildCouple(
      G4NistManager::Instance()->FindOrBuildMaterial(name));
}

}  // namespace

// The step proposal's summed table follows the channels' own answers, and the pick at an energy
// takes each channel by its share there, never one without a cross section (nor one the process
// does not have): for the neutron's three channels in lead and water, from thermal energies (no
// inelastic channel) through the lead threshold (0.86 MeV) and the 14 MeV join to 250 MeV, and
// for the proton's two, from below the Coulomb barriers to 250 MeV.
namespace {
void ExpectSumsAndPicks(G4HadronGeneralProcess* general, G4HadronicProcess* const* channels,
                        int n, const std::vector<G4double>& energies, const char* particle) {
  // The summed look-up against the sum of the channels' own, over the whole grid (2000 energies
  // off its points) in a compound, a light and a heavy element: the table is built to keep
  // kSumTolerance at seven points across every interval, so a little more is allowed between.
  for (const char* material : {"G4_WATER", "G4_C", "G4_Pb"}) {
    const G4MaterialCutsCouple* couple = Couple(material);
    for (int j = 0; j < 2000; ++j) {
      const G4double e = G4HadronicProcess::kTableMin * std::pow(10., 16. * (j + 0.37) / 2000.);
      G4double sum = 0.;
      for (int k = 0; k < n; ++k) sum += channels[k]->GetCrossSectionPerVolume(e, couple);
      EXPECT_NEAR(general->GetCrossSectionPerVolume(e, couple), sum,
                  1.5 * G4HadronGeneralProcess::kSumTolerance * sum)
          << particle << " in " << material << " " << e << " MeV";
    }
  }
  for (const char* material : {"G4_Pb", "G4_WATER"}) {
    const G4MaterialCutsCouple* couple = Couple(material);
    for (G4double e : energies) {
      G4double sigma[3] = {0., 0., 0.}, sum = 0.;
      for (int k = 0; k < n; ++k) {
        sigma[k] = channels[k]->GetCrossSectionPerVolume(e, couple);
        sum += sigma[k];
      }
      if (sum == 0.) {
        // below the Coulomb barrier nothing interacts: no channel
        EXPECT_EQ(general->SelectChannel(e, couple, 0.5), -1) << particle << " " << e << " MeV";
        continue;
      }
      // u runs over [0, 1): each channel is picked for a share of the u equal to its share of
      // the sum, to the scan's resolution and the tables' kSumTolerance, and one with none
      // never.
      const int scan = 100000;
      int picked[3] = {0, 0, 0};
      for (int j = 0; j < scan; ++j) {
        const G4int k = general->SelectChannel(e, couple, (j + 0.5) / scan);
        ASSERT_TRUE(k >= 0 && k < n) << particle << " picked channel " << k;
        ASSERT_GT(sigma[k], 0.) << particle << " in " << material << " " << e
                                << " MeV picked channel " << k;
        ++picked[k];
      }
      for (int k = 0; k < n; ++k) {
        EXPECT_NEAR(picked[k] / double(scan), sigma[k] / sum,
                    1.5 / scan + G4HadronGeneralProcess::kSumTolerance * sigma[k] / sum)
            << particle << " in " << material << " " << e << " MeV channel " << k;
      }
      // the end of the range, where rounding could run past the last share
      const G4int last = general->SelectChannel(e, couple, 1. - 1e-16);
      ASSERT_TRUE(last >= 0 && last < n);
      EXPECT_GT(sigma[last], 0.);
      EXPECT_EQ(general->SelectChannel(e, couple, 0.), 0);
    }
  }
  // nothing to interact with: no channel
  EXPECT_EQ(general->SelectChannel(0., Couple("G4_Pb"), 0.5), -1);
  EXPECT_EQ(general->GetCrossSectionPerVolume(0., Couple("G4_Pb")), 0.);
}
}  // namespace

TEST(G4NeutronGeneralProcess, SumsTheChannelsAndPicksEachByItsShare) {
  Registered r;
  EXPECT_EQ(r.manager.GetPostStepProcessVector(typeDoIt)->size(), 1u);
  EXPECT_EQ(r.manager.GetProcessListLength(), 4);
  ExpectSumsAndPicks(r.general, r.channels, 3,
                     {2.53e-8, 1e-6, 3.3e-4, 0.1, 0.9, 1.3, 7.7, 13.9, 14.1, 250.}, "neutron");
  RegisteredProton p;
  EXPECT_EQ(p.manager.GetPostStepProcessVector(typeDoIt)->size(), 1u);
  EXPECT_TRUE(p.general->IsApplicable(*G4Proton::Definition()));
  EXPECT_FALSE(p.general->IsApplicable(*G4Neutron::Definition()));
  ExpectSumsAndPicks(p.general, p.channels, 2, {1., 4., 8., 12., 20., 60., 100., 250.}, "proton");
}

// A worker's copy of the manager gives the copied general process the copied channels, never
// the master's (whose look-up state another thread would share).
TEST(G4NeutronGeneralProcess, AWorkersCopyUsesTheChannelsOfItsOwnManager) {
  Registered r;
  std::map<const G4VProcess*, G4VProcess*> copies;
  G4ProcessManager* copy = r.manager.MakeWorkerCopy(copies);
  ASSERT_NE(copy, nullptr);
  auto* general = dynamic_cast<G4NeutronGeneralProcess*>(copies.at(r.general));
  ASSERT_NE(general, nullptr);
  G4Track track(new G4DynamicParticle(G4Neutron::Definition(), G4ThreeVector(1., 0., 0.), 1.),
                0., G4ThreeVector());
  general->StartTracking(&track);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(general->GetChannel(k), copies.at(r.channels[k])) << k;
    EXPECT_NE(general->GetChannel(k), r.channels[k]) << k;
  }
  const G4MaterialCutsCouple* lead = Couple("G4_Pb");
  // (the master's first: a copy reads the master's tables and builds none)
  const G4double master = r.general->GetCrossSectionPerVolume(2. * MeV, lead);
  EXPECT_EQ(general->GetCrossSectionPerVolume(2. * MeV, lead), master);
  delete copy;
}

namespace {

// The creators of the secondaries of neutrons.
class Creators : public G4UserSteppingAction {
 public:
  void UserSteppingAction(const G4Step* step) override {
    for (const G4Track* t : *step->GetSecondary()) {
      if (step->GetTrack()->GetDefinition() != G4Neutron::Definition()) continue;
      const G4VProcess* creator = t->GetCreatorProcess();
      names.insert(creator != nullptr ? creator->GetProcessName() : "(none)");
    }
  }
  std::set<std::string> names;
};

}  // namespace

// In a whole run the products of a neutron's interaction name the channel that made them (as the
// step does), never the general process that chose it.
TEST(G4NeutronGeneralProcess, SecondariesNameTheChannelThatMadeThem) {
  const orvel_test::ChildOutput child = orvel_test::RunInChild([](std::string& bytes) {
    G4RunManager* rm = orvel_test::RunManager();
    G4Material* lead = G4NistManager::Instance()->FindOrBuildMaterial("G4_Pb");
    orvel_test::Configure(rm, new orvel_test::SlabDetector(lead, false), new FTFP_BERT(0));
    Creators creators;
    rm->SetUserAction(&creators);
    orvel_test::Gun neutrons(G4Neutron::Definition(), 20, 14. * MeV);
    rm->SetUserAction(&neutrons);
    rm->BeamOn(1);
    rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
    for (const std::string& name : creators.names) bytes += name + "\n";
    return 0;
  });
  ASSERT_TRUE(child.ok) << child.bytes;
  std::set<std::string> names;
  std::istringstream in(child.bytes);
  for (std::string name; in >> name;) names.insert(name);
  EXPECT_EQ(names.count("neutronInelastic"), 1u) << child.bytes;
  for (const std::string& name : names) {
    EXPECT_TRUE(name == "neutronInelastic" || name == "hadElastic" || name == "nCapture")
        << name;
  }
}
