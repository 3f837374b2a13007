// Whole-engine transport jobs for the tracked electromagnetic validations: a beam along +x from
// x = -200 mm in vacuum into a target filling x >= 0 (the half-space of the dose run), one
// primary per event through G4RunManager. Each job runs in a child process of its own, so every
// job gets a fresh run manager and the physics list it asks for; the child sends its tallies back
// through a pipe.
//
// Tallies: the depth-dose with each step's deposit spread uniformly between its pre- and
// post-step depth (so the curve does not depend on the step limit), and the worst relative
// energy imbalance of any event. Transmission through a slab is a job of its own
// (SlabTransmission): the slab's back face limits the steps near it as a measured foil does,
// which the deepest step end of a track in the half-space does not see.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "half_space_target.hh"
#include "FTFP_BERT.hh"
#include "G4EmStandardPhysics.hh"
#include "G4Event.hh"
#include "G4Gamma.hh"
#include "G4ParticleGun.hh"
#include "G4ParticleTable.hh"
#include "G4PhysicalConstants.hh"
#include "G4Positron.hh"
#include "G4PrimaryParticle.hh"
#include "G4PrimaryVertex.hh"
#include "G4RunManager.hh"
#include "G4Step.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"
#include "G4UserEventAction.hh"
#include "G4UserSteppingAction.hh"
#include "G4VModularPhysicsList.hh"
#include "G4VPhysicalVolume.hh"
#include "G4VUserPrimaryGeneratorAction.hh"

namespace em_tracking {

struct Job {
  const char* particle;
  G4double energy;    // [MeV]
  const char* material;
  G4int primaries;
  G4bool emOnly;      // standard EM constructor alone instead of FTFP_BERT
  G4double binWidth;  // [mm]
  G4int bins;
};

struct Result {
  G4bool ok = false;
  std::vector<G4double> dose;     // deposit per depth bin [MeV]
  std::vector<G4double> photonDose;  // the part deposited by photons and their descendants
  G4double worstImbalance = 0.;   // max over events of |E0 - out| / E0
  G4double worldDeposit = 0.;     // deposited in steps that start outside the target [MeV]
  G4double steps = 0.;
  G4double seconds = 0.;          // event loop
};

// Standard EM physics alone, with the reference list's 0.7 mm cut.
class EmOnlyList : public G4VModularPhysicsList {
 public:
  EmOnlyList() {
    SetDefaultCutValue(0.7 * mm);
    RegisterPhysics(new G4EmStandardPhysics(0));
  }
};

using tracking_target::HalfSpace;

class Beam : public G4VUserPrimaryGeneratorAction {
 public:
  explicit Beam(const Job& job) : fJob(job) {}
  void GeneratePrimaries(G4Event* event) override {
    fGun.SetParticleDefinition(G4ParticleTable::GetParticleTable()->FindParticle(fJob.particle));
    fGun.SetParticleEnergy(fJob.energy * MeV);
    fGun.SetParticleMomentumDirection(G4ThreeVector(1., 0., 0.));
    fGun.SetParticlePosition(G4ThreeVector(-200. * mm, 0., 0.));
    fGun.GeneratePrimaryVertex(event);
  }

 private:
  Job fJob;
  G4ParticleGun fGun{1};
};

class Scorer : public G4UserSteppingAction, public G4UserEventAction {
 public:
  explicit Scorer(const Job& job, Result& result) : fJob(job), fResult(result) {}

  void BeginOfEventAction(const G4Event*) override {
    fDeposit = 0.;
    fLeaving = 0.;
    fPhotonBorn.clear();
  }

  void UserSteppingAction(const G4Step* step) override {
    fResult.steps += 1.;
    const G4double edep = step->GetTotalEnergyDeposit();
    fDeposit += edep;
    const G4VPhysicalVolume* where = step->GetPreStepPoint()->GetPhysicalVolume();
    if (where == nullptr || where->GetName() != "Target") fResult.worldDeposit += edep;
    const G4StepPoint* pre = step->GetPreStepPoint();
    const G4StepPoint* post = step->GetPostStepPoint();
    const G4double x0 = pre->GetPosition().x(), x1 = post->GetPosition().x();
    const G4Track* track = step->GetTrack();
    // a track is photon-born if it is a photon or descends from one; parents step first
    const auto id = static_cast<std::size_t>(track->GetTrackID());
    if (fPhotonBorn.size() <= id) fPhotonBorn.resize(id + 1, 0);
    if (track->GetCurrentStepNumber() == 1) {
      const auto parent = static_cast<std::size_t>(track->GetParentID());
      fPhotonBorn[id] = track->GetDefinition() == G4Gamma::Definition() ||
                        (parent < fPhotonBorn.size() && fPhotonBorn[parent]);
    }
    if (edep > 0.) {
      Spread(fResult.dose, edep, std::min(x0, x1), std::max(x0, x1));
      if (fPhotonBorn[id]) Spread(fResult.photonDose, edep, std::min(x0, x1), std::max(x0, x1));
    }
    if (post->GetStepStatus() == fWorldBoundary) {
      // A positron that leaves takes its own rest mass and that of the electron it would have
      // annihilated with; pair production took both from the photon.
      fLeaving += post->GetKineticEnergy();
      if (track->GetDefinition() == G4Positron::Definition()) fLeaving += 2. * electron_mass_c2;
    }
  }

