// Initialize builds the tables of the particles a run's primaries can lead to, and no others:
// what an electron meets (e-, e+, gamma) or a proton (the hadrons and light nuclei its reactions
// emit, and what those make), exact up to the energy such a run can reach. A run deposits the
// same energy, step by step, whether its tables were built alone or with every particle's, up
// to its energy or over the whole span; a later primary or energy gets what it lacks at the next
// Initialize; an event firing a particle left out, or above the energy named, is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <sstream>
#include <string>
#include <vector>

#include "../tracking/TransportFixture.hh"
#include "ChildProcess.h"
#include "FTFP_BERT.hh"
#include "G4Alpha.hh"
#include "G4Electron.hh"
#include "G4Exception.hh"
#include "G4Gamma.hh"
#include "G4GenericIon.hh"
#include "G4Neutron.hh"
#include "G4PhysicalConstants.hh"
#include "G4Positron.hh"
#include "G4Proton.hh"
#include "G4RunManager.hh"
#include "G4VUserPhysicsList.hh"
#include "Randomize.hh"

namespace {

using Particles = std::vector<const G4ParticleDefinition*>;

std::vector<std::string> Names(const Particles& particles) {
  std::vector<std::string> names;
  for (const G4ParticleDefinition* p : particles) names.push_back(p->GetParticleName());
  std::sort(names.begin(), names.end());
  return names;
}

// Sums a run's deposits and counts its steps and secondaries (tables that differ in any node a
// track reads change them), and the secondaries of a particle without tables (a process that
// makes more than it says).
struct Tally : G4UserSteppingAction {
  void UserSteppingAction(const G4Step* step) override {
    deposit += step->GetTotalEnergyDeposit();
    ++steps;
    const G4VUserPhysicsList* list = G4RunManager::GetRunManager()->GetUserPhysicsList();
    for (const G4Track* track : *step->GetSecondary()) {
      ++secondaries;
      if (!list->HasPhysicsTable(track->GetDefinition())) ++without;
      if (track->GetKineticEnergy() > list->GetTableTopEnergy(track->GetDefinition())) ++above;
    }
  }
  double deposit = 0.;
  long steps = 0, secondaries = 0, without = 0, above = 0;
};

// A run of `count` primaries of this particle into aluminium from seed 7, with the tables
// built for `primaries` (every particle when empty) of up to tablesFor; its tally as text.
std::string RunWith(const Particles& primaries, G4ParticleDefinition* particle, double energy,
                    int count, double tablesFor = DBL_MAX) {
  G4RunManager* rm = orvel_test::RunManager();
  rm->SetPrimaryParticles(primaries, tablesFor);
  G4Material* aluminium = G4NistManager::Instance()->FindOrBuildMaterial("G4_Al");
  static G4VUserPhysicsList* list = new FTFP_BERT(0);
  orvel_test::Configure(rm, new orvel_test::SlabDetector(aluminium, false), list);
  CLHEP::HepRandom::setTheSeed(7);
  Tally tally;
  orvel_test::Gun gun(particle, 1, energy);
  rm->SetUserAction(&tally);
  rm->SetUserAction(&gun);
  rm->BeamOn(count);
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
  std::ostringstream out;
  out.precision(17);
  out << tally.deposit << " " << tally.steps << " " << tally.secondaries;
  if (tally.without > 0) out << " (" << tally.without << " without tables)";
  if (tally.above > 0) out << " (" << tally.above << " above their tables)";
  return out.str();
}

std::string InChild(const std::function<std::string()>& job) {
  const orvel_test::ChildOutput child = orvel_test::RunInChild([&job](std::string& bytes) {
    try {
      bytes = job();
      return 0;
    } catch (const std::exception& e) {
      bytes = std::string("exception: ") + e.what();
      return 1;
    }
  });
  EXPECT_TRUE(child.ok) << child.bytes;
  return child.bytes;
}

}  // namespace

TEST(TablesForPrimaries, ThePrimariesLeadToTheParticlesTheirProcessesMake) {
  const std::string text = InChild([] {
    auto* list = new FTFP_BERT(0);
    list->Construct();
    std::ostringstream out;
    for (const Particles& primaries :
         {Particles{G4Electron::Definition()}, Particles{G4Gamma::Definition()},
          Particles{G4Proton::Definition()}, Particles{G4Neutron::Definition()}, Particles{}}) {
      for (const std::string& name : Names(list->ReachableParticles(primaries))) {
        out << name << " ";
      }
      out << "\n";
    }
    return out.str();
  });
  const std::string em = "e+ e- gamma \n";
  const std::string hadrons = "He3 alpha deuteron e+ e- gamma neutron proton triton \n";
  // every particle when none are named
  EXPECT_EQ(text, em + em + hadrons + hadrons + "GenericIon " + hadrons);
}

