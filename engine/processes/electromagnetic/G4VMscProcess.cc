#include "G4VMscProcess.hh"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "G4EmChargedLoss.hh"
#include "G4EmLossMaterial.hh"
#include "G4Element.hh"
#include "G4GammaSamplers.hh"
#include "G4Material.hh"
#include "G4Navigator.hh"
#include "G4ParticleDefinition.hh"
#include "G4PhysicalConstants.hh"
#include "G4Step.hh"
#include "G4StepPoint.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"
#include "Randomize.hh"

namespace {
constexpr G4int kBinsPerDecade = 20;
const G4double kEmin = 1. * keV;
const G4double kEmax = 100. * TeV;
// <r> / sqrt(t^2 - z^2): the chord and the path differ by the lateral excursion; the fraction
// of it that ends up sideways at the end point (rather than lost to back-and-forth) is ~0.7.
constexpr G4double kLateralFraction = 0.73;
// Mixed scheme: collisions above the cut angle are taken one by one, about this many per
// transport mean free path; the rest are many small ones summed into one soft deflection.
constexpr G4double kHardPerLambda1 = 8.;

// Poisson number with mean m (m is at most a few tens here: the product method is enough).
G4int SamplePoisson(G4double m, CLHEP::HepRandomEngine& rng) {
  const G4double limit = std::exp(-m);
  G4double p = rng.flat();
  G4int n = 0;
  while (p > limit) {
    p *= rng.flat();
    ++n;
  }
  return n;
}

// Soft part of the mixed scheme: many small deflections add up to a near-Gaussian in theta,
// taken as w = 1 - cos theta exponential with scale b on [0, 2] (isotropic as b grows); b is
// set so that <w> = m.
G4double SampleSoftCos(G4double m, CLHEP::HepRandomEngine& rng) {
  if (m > 0.9) return 2. * rng.flat() - 1.;
  G4double b = m;
  for (int i = 0; i < 8; ++i) b = m + 2. / std::expm1(2. / b);
  const G4double u = rng.flat();
  // inverse of the truncated exponential: w = -b ln(1 - u (1 - e^{-2/b}))
  const G4double w = -b * std::log1p(-u * (-std::expm1(-2. / b)));
  return std::clamp(1. - w, -1., 1.);
}
}  // namespace

G4VMscProcess::G4VMscProcess(const G4String& name, G4bool boundaryLimit)
    : G4VContinuousDiscreteProcess(name, fElectromagnetic), fBoundaryLimit(boundaryLimit) {
  SetProcessSubType(10);
  pParticleChange = &aParticleChange;
  enablePostStepDoIt = false;
}

G4double G4VMscProcess::ScreeningPerAtom(G4int Z, G4double nucleons, G4double T, G4double mass,
                                         G4double charge, G4double& screening, G4double& wMax) {
  const G4double pc2 = T * (T + 2. * mass);  // (p c)^2
  screening = 1.;
  wMax = 2.;
  if (pc2 <= 0.) return 0.;
  const G4double etot = T + mass;
  const G4double beta2 = pc2 / (etot * etot);
  const G4double pbc = pc2 / etot;  // p beta c
  // Moliere's screening parameter with the Thomas-Fermi radius 0.885 a0 Z^-1/3
  const G4double aTF = 0.88534 * Bohr_radius / std::cbrt(static_cast<G4double>(Z));
  const G4double az = fine_structure_const * Z * charge;
  screening = hbarc * hbarc / (4. * pc2 * aTF * aTF) * (1.13 + 3.76 * az * az / beta2);
  // the nucleus is not a point: no scattering beyond the momentum transfer hbar / R_N, which
  // cuts the large-angle tail of heavy particles (R_N = 1.27 fm A^1/3)
  const G4double rN = 1.27 * fermi * std::cbrt(nucleons);
  wMax = std::min(2., hbarc * hbarc / (2. * pc2 * rN * rN));
  const G4double k = charge * classic_electr_radius * electron_mass_c2 / pbc;
  return twopi * Z * (Z + 1.) * k * k;
}