  void EndOfEventAction(const G4Event* event) override {
    const G4PrimaryParticle* primary = event->GetPrimaryVertex()->GetPrimary();
    G4double e0 = primary->GetKineticEnergy();
    // a positron primary brings the two masses its annihilation frees
    if (primary->GetParticleDefinition() == G4Positron::Definition()) e0 += 2. * electron_mass_c2;
    const G4double imbalance = std::abs(e0 - fDeposit - fLeaving) / e0;
    fResult.worstImbalance = std::max(fResult.worstImbalance, imbalance);
  }

 private:
  // Deposit spread uniformly over [a, b] in depth; a step of no extent goes to its bin.
  void Spread(std::vector<G4double>& dose, G4double edep, G4double a, G4double b) {
    const G4double w = fJob.binWidth;
    a = std::max(a, 0.);
    if (b < 0.) return;
    if (b - a < 1e-12 * w) {
      const auto bin = static_cast<std::size_t>(a / w);
      if (bin < dose.size()) dose[bin] += edep;
      return;
    }
    const G4double perMm = edep / (b - a);
    const auto first = static_cast<std::size_t>(a / w);
    const auto last = std::min(static_cast<std::size_t>(b / w), dose.size() - 1);
    for (std::size_t i = first; i <= last && i < dose.size(); ++i) {
      const G4double lo = std::max(a, i * w), hi = std::min(b, (i + 1) * w);
      if (hi > lo) dose[i] += perMm * (hi - lo);
    }
  }

  Job fJob;
  Result& fResult;
  G4double fDeposit = 0., fLeaving = 0.;
  std::vector<char> fPhotonBorn;  // by track ID
};

// Runs the job in a child process; ok is false when the child failed.
inline Result Run(const Job& job) {
  Result r;
  r.dose.assign(job.bins, 0.);
  r.photonDose.assign(job.bins, 0.);
  const std::size_t n = static_cast<std::size_t>(job.bins);
  const std::size_t words = 2 * n + 4;
  const orvel_test::ChildOutput child = orvel_test::RunInChild([&](std::string& bytes) {
    auto* rm = new G4RunManager;
    rm->SetVerboseLevel(0);
    rm->SetUserInitialization(new HalfSpace(job.material));
    if (job.emOnly) {
      rm->SetUserInitialization(new EmOnlyList);
    } else {
      rm->SetUserInitialization(new FTFP_BERT(0));
    }
    rm->SetUserAction(new Beam(job));
    auto* scorer = new Scorer(job, r);
    rm->SetUserAction(static_cast<G4UserSteppingAction*>(scorer));
    rm->SetUserAction(static_cast<G4UserEventAction*>(scorer));
    rm->Initialize();
    const auto t0 = std::chrono::steady_clock::now();
    rm->BeamOn(job.primaries);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::vector<G4double> out(r.dose);
    out.insert(out.end(), r.photonDose.begin(), r.photonDose.end());
    out.push_back(r.worstImbalance);
    out.push_back(r.steps);
    out.push_back(r.seconds);
    out.push_back(r.worldDeposit);
    bytes.assign(reinterpret_cast<const char*>(out.data()), words * sizeof(G4double));
    return 0;
  });
  if (!child.ok || child.bytes.size() != words * sizeof(G4double)) return r;
  std::vector<G4double> in(words);
  std::copy(child.bytes.begin(), child.bytes.end(), reinterpret_cast<char*>(in.data()));
  std::copy(in.begin(), in.begin() + n, r.dose.begin());
  std::copy(in.begin() + n, in.begin() + 2 * n, r.photonDose.begin());
  r.worstImbalance = in[2 * n];
  r.steps = in[2 * n + 1];
  r.seconds = in[2 * n + 2];
  r.worldDeposit = in[2 * n + 3];
  r.ok = true;
  return r;
}

// Depth where each primary stops and the path it took in the target, summed over the primaries
// that come to rest (a primary that leaves the world is not counted).
class StoppingPoints : public G4UserSteppingAction {
 public:
  void UserSteppingAction(const G4Step* step) override {
    const G4Track* track = step->GetTrack();
    if (track->GetParentID() != 0) return;
    const G4VPhysicalVolume* where = step->GetPreStepPoint()->GetPhysicalVolume();
    if (where != nullptr && where->GetName() == "Target") fPath += step->GetStepLength();
    if (track->GetTrackStatus() == fStopAndKill &&
        step->GetPostStepPoint()->GetStepStatus() != fWorldBoundary) {
      depth += step->GetPostStepPoint()->GetPosition().x();
      path += fPath;
      stopped += 1.;
    }
    if (track->GetTrackStatus() != fAlive) fPath = 0.;
  }
  G4double depth = 0., path = 0., stopped = 0.;  // [mm, mm, primaries]

