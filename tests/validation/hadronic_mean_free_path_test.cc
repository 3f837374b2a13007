// Mean distance to the first hadronic interaction of neutrons tracked by the whole engine against
// 1/(n sigma_total) from the engine's own cross sections: checks that the stepping loop samples
// the discrete interactions with the tabulated cross sections and picks among them in proportion.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "FTFP_BERT.hh"
#include "G4Event.hh"
#include "G4HadronicProcess.hh"
#include "G4Material.hh"
#include "G4Neutron.hh"
#include "G4ProcessManager.hh"
#include "G4RunManager.hh"
#include "G4Step.hh"
#include "G4Track.hh"
#include "G4UserSteppingAction.hh"
#include "G4VPhysicalVolume.hh"
#include "G4VProcess.hh"
#include "hadronic_tracking_support.hh"

namespace {

using hadronic_tracking::Report;

// Path of each primary inside the target until its first hadronic interaction (or until it
// leaves); the primary and everything it made are dropped at that point.
class FirstInteraction : public G4UserSteppingAction {
 public:
  void UserSteppingAction(const G4Step* step) override {
    G4Track* track = step->GetTrack();
    if (track->GetParentID() != 0) {
      track->SetTrackStatus(fKillTrackAndSecondaries);
      return;
    }
    const G4StepPoint* pre = step->GetPreStepPoint();
    const G4StepPoint* post = step->GetPostStepPoint();
    if (pre->GetPhysicalVolume() == nullptr || pre->GetPhysicalVolume()->GetName() != "Target")
      return;
    if (couple == nullptr) couple = pre->GetMaterialCutsCouple();
    path += step->GetStepLength();
    const G4VProcess* process = post->GetProcessDefinedStep();
    if (post->GetStepStatus() == fPostStepDoItProc && process != nullptr &&
        process->GetProcessType() == fHadronic) {
      ++byProcess[process->GetProcessName()];
      ++interactions;
      track->SetTrackStatus(fKillTrackAndSecondaries);
    } else if (post->GetStepStatus() == fGeomBoundary || post->GetStepStatus() == fWorldBoundary) {
      ++escaped;
      track->SetTrackStatus(fKillTrackAndSecondaries);
    }
  }
  double path = 0.;  // [mm]
  long interactions = 0, escaped = 0;
  std::map<std::string, long> byProcess;
  const G4MaterialCutsCouple* couple = nullptr;
};

Report Track(const std::string& material, double energy, int primaries) {
  return hadronic_tracking::RunInChild([&](std::ostream& out) {
    auto* rm = new G4RunManager;
    rm->SetUserInitialization(new hadronic_tracking::HalfSpace(material));
    rm->SetUserInitialization(new FTFP_BERT(0));
    auto* beam = new hadronic_tracking::Beam;
    rm->SetUserAction(beam);
    auto* scorer = new FirstInteraction;
    rm->SetUserAction(scorer);
    rm->Initialize();
    beam->Set("neutron", energy);
    const auto t0 = std::chrono::steady_clock::now();
    rm->BeamOn(primaries);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const G4Material* target = G4NistManager::Instance()->FindOrBuildMaterial(material);
    double direct = 0., tabulated = 0.;
    for (G4VProcess* p : *G4Neutron::Definition()->GetProcessManager()->GetProcessList()) {
      auto* hadronic = dynamic_cast<G4HadronicProcess*>(p);
      if (hadronic == nullptr) continue;
      const double perVolume = hadronic->ComputeCrossSectionPerVolume(energy, target);
      direct += perVolume;
      tabulated += hadronic->GetCrossSectionPerVolume(energy, scorer->couple);
      out << "xs_" << p->GetProcessName() << " " << perVolume << "\n";
    }
    out << "path " << scorer->path << "\ninteractions " << scorer->interactions << "\nescaped "
        << scorer->escaped << "\nsigma " << direct << "\nsigma_table " << tabulated
        << "\nseconds " << seconds << "\n";
    for (const auto& [name, count] : scorer->byProcess) out << "n_" << name << " " << count << "\n";
  });
}

struct Case {
  const char* material;
  double energy;
};

}  // namespace

// 20000 primaries per case: a relative statistical error of 0.7% on the mean free path.
TEST(HadronicTrackingValidation, MeanDistanceToFirstInteractionIsOneOverNSigma) {
  const Case cases[] = {{"G4_Fe", 14. * MeV}, {"G4_Fe", 100. * MeV},
                        {"G4_Pb", 14. * MeV}, {"G4_Pb", 100. * MeV}};
  const int primaries = 20000;
  for (const Case& c : cases) {
    char label[64];
    std::snprintf(label, sizeof label, "%s %g MeV", c.material, c.energy / MeV);
    const Report r = Track(c.material, c.energy, primaries);
    ASSERT_TRUE(r.ok) << label << "\n" << r.text;
    const double k = r.Get("interactions");
    ASSERT_GT(k, 0.) << label;
    EXPECT_EQ(k + r.Get("escaped"), primaries) << label;
    // Track-length estimate of the mean free path (escapes contribute path, not interactions);
    // for exponential path lengths its standard error is lambda / sqrt(k).
    const double lambda = r.Get("path") / k;
    const double error = lambda / std::sqrt(k);
    const double expected = 1. / r.Get("sigma");
    // Tolerance: three standard errors (a chance failure at the fixed seed is 0.3% a priori).
    EXPECT_NEAR(lambda, expected, 3. * error) << label;
    // The tracking samples from the log-grid tables; they agree with the direct sum to their
    // interpolation accuracy, about 1% at worst for neutrons (G4HadronicProcess.cc; 14 MeV sits
    // on the kink where the low-energy model joins the evaluation).
    EXPECT_NEAR(r.Get("sigma_table"), r.Get("sigma"), 0.01 * r.Get("sigma")) << label;
    // Each process wins in proportion to its share of the total: binomial, three sigma.
    for (const char* name : {"hadElastic", "neutronInelastic", "nCapture"}) {
      const double share = r.Get(std::string("xs_") + name) / r.Get("sigma");
      const double counted = std::max(0., r.Get(std::string("n_") + name));
      const double sigma = std::sqrt(k * share * (1. - share));
      // (plus one count: capture expects about one event at 14 MeV)
      EXPECT_NEAR(counted, k * share, 3. * sigma + 1.) << label << " " << name;
    }
    std::printf("[ measure  ] %s: lambda %.3f +- %.3f mm, 1/(n sigma) %.3f mm, %.2f s\n",
                label, lambda, error, expected, r.Get("seconds"));
  }
}