G4double G4VMscProcess::TransportCrossSectionPerAtom(G4int Z, G4double nucleons, G4double T,
                                                     G4double mass, G4double charge) {
  G4double a = 0., wMax = 0.;
  const G4double c = ScreeningPerAtom(Z, nucleons, T, mass, charge, a, wMax);
  // dsigma/dw = c / (w + 2a)^2 with w = 1 - cos theta; first moment over [0, wMax]
  return c * (std::log1p(wMax / (2. * a)) - wMax / (wMax + 2. * a));
}

void G4VMscProcess::BuildPhysicsTable(const G4ParticleDefinition& particle) {
  fMass = particle.GetPDGMass();
  fCharge = particle.GetPDGCharge() / eplus;
  const G4EmLossKind kind = G4EmChargedLoss::Classify(particle);
  const G4int n = static_cast<G4int>(std::log10(kEmax / kEmin) * kBinsPerDecade) + 1;
  fLogEmin = std::log(kEmin);
  fInvDLog = kBinsPerDecade / std::log(10.);
  fEnergy.resize(n);
  for (G4int i = 0; i < n; ++i) fEnergy[i] = std::exp(fLogEmin + i / fInvDLog);

  const G4MaterialTable* materials = G4Material::GetMaterialTable();
  fTables.assign(materials->size(), Table());
  for (const G4Material* m : *materials) {
    Table& t = fTables[m->GetIndex()];
    t.material = m;
    t.lambda1.resize(n);
    t.range.resize(n);
    t.kappa.resize(n);
    t.screening.resize(n);
    t.wMax.resize(n);
    const G4EmLossMaterial loss = G4EmMakeLossMaterial(*m);
    const G4double* atoms = m->GetVecNbOfAtomsPerVolume();
    std::vector<G4double> dedx(n);
    for (G4int i = 0; i < n; ++i) {
      G4double s = 0., weight = 0., logA = 0., logW = 0.;
      for (std::size_t k = 0; k < m->GetNumberOfElements(); ++k) {
        const G4Element* el = m->GetElement(static_cast<G4int>(k));
        s += atoms[k] * TransportCrossSectionPerAtom(el->GetZasInt(), el->GetN(), fEnergy[i],
                                                     fMass, fCharge);
        // a compound scatters with one effective screening and cut-off, weighted by n Z(Z+1)
        G4double a = 0., w = 0.;
        const G4double c = ScreeningPerAtom(el->GetZasInt(), el->GetN(), fEnergy[i], fMass,
                                            fCharge, a, w);
        weight += atoms[k] * c;
        logA += atoms[k] * c * std::log(a);
        logW += atoms[k] * c * std::log(w);
      }
      t.screening[i] = weight > 0. ? std::exp(logA / weight) : 1.;
      t.wMax[i] = weight > 0. ? std::exp(logW / weight) : 2.;
      t.lambda1[i] = s > 0. ? 1. / s : DBL_MAX;
      const G4double e = fEnergy[i];
      dedx[i] = G4EmChargedLoss::ElectronicDEDX(kind, loss, e, fMass, fCharge, DBL_MAX) +
                G4EmChargedLoss::RadiativeDEDX(kind, loss, e, DBL_MAX);
      dedx[i] = std::max(dedx[i], 1e-30);
    }
    // below the grid the loss goes as sqrt(E): range there is 2 E / S(E)
    t.range[0] = 2. * fEnergy[0] / dedx[0];
    t.kappa[0] = t.range[0] / t.lambda1[0];
    for (G4int i = 1; i < n; ++i) {
      // integrate in ln E: dE / S = E dlnE / S
      const G4double dl = 1. / fInvDLog;
      const G4double f0 = fEnergy[i - 1] / dedx[i - 1], f1 = fEnergy[i] / dedx[i];
      t.range[i] = t.range[i - 1] + 0.5 * dl * (f0 + f1);
      t.kappa[i] = t.kappa[i - 1] + 0.5 * dl * (f0 / t.lambda1[i - 1] + f1 / t.lambda1[i]);
    }
  }
}