 private:
  G4double fPath = 0.;  // of the current primary [mm]
};

// One number computed by `job` in a child process (a run of its own); -1 when the child failed.
template <class Compute>
G4double NumberInChild(Compute&& job) {
  const orvel_test::ChildOutput child = orvel_test::RunInChild([&](std::string& bytes) {
    const G4double value = job();
    bytes.assign(reinterpret_cast<const char*>(&value), sizeof value);
    return 0;
  });
  if (!child.ok || child.bytes.size() != sizeof(G4double)) return -1.;
  G4double value = 0.;
  std::copy(child.bytes.begin(), child.bytes.end(), reinterpret_cast<char*>(&value));
  return value;
}

// Mean stopping depth over mean path [mm / mm] of `primaries` particles of `energy` [MeV] in the
// half-space of `material` with the EM physics alone (so that every primary comes to rest), in a
// child process; below 0 when the child failed or none stopped.
inline G4double DetourFactor(const char* particle, G4double energy, const char* material,
                             G4int primaries) {
  return NumberInChild([&] {
    auto* rm = new G4RunManager;
    rm->SetVerboseLevel(0);
    rm->SetUserInitialization(new HalfSpace(material));
    rm->SetUserInitialization(new EmOnlyList);
    const Job job{particle, energy, material, primaries, true, 1., 1};
    rm->SetUserAction(new Beam(job));
    auto* points = new StoppingPoints;
    rm->SetUserAction(points);
    rm->Initialize();
    rm->BeamOn(primaries);
    return points->stopped > 0. ? points->depth / points->path : -1.;
  });
}

// Counts the primaries that reach the back face x = thickness of a slab (and stops them there).
class BackFaceCounter : public G4UserSteppingAction {
 public:
  explicit BackFaceCounter(G4double thickness) : fThickness(thickness) {}
  void UserSteppingAction(const G4Step* step) override {
    G4Track* track = step->GetTrack();
    if (track->GetParentID() != 0) return;
    if (step->GetPostStepPoint()->GetPosition().x() >= fThickness * (1. - 1e-12)) {
      transmitted += 1.;
      track->SetTrackStatus(fStopAndKill);
    }
  }
  G4double transmitted = 0.;

 private:
  G4double fThickness;
};

// Fraction of `primaries` particles of `energy` [MeV] along +x that leave a slab of `thickness`
// [mm] of `material` through its back face, in a child process; below 0 when the child failed.
inline G4double SlabTransmission(const char* particle, G4double energy, const char* material,
                                 G4double thickness, G4int primaries) {
  return NumberInChild([&] {
    auto* rm = new G4RunManager;
    rm->SetVerboseLevel(0);
    rm->SetUserInitialization(new tracking_target::Slab(material, thickness * mm));
    rm->SetUserInitialization(new FTFP_BERT(0));
    const Job job{particle, energy, material, primaries, false, 1., 1};
    rm->SetUserAction(new Beam(job));
    auto* counter = new BackFaceCounter(thickness * mm);
    rm->SetUserAction(counter);
    rm->Initialize();
    rm->BeamOn(primaries);
    return counter->transmitted / primaries;
  });
}

// Extrapolated range of a transmission curve t(x) (x increasing): a cubic fitted by least
// squares to the points with 0.1 < t < 0.9, and its tangent at its steepest point there taken
// down to t = 0. The fit finds the point of inflection without following the noise of the
// single points (the steepest of noisy local slopes lies too steep, so too short). Below 0
// when fewer than five points are in the band.
inline G4double ExtrapolatedRange(const std::vector<G4double>& x, const std::vector<G4double>& t) {
  std::vector<G4double> xs, ts;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (t[i] > 0.1 && t[i] < 0.9) {
      xs.push_back(x[i]);
      ts.push_back(t[i]);
    }
  }
  if (xs.size() < 5) return -1.;
  // normal equations of c0 + c1 u + c2 u^2 + c3 u^3 in u = x / xs.back() (well conditioned)
  const G4double scale = xs.back();
  G4double a[4][5] = {};
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const G4double u = xs[i] / scale;
    G4double pw[7] = {1.};
    for (int k = 1; k < 7; ++k) pw[k] = pw[k - 1] * u;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) a[r][c] += pw[r + c];
      a[r][4] += pw[r] * ts[i];
    }
  }
  for (int i = 0; i < 4; ++i) {  // Gauss-Jordan with partial pivoting
    int piv = i;
    for (int r = i + 1; r < 4; ++r) {
      if (std::abs(a[r][i]) > std::abs(a[piv][i])) piv = r;
    }
    for (int c = 0; c < 5; ++c) std::swap(a[i][c], a[piv][c]);
    for (int r = 0; r < 4; ++r) {
      if (r == i) continue;
      const G4double f = a[r][i] / a[i][i];
      for (int c = i; c < 5; ++c) a[r][c] -= f * a[i][c];
    }
  }
  G4double c[4];
  for (int i = 0; i < 4; ++i) c[i] = a[i][4] / a[i][i];
  auto value = [&](G4double u) { return c[0] + u * (c[1] + u * (c[2] + u * c[3])); };
  auto slope = [&](G4double u) { return c[1] + u * (2. * c[2] + u * 3. * c[3]); };
  const G4double u0 = xs.front() / scale;
  G4double best = u0, steepest = slope(u0);
  for (int k = 1; k <= 1000; ++k) {
    const G4double u = u0 + (1. - u0) * k / 1000.;
    if (slope(u) < steepest) {
      steepest = slope(u);
      best = u;
    }
  }
  return steepest < 0. ? (best - value(best) / steepest) * scale : -1.;
}

