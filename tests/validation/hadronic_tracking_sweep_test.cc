// Neutrons of 1 meV to 10 GeV and protons of 1 keV to 10 GeV tracked with every secondary by the
// whole engine in every element of the material dialog (Z = 1..56 and 72..88): no exception, no
// engine warning, no stuck track, every event finished.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FTFP_BERT.hh"
#include "G4Element.hh"
#include "G4NistManager.hh"
#include "G4RunManager.hh"
#include "G4Step.hh"
#include "G4Track.hh"
#include "G4UserSteppingAction.hh"
#include "hadronic_tracking_support.hh"

namespace {

using hadronic_tracking::Report;

// A track is stuck when it makes this many steps (a thermal neutron in a weak absorber such as
// carbon needs a few thousand collisions; an electron a few hundred steps) or this many
// zero-length steps in a row. It is then stopped so the event can end and the case fails.
constexpr long kMaxStepsPerTrack = 200000;
constexpr long kMaxZeroSteps = 100;

class Watch : public G4UserSteppingAction {
 public:
  void UserSteppingAction(const G4Step* step) override {
    G4Track* track = step->GetTrack();
    if (track != fTrack || track->GetTrackID() != fTrackID) {
      fTrack = track;
      fTrackID = track->GetTrackID();
      fZero = 0;
    }
    ++steps;
    fZero = step->GetStepLength() > 0. ||
                    step->GetPostStepPoint()->GetStepStatus() == fAtRestDoItProc
                ? 0
                : fZero + 1;
    if (track->GetCurrentStepNumber() > kMaxStepsPerTrack || fZero > kMaxZeroSteps) {
      ++stuck;
      track->SetTrackStatus(fStopAndKill);
    }
  }
  long steps = 0, stuck = 0;

 private:
  const G4Track* fTrack = nullptr;
  G4int fTrackID = -1;
  long fZero = 0;
};

struct Beam {
  const char* particle;
  double energy;  // [MeV]
};

const double kNeutronEnergies[] = {1e-9, 1e-6, 1e-3, 0.1, 2., 14., 100., 1000., 10000.};
const double kProtonEnergies[] = {1e-3, 0.1, 1., 10., 100., 1000., 10000.};

// The dialog's elements, and for the k-th of them every third energy of each list starting at
// k mod 3: every energy meets about a third of the elements, and each element meets both ends
// of the range in turn over its neighbours.
std::vector<Beam> BeamsFor(int k) {
  std::vector<Beam> beams;
  for (int i = k % 3; i < 9; i += 3) beams.push_back({"neutron", kNeutronEnergies[i]});
  for (int i = k % 3; i < 7; i += 3) beams.push_back({"proton", kProtonEnergies[i]});
  return beams;
}

// All beams of one element in one child: FTFP_BERT, the element's half-space, `primaries`
// events per beam; engine warnings are counted from the error stream.
Report TrackElement(int Z, const std::vector<Beam>& beams, int primaries) {
  return hadronic_tracking::RunInChild([&](std::ostream& out) {
    std::ostringstream warnings;
    std::streambuf* previous = std::cerr.rdbuf(warnings.rdbuf());
    const std::string material =
        "G4_" + G4NistManager::Instance()->FindOrBuildElement(Z)->GetSymbol();
    auto* rm = new G4RunManager;
    rm->SetUserInitialization(new hadronic_tracking::HalfSpace(material));
    rm->SetUserInitialization(new FTFP_BERT(0));
    auto* beam = new hadronic_tracking::Beam;
    rm->SetUserAction(beam);
    auto* watch = new Watch;
    rm->SetUserAction(watch);
    rm->Initialize();
    int events = 0;
    for (const Beam& b : beams) {
      beam->Set(b.particle, b.energy * MeV);
      const auto t0 = std::chrono::steady_clock::now();
      rm->BeamOn(primaries);
      events += primaries;
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      out << "seconds_" << b.particle << "_" << b.energy << " " << s << "\n";
    }
    std::cerr.rdbuf(previous);
    std::size_t count = 0;
    for (std::size_t at = warnings.str().find("engine warning"); at != std::string::npos;
         at = warnings.str().find("engine warning", at + 1))
      ++count;
    out << "events " << events << "\nsteps " << watch->steps << "\nstuck " << watch->stuck
        << "\nwarnings " << count << "\n"
        << warnings.str().substr(0, 2000) << "\n";
  });
}

// Dialog elements in [zFirst, zLast].
void Sweep(int zFirst, int zLast) {
  const int primaries = 2;
  for (int Z = zFirst; Z <= zLast; ++Z) {
    if (Z > 56 && Z < 72) continue;
    const int k = Z <= 56 ? Z - 1 : Z - 16;  // position in the dialog's list
    const std::vector<Beam> beams = BeamsFor(k);
    const auto t0 = std::chrono::steady_clock::now();
    const Report r = TrackElement(Z, beams, primaries);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE(r.ok) << "Z " << Z << ": the child failed\n" << r.text;
    EXPECT_EQ(r.Get("events"), primaries * static_cast<double>(beams.size())) << "Z " << Z;
    EXPECT_EQ(r.Get("stuck"), 0.) << "Z " << Z << "\n" << r.text;
    EXPECT_EQ(r.Get("warnings"), 0.) << "Z " << Z << "\n" << r.text;
    std::printf("[ measure  ] Z %d: %.0f steps, %.2f s\n", Z, r.Get("steps"), s);
  }
}

}  // namespace

// Split so that ctest can run the parts side by side; the heavy elements cost most (10 GeV
// proton showers).
TEST(HadronicTrackingSweep, DialogElementsZ1To34) { Sweep(1, 34); }
TEST(HadronicTrackingSweep, DialogElementsZ35To56) { Sweep(35, 56); }
TEST(HadronicTrackingSweep, DialogElementsZ72To79) { Sweep(72, 79); }
TEST(HadronicTrackingSweep, DialogElementsZ80To88) { Sweep(80, 88); }
