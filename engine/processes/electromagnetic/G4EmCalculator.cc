#include "G4EmCalculator.hh"

#include <algorithm>
#include <cmath>

#include "G4EmBremModel.hh"
#include "G4EmChargedLoss.hh"
#include "G4Exception.hh"
#include "G4FiniteGuard.hh"
#include "G4GammaCrossSections.hh"
#include "G4GammaSamplers.hh"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4ParticleDefinition.hh"
#include "G4ParticleTable.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"

G4EmCalculator::G4EmCalculator() = default;
G4EmCalculator::~G4EmCalculator() = default;

const G4EmLossMaterial& G4EmCalculator::LossMaterial(const G4Material* material)
{
  auto it = fMaterials.find(material);
  if (it == fMaterials.end()) it = fMaterials.emplace(material, G4EmMakeLossMaterial(*material)).first;
  return it->second;
}

const G4ParticleDefinition* G4EmCalculator::FindParticle(const G4String& name)
{
  const G4ParticleDefinition* p = G4ParticleTable::GetParticleTable()->FindParticle(name);
  if (p == nullptr) {
    G4Exception("G4EmCalculator", "em0001", JustWarning, ("no particle named " + name).c_str());
  }
  return p;
}

const G4Material* G4EmCalculator::FindMaterial(const G4String& name)
{
  const G4Material* m = G4Material::GetMaterial(name, false);
  if (m == nullptr) m = G4NistManager::Instance()->FindOrBuildMaterial(name);
  if (m == nullptr) {
    G4Exception("G4EmCalculator", "em0002", JustWarning, ("no material named " + name).c_str());
  }
  return m;
}

G4double G4EmCalculator::ComputeElectronicDEDX(G4double T, const G4ParticleDefinition* p,
                                               const G4Material* m, G4double cut)
{
  G4RequireFinite(T, "G4EmCalculator", "kinetic energy [MeV]");
  if (p == nullptr || m == nullptr || T <= 0.) return 0.;
  const G4EmLossKind kind = G4EmChargedLoss::Classify(*p);
  if (kind == G4EmLossKind::kNone) return 0.;
  return G4EmChargedLoss::ElectronicDEDX(kind, LossMaterial(m), T, p->GetPDGMass(),
                                         p->GetPDGCharge() / CLHEP::eplus, cut);
}

G4double G4EmCalculator::ComputeTotalDEDX(G4double T, const G4ParticleDefinition* p,
                                          const G4Material* m, G4double cut)
{
  G4RequireFinite(T, "G4EmCalculator", "kinetic energy [MeV]");
  if (p == nullptr || m == nullptr || T <= 0.) return 0.;
  const G4EmLossKind kind = G4EmChargedLoss::Classify(*p);
  if (kind == G4EmLossKind::kNone) return 0.;
  return ComputeElectronicDEDX(T, p, m, cut) +
         G4EmChargedLoss::RadiativeDEDX(kind, LossMaterial(m), T, cut);
}

G4double G4EmCalculator::ComputeDEDX(G4double T, const G4ParticleDefinition* p,
                                     const G4String& process, const G4Material* m, G4double cut)
{
  G4RequireFinite(T, "G4EmCalculator", "kinetic energy [MeV]");
  if (p == nullptr || m == nullptr || T <= 0.) return 0.;
  const G4EmLossKind kind = G4EmChargedLoss::Classify(*p);
  if (process == "eBrem") return G4EmChargedLoss::RadiativeDEDX(kind, LossMaterial(m), T, cut);
  const G4bool ionisation =
      (process == "eIoni" && (kind == G4EmLossKind::kElectron || kind == G4EmLossKind::kPositron)) ||
      (process == "hIoni" && kind == G4EmLossKind::kHadron) ||
      (process == "ionIoni" && (kind == G4EmLossKind::kHelium || kind == G4EmLossKind::kIon));
  return ionisation ? ComputeElectronicDEDX(T, p, m, cut) : 0.;
}