const G4VMscProcess::Table* G4VMscProcess::Find(const G4Material* m) const {
  if (m == nullptr || m->GetIndex() >= fTables.size()) return nullptr;
  const Table& t = fTables[m->GetIndex()];
  return t.material == m ? &t : nullptr;
}

G4double G4VMscProcess::Interp(const std::vector<G4double>& v, G4double energy) const {
  const G4double x = (std::log(std::max(energy, kEmin)) - fLogEmin) * fInvDLog;
  const std::size_t i = std::min(static_cast<std::size_t>(std::max(0., x)), v.size() - 2);
  const G4double f = std::min(1., x - static_cast<G4double>(i));
  if (v[i] > 0. && v[i + 1] > 0.) return v[i] * std::pow(v[i + 1] / v[i], f);
  return v[i] + f * (v[i + 1] - v[i]);
}

G4double G4VMscProcess::EnergyFromRange(const Table& t, G4double range) const {
  if (range <= t.range[0]) {
    const G4double r = std::max(0., range / t.range[0]);
    return fEnergy[0] * r * r;  // inverse of R ~ sqrt(E) below the grid
  }
  const auto it = std::upper_bound(t.range.begin(), t.range.end(), range);
  if (it == t.range.end()) return fEnergy.back();
  const std::size_t i = static_cast<std::size_t>(it - t.range.begin());
  const G4double f = (range - t.range[i - 1]) / (t.range[i] - t.range[i - 1]);
  return fEnergy[i - 1] * std::pow(fEnergy[i] / fEnergy[i - 1], f);
}

G4double G4VMscProcess::K(const Table& t, G4double energy, G4double trueLength) const {
  const G4double r = Interp(t.range, energy);
  if (trueLength >= r) return Interp(t.kappa, energy);
  const G4double e1 = EnergyFromRange(t, r - trueLength);
  if (e1 < fEnergy[0] || energy < fEnergy[0]) return trueLength / Interp(t.lambda1, energy);
  const G4double k = Interp(t.kappa, energy) - Interp(t.kappa, e1);
  // tiny steps: the difference of the integral loses precision, use the local value
  return (k > 0. && trueLength > 1e-4 * r) ? k : trueLength / Interp(t.lambda1, energy);
}

G4double G4VMscProcess::GetTransportMeanFreePath(const G4Material* material,
                                                 G4double energy) const {
  const Table* t = Find(material);
  return t ? Interp(t->lambda1, energy) : DBL_MAX;
}

G4double G4VMscProcess::GeometricLength(const G4Material* material, G4double energy,
                                        G4double t) const {
  const Table* tab = Find(material);
  if (tab == nullptr || t <= 0.) return t;
  const G4double k = K(*tab, energy, t);
  return k < 1e-6 ? t * (1. - 0.5 * k) : t * (1. - std::exp(-k)) / k;
}

void G4VMscProcess::StartTracking(G4Track* track) {
  G4VContinuousDiscreteProcess::StartTracking(track);
  fFirstStep = true;
}