// Distal depth [mm] where the depth-dose falls to `level` of its maximum (bin centres, linear
// between them); the maximum is taken on a 5-bin running mean to keep noise out of it.
inline G4double DistalDepth(const std::vector<G4double>& dose, G4double binWidth, G4double level) {
  const std::size_t n = dose.size();
  std::vector<G4double> smooth(n, 0.);
  for (std::size_t i = 0; i < n; ++i) {
    G4double s = 0.;
    G4int k = 0;
    for (std::size_t j = (i >= 2 ? i - 2 : 0); j <= std::min(n - 1, i + 2); ++j, ++k) s += dose[j];
    smooth[i] = s / k;
  }
  const std::size_t peak =
      static_cast<std::size_t>(std::max_element(smooth.begin(), smooth.end()) - smooth.begin());
  const G4double cut = level * smooth[peak];
  for (std::size_t i = peak; i + 1 < n; ++i) {
    if (smooth[i] >= cut && smooth[i + 1] < cut) {
      const G4double f = (smooth[i] - cut) / (smooth[i] - smooth[i + 1]);
      return (i + 0.5 + f) * binWidth;
    }
  }
  return -1.;
}

// Least-squares line y = c0 + c1 x through the samples i in [first, last) of y(x), x_i = (i + offset) w.
struct Line {
  G4double c0 = 0., c1 = 0.;
};
inline Line FitLine(const std::vector<G4double>& y, G4double binWidth, G4double offset,
                    std::size_t first, std::size_t last) {
  G4double sx = 0., sy = 0., sxx = 0., sxy = 0.;
  const G4double m = static_cast<G4double>(last - first);
  for (std::size_t j = first; j < last; ++j) {
    const G4double x = (j + offset) * binWidth;
    sx += x;
    sy += y[j];
    sxx += x * x;
    sxy += x * y[j];
  }
  Line line;
  line.c1 = (m * sxy - sx * sy) / (m * sxx - sx * sx);
  line.c0 = (sy - line.c1 * sx) / m;
  return line;
}

// Practical (extrapolated) range [mm] of a falling curve y(x) sampled at x_i = (i + offset) w:
// the tangent at the steepest point (least-squares slope over +-half bins) taken down to the
// background line (zero by default).
inline G4double PracticalRange(const std::vector<G4double>& y, G4double binWidth, G4double offset,
                               G4int half, Line background = Line()) {
  const G4int n = static_cast<G4int>(y.size());
  G4double best = 0., x0 = -1., y0 = 0.;
  for (G4int c = half; c + half < n; ++c) {
    const Line t = FitLine(y, binWidth, offset, std::size_t(c - half), std::size_t(c + half + 1));
    if (t.c1 < best) {
      best = t.c1;
      x0 = (c + offset) * binWidth;
      y0 = t.c0 + t.c1 * x0;
    }
  }
  // y0 + best (x - x0) = c0 + c1 x
  const G4double slope = best - background.c1;
  return slope < 0. ? x0 + (background.c0 + background.c1 * x0 - y0) / slope : -1.;
}

}  // namespace em_tracking