TEST(TablesForPrimaries, ARunIsTheSameWithItsOwnTablesAsWithEveryParticlesAndLaterOnesAreBuilt) {
  // electrons: their tables alone against every particle's, each in a fresh process
  const std::string alone = InChild([] {
    const std::string tally = RunWith({G4Electron::Definition()}, G4Electron::Definition(),
                                      10. * MeV, 20);
    const G4VUserPhysicsList* list = G4RunManager::GetRunManager()->GetUserPhysicsList();
    std::string built;
    const Particles asked = {G4Electron::Definition(), G4Positron::Definition(),
                             G4Gamma::Definition(),    G4Proton::Definition(),
                             G4Neutron::Definition(),  G4Alpha::Definition()};
    for (const G4ParticleDefinition* p : asked) {
      built += list->HasPhysicsTable(p) ? "1" : "0";
    }
    return tally + " built " + built;
  });
  const std::string all = InChild(
      [] { return RunWith({}, G4Electron::Definition(), 10. * MeV, 20) + " built 111111"; });
  EXPECT_EQ(alone, all.substr(0, all.find(" built")) + " built 111000");

  // protons after electrons in one process: what the protons lack is built at Initialize
  const std::string later = InChild([] {
    RunWith({G4Electron::Definition()}, G4Electron::Definition(), 10. * MeV, 5);
    const std::string tally =
        RunWith({G4Proton::Definition()}, G4Proton::Definition(), 100. * MeV, 100);
    const G4VUserPhysicsList* list = G4RunManager::GetRunManager()->GetUserPhysicsList();
    return tally + (list->HasPhysicsTable(G4Alpha::Definition()) ? " alpha" : "") +
           (list->HasPhysicsTable(G4GenericIon::Definition()) ? " ion" : "");
  });
  const std::string fresh =
      InChild([] { return RunWith({}, G4Proton::Definition(), 100. * MeV, 100); });
  EXPECT_EQ(later, fresh + " alpha");
}

TEST(TablesForPrimaries, AnEventFiringAParticleLeftOutIsRefusedAndTheEngineRunsOn) {
  const std::string text = InChild([] {
    std::string out;
    RunWith({G4Electron::Definition()}, G4Electron::Definition(), 1. * MeV, 1);
    try {
      G4RunManager* rm = G4RunManager::GetRunManager();
      orvel_test::Gun gun(G4Proton::Definition(), 1, 10. * MeV);
      rm->SetUserAction(&gun);
      rm->BeamOn(1);
      out += "tracked ";
    } catch (const G4FatalException& e) {
      out += std::string("refused: ") + e.what() + " ";
    }
    out += RunWith({G4Electron::Definition()}, G4Electron::Definition(), 1. * MeV, 1).empty()
               ? ""
               : "then ran";
    return out;
  });
  EXPECT_NE(text.find("refused: "), std::string::npos) << text;
  EXPECT_NE(text.find("proton"), std::string::npos) << text;
  EXPECT_NE(text.find("then ran"), std::string::npos) << text;
}

TEST(TablesForPrimaries, TablesExactUpToTheRunsEnergyGiveTheSameRunAsTheWholeSpan) {
  struct Case {
    G4ParticleDefinition* particle;
    double energy;
    int count;
    double top;  // the most a particle of the run can have: see G4VUserPhysicsList
  };
  const Case cases[] = {
      // energies off the tables' nodes: a look-up there interpolates to the node above
      {G4Electron::Definition(), 7. * MeV, 20, 7. * MeV + 2. * electron_mass_c2},
      {G4Proton::Definition(), 70. * MeV, 100, 240. * MeV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.particle->GetParticleName());
    const std::string whole = InChild([&c] { return RunWith({}, c.particle, c.energy, c.count); });
    const std::string capped = InChild([&c] {
      const std::string tally = RunWith({c.particle}, c.particle, c.energy, c.count, c.energy);
      const G4VUserPhysicsList* list = G4RunManager::GetRunManager()->GetUserPhysicsList();
      std::ostringstream tops;
      tops.precision(17);
      for (const G4ParticleDefinition* p : {static_cast<const G4ParticleDefinition*>(c.particle),
                                            static_cast<const G4ParticleDefinition*>(
                                                G4Gamma::Definition())}) {
        tops << " " << list->GetTableTopEnergy(p) / MeV;
      }
      return tally + tops.str();
    });
    std::ostringstream top;
    top.precision(17);
    top << " " << c.top / MeV << " " << c.top / MeV;
    EXPECT_EQ(capped, whole + top.str());
  }

  // a first run of low energy, then a higher one in the same process: built again, the same
  // run (for neutrons the hadronic tables too: every step's interaction length above the first
  // top, and the channel it picks, would read values held from below it; for protons the first
  // run also leaves the normal generator's kept second value, which the next run must not start on)
  struct Later {
    G4ParticleDefinition* particle;
    double first, second;
    int count;
  };
  const Later laters[] = {{G4Electron::Definition(), 1. * MeV, 10. * MeV, 20},
                          {G4Neutron::Definition(), 1. * MeV, 150. * MeV, 40},
                          {G4Proton::Definition(), 10. * MeV, 200. * MeV, 40}};
  for (const Later& c : laters) {
    SCOPED_TRACE(c.particle->GetParticleName());
    const std::string later = InChild([&c] {
      RunWith({c.particle}, c.particle, c.first, 5, c.first);
      return RunWith({c.particle}, c.particle, c.second, c.count, c.second);
    });
    const std::string fresh = InChild([&c] { return RunWith({}, c.particle, c.second, c.count); });
    EXPECT_EQ(later, fresh);
  }

  // a primary above the energy named is refused before it is tracked
  const std::string refused = InChild([] {
    try {
      RunWith({G4Electron::Definition()}, G4Electron::Definition(), 10. * MeV, 1, 1. * MeV);
      return std::string("tracked");
    } catch (const G4FatalException& e) {
      return std::string(e.what());
    }
  });
  EXPECT_NE(refused.find("of 10 MeV, above the 1 MeV"), std::string::npos) << refused;
}