G4double G4VMscProcess::AlongStepGetPhysicalInteractionLength(
    const G4Track& track, G4double, G4double currentMinimumStep, G4double& currentSafety,
    G4GPILSelection* selection) {
  *selection = NotCandidateForSelection;
  fTable = Find(track.GetMaterial());
  const G4double e = track.GetKineticEnergy();
  // the safety handed in is the one transportation found at the previous step's start, which
  // may exceed the distance to a boundary from here: measure it at this point
  const G4Navigator* navigator =
      G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking();
  currentSafety = std::max(0., navigator->ComputeSafety(track.GetPosition()));
  fSafety = currentSafety;
  fTrueLength = currentMinimumStep;
  if (fTable == nullptr || e <= 0.) {
    fGeomLength = fTrueLength;
    return fGeomLength;
  }
  const G4double range = Interp(fTable->range, e);
  fTrueLength = std::min(fTrueLength, range);
  if (fBoundaryLimit && range > currentSafety) {
    // a new volume (or track): the step near boundaries is a fraction of the larger of the
    // range and lambda1, so that the particle does not cross a boundary in one large step
    // (the pre-step point does not carry the last step's status, so watch the volume)
    if (fFirstStep || track.GetVolume() != fLastVolume) {
      fRangeInit = std::max(range, Interp(fTable->lambda1, e));
    }
    const G4double tlimit =
        std::max({fFacRange * fRangeInit, fFacSafety * currentSafety, 1. * um});
    if (tlimit < fTrueLength) {
      fTrueLength = tlimit;
      *selection = CandidateForSelection;
    }
  }
  fFirstStep = false;
  fLastVolume = track.GetVolume();
  fHinge = false;
  const G4double k = K(*fTable, e, fTrueLength);
  if (fTrueLength <= currentSafety && k > 1e-10) {
    // the whole step stays inside the volume: a random hinge, straight for a part tau t, then
    // turned to the sampled direction, so that the depth reached goes with the angle (an
    // electron that hardly scattered went the full length); tau is spread evenly about its
    // mean, chosen so that <z> = t (1 - e^-K) / K
    auto& rng = *CLHEP::HepRandom::getTheEngine();
    const G4ThreeVector& dir0 = track.GetMomentumDirection();
    fHingeDir = SampleDirection(*fTable, e, k, dir0, rng);
    const G4double em = std::exp(-k);
    const G4double f = k < 1e-6 ? 1. - 0.5 * k : -std::expm1(-k) / k;
    const G4double tauMean = std::clamp(k < 1e-4 ? 0.5 - k / 12. : (f - em) / (1. - em), 0., 0.5);
    const G4double tau = 2. * tauMean * rng.flat();
    fHingeShift = fTrueLength * (tau * dir0 + (1. - tau) * fHingeDir);
    fGeomLength = fHingeShift.mag();
    fHinge = true;
    return fGeomLength;
  }
  fGeomLength = GeometricLength(track.GetMaterial(), e, fTrueLength);
  return fGeomLength;
}

G4VParticleChange* G4VMscProcess::AlongStepDoIt(const G4Track& track, const G4Step& step) {
  aParticleChange.Initialize(track);
  if (fTable == nullptr) return &aParticleChange;
  const G4double e = step.GetPreStepPoint()->GetKineticEnergy();
  const G4double z = step.GetStepLength();
  if (fHinge && z >= fGeomLength * (1. - 1e-9)) {
    aParticleChange.ProposeTrueStepLength(fTrueLength);
    aParticleChange.ProposeMomentumDirection(fHingeDir);
    aParticleChange.ProposePosition(step.GetPreStepPoint()->GetPosition() + fHingeShift);
    return &aParticleChange;
  }
  G4double t = fTrueLength;
  if (z < fGeomLength * (1. - 1e-9)) {
    // stopped early (a boundary): invert z(t), monotonic in t, between t = z and the proposal
    G4double lo = z, hi = fTrueLength;
    for (int i = 0; i < 60 && hi - lo > 1e-9 * hi; ++i) {
      // geometric midpoint while the bracket spans decades (vacuum: hi may be enormous)
      const G4double mid = (hi > 4. * lo && lo > 0.) ? std::sqrt(lo * hi) : 0.5 * (lo + hi);
      if (GeometricLength(fTable->material, e, mid) < z) lo = mid; else hi = mid;
    }
    t = 0.5 * (lo + hi);
  } else if (z > fGeomLength * (1. + 1e-9)) {
    t = z;  // should not happen; never shorten below the geometric length
  }
  aParticleChange.ProposeTrueStepLength(t);

  const G4double k = K(*fTable, e, t);
  if (k < 1e-10) return &aParticleChange;
  auto& rng = *CLHEP::HepRandom::getTheEngine();
  const G4ThreeVector& dir0 = step.GetPreStepPoint()->GetMomentumDirection();
  const G4ThreeVector dir1 = SampleDirection(*fTable, e, k, dir0, rng);
  aParticleChange.ProposeMomentumDirection(dir1);

  // lateral displacement, perpendicular to the initial direction, inside the safety of the
  // end point (a step that ended on a boundary has none)
  const G4double zz = std::min(z, t);
  G4double r = kLateralFraction * std::sqrt(std::max(0., t * t - zz * zz));
  if (r > 0.) {
    const G4ThreeVector& end = step.GetPostStepPoint()->GetPosition();
    const G4double room = G4TransportationManager::GetTransportationManager()
                              ->GetNavigatorForTracking()
                              ->ComputeSafety(end);
    if (room > 0.) {
      r = std::min(r, 0.99 * room);
      // sideways along the deflection, perpendicular to the initial direction
      G4ThreeVector perp = dir1 - dir1.dot(dir0) * dir0;
      const G4double norm = perp.mag();
      if (norm > 1e-12) {
        perp /= norm;
      } else {
        perp = G4GammaSamplers::RotateToAxis(dir0, 0., CLHEP::twopi * rng.flat());
      }
      aParticleChange.ProposePosition(end + r * perp);
    }
  }
  return &aParticleChange;
}