G4double G4EmCalculator::GetCSDARange(G4double T, const G4ParticleDefinition* p,
                                      const G4Material* m)
{
  G4RequireFinite(T, "G4EmCalculator", "kinetic energy [MeV]");
  if (p == nullptr || m == nullptr || T <= 0.) return 0.;
  if (G4EmChargedLoss::Classify(*p) == G4EmLossKind::kNone) return DBL_MAX;
  // Integral of dT / S(T) in ln T from 1 eV, where every model loses energy as the velocity
  // (S ~ sqrt(T)), so the range below it is exactly 2 T / S. Starting higher would take that
  // form where the loss still falls as T grows, and overcount. Gauss-Legendre, 16 points on each
  // half decade: within 5e-6 of Simpson's rule on 100 points per decade (the joins of the loss
  // models, where S has kinks, set that), at a third of the loss evaluations.
  static constexpr G4double kX[8] = {0.0950125098376374, 0.2816035507792589, 0.4580167776572274,
                                     0.6178762444026438, 0.7554044083550030, 0.8656312023878318,
                                     0.9445750230732326, 0.9894009349916499};
  static constexpr G4double kW[8] = {0.1894506104550685, 0.1826034150449236, 0.1691565193950025,
                                     0.1495959888165767, 0.1246289712555339, 0.0951585116824928,
                                     0.0622535239386479, 0.0271524594117541};
  const G4double t0 = std::min(1. * CLHEP::eV, T);
  G4double range = 2. * t0 / ComputeTotalDEDX(t0, p, m);
  if (T <= t0) return range;
  const G4int n = std::max(1, G4int(std::ceil(2. * std::log10(T / t0))));
  const G4double h = std::log(T / t0) / n, lnT0 = std::log(t0);
  for (G4int s = 0; s < n; ++s) {
    const G4double centre = lnT0 + h * (s + 0.5);
    for (G4int i = 0; i < 8; ++i) {
      for (const G4double side : {-1., 1.}) {
        const G4double t = std::exp(centre + side * 0.5 * h * kX[i]);
        range += kW[i] * 0.5 * h * t / ComputeTotalDEDX(t, p, m);
      }
    }
  }
  return range;
}

G4double G4EmCalculator::ComputeCrossSectionPerVolume(G4double T, const G4ParticleDefinition* p,
                                                      const G4String& process,
                                                      const G4Material* m, G4double cut)
{
  G4RequireFinite(T, "G4EmCalculator", "kinetic energy [MeV]");
  if (p == nullptr || m == nullptr || T <= 0.) return 0.;
  const G4EmLossKind kind = G4EmChargedLoss::Classify(*p);
  const G4EmLossMaterial& mat = LossMaterial(m);
  const G4double charge = p->GetPDGCharge() / CLHEP::eplus;
  if (process == "eIoni" || process == "hIoni" || process == "ionIoni") {
    if (ComputeDEDX(T, p, process, m, DBL_MAX) <= 0.) return 0.;
    // A zero cut would make the Moller and Rutherford cross sections infinite.
    const G4double c = std::max(cut, 1. * CLHEP::keV);
    return G4EmChargedLoss::DeltaRayCrossSection(kind, mat, T, p->GetPDGMass(), charge, c);
  }
  if (process == "eBrem") {
    if (kind != G4EmLossKind::kElectron && kind != G4EmLossKind::kPositron) return 0.;
    return G4EmBrem::CrossSectionPerVolume(mat, T, std::max(cut, 1. * CLHEP::keV));
  }
  if (process == "annihil") {
    if (kind != G4EmLossKind::kPositron) return 0.;
    return mat.electronDensity * G4GammaSamplers::AnnihilationPerElectron(T);
  }
  if (p->GetParticleName() == "gamma") {
    G4double xs = 0.;
    for (const auto& el : mat.elements) {
      G4double s = 0.;
      if (process == "phot") s = G4GammaCrossSections::PhotoElectricPerAtom(el.Z, T);
      else if (process == "compt") s = G4GammaCrossSections::ComptonPerAtom(el.Z, T);
      else if (process == "conv") s = G4GammaCrossSections::PairPerAtom(el.Z, T);
      else if (process == "Rayl") s = G4GammaCrossSections::RayleighPerAtom(el.Z, T);
      xs += el.atomDensity * s;
    }
    return xs;
  }
  return 0.;
}

G4double G4EmCalculator::ComputeMeanFreePath(G4double T, const G4ParticleDefinition* p,
                                             const G4String& process, const G4Material* m,
                                             G4double cut)
{
  const G4double xs = ComputeCrossSectionPerVolume(T, p, process, m, cut);
  return xs > 0. ? 1. / xs : DBL_MAX;
}

G4double G4EmCalculator::ComputeTotalDEDX(G4double T, const G4String& p, const G4String& m,
                                          G4double cut)
{
  return ComputeTotalDEDX(T, FindParticle(p), FindMaterial(m), cut);
}

G4double G4EmCalculator::ComputeElectronicDEDX(G4double T, const G4String& p,
                                               const G4String& m, G4double cut)
{
  return ComputeElectronicDEDX(T, FindParticle(p), FindMaterial(m), cut);
}

G4double G4EmCalculator::ComputeDEDX(G4double T, const G4String& p, const G4String& process,
                                     const G4String& m, G4double cut)
{
  return ComputeDEDX(T, FindParticle(p), process, FindMaterial(m), cut);
}

G4double G4EmCalculator::ComputeCrossSectionPerVolume(G4double T, const G4String& p,
                                                      const G4String& process,
                                                      const G4String& m, G4double cut)
{
  return ComputeCrossSectionPerVolume(T, FindParticle(p), process, FindMaterial(m), cut);
}

G4double G4EmCalculator::ComputeMeanFreePath(G4double T, const G4String& p,
                                             const G4String& process, const G4String& m,
                                             G4double cut)
{
  return ComputeMeanFreePath(T, FindParticle(p), process, FindMaterial(m), cut);
}