G4ThreeVector G4VMscProcess::SampleDirection(const Table& t, G4double energy, G4double k,
                                             const G4ThreeVector& dir0,
                                             CLHEP::HepRandomEngine& rng) const {
  // beyond a few transport lengths the direction has forgotten where it came from
  if (k > 5.) {
    return G4GammaSamplers::RotateToAxis(dir0, 2. * rng.flat() - 1., CLHEP::twopi * rng.flat());
  }
  const G4double a = Interp(t.screening, energy);
  const G4double wMax = Interp(t.wMax, energy);
  const G4double a2 = 2. * a;
  const G4double moment = std::log1p(wMax / a2) - wMax / (wMax + a2);  // sigma1 / c
  // hard collisions: those above wc, about kHardPerLambda1 per transport length
  const G4double hTotal = 1. / a2 - 1. / (wMax + a2);  // sigma_elastic / c
  G4double hard = std::min(kHardPerLambda1 * moment, hTotal);
  G4double wc = 1. / (hard + 1. / (wMax + a2)) - a2;
  if (wc < 1e-12 * a2) {
    wc = 0.;
    hard = hTotal;
  }
  const G4double softMoment = std::log1p(wc / a2) - wc / (wc + a2);
  // soft collisions below wc: their summed deflection, with the first moment they carry
  const G4double kSoft = k * softMoment / moment;
  G4ThreeVector dir = dir0;
  if (kSoft > 1e-12) {
    dir = G4GammaSamplers::RotateToAxis(dir0, SampleSoftCos(-std::expm1(-kSoft), rng),
                                        CLHEP::twopi * rng.flat());
  }
  // hard collisions one by one from the screened Rutherford tail between wc and wMax
  const G4int n = SamplePoisson(k * hard / moment, rng);
  const G4double inv0 = 1. / (wc + a2);
  for (G4int i = 0; i < n; ++i) {
    const G4double w = 1. / (inv0 - rng.flat() * hard) - a2;
    dir = G4GammaSamplers::RotateToAxis(dir, std::clamp(1. - w, -1., 1.),
                                        CLHEP::twopi * rng.flat());
  }
  return dir;
}

G4double G4VMscProcess::PostStepGetPhysicalInteractionLength(const G4Track&, G4double,
                                                             G4ForceCondition* condition) {
  *condition = NotForced;
  return DBL_MAX;
}

G4VParticleChange* G4VMscProcess::PostStepDoIt(const G4Track& track, const G4Step&) {
  aParticleChange.Initialize(track);
  return &aParticleChange;
}

G4double G4VMscProcess::GetMeanFreePath(const G4Track&, G4double, G4ForceCondition*) {
  return DBL_MAX;
}

G4double G4VMscProcess::GetContinuousStepLimit(const G4Track&, G4double, G4double,
                                               G4double&) {
  return DBL_MAX;
}
