#include "G4EmCalculator.hh"

#include <algorithm>
#include <cmath>
#include <vector>

#include "G4EmBremModel.hh"
#include "G4EmChargedLoss.hh"
#include "G4Exception.hh"
#include "G4FiniteGuard.hh"
#include "G4GammaCrossSections.hh"
#include "G4GammaSamplers.hh"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4VEmChargedLossProcess.hh"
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
  // (S ~ sqrt(T)), so the range below it is exactly 2 T / S (starting higher would take that form
  // where the loss still falls as T grows, and overcount). Up to 1 keV 16-point Gauss-Legendre on
  // each decade; above it S at the nodes of the loss tables (1 keV 10^(i/20)), where the models
  // answer from what they kept when a table of this material was built, ln S joined by cubics in
  // ln T through the neighbouring nodes (Catmull-Rom) and 4-point Gauss-Legendre on each
  // interval. Within 7e-5 of Simpson's rule on 100 points per decade (electrons at 10 keV in
  // lead), 3e-5 from 100 keV up: the kinks of S at the joins of the loss models set that.
  static constexpr G4double kX16[8] = {0.0950125098376374, 0.2816035507792589,
                                       0.4580167776572274, 0.6178762444026438,
                                       0.7554044083550030, 0.8656312023878318,
                                       0.9445750230732326, 0.9894009349916499};
  static constexpr G4double kW16[8] = {0.1894506104550685, 0.1826034150449236,
                                       0.1691565193950025, 0.1495959888165767,
                                       0.1246289712555339, 0.0951585116824928,
                                       0.0622535239386479, 0.0271524594117541};
  static constexpr G4double kX4[2] = {0.3399810435848563, 0.8611363115940526};
  static constexpr G4double kW4[2] = {0.6521451548625461, 0.3478548451374538};
  const G4double t0 = std::min(1. * CLHEP::eV, T);
  G4double range = 2. * t0 / ComputeTotalDEDX(t0, p, m);
  if (T <= t0) return range;
  // the loss tables' first node [MeV]
  const G4double tNodes = G4VEmChargedLossProcess::kTableLowEnergy;
  const G4double tLow = std::min(tNodes, T);
  const G4int decades = std::max(1, G4int(std::ceil(std::log10(tLow / t0) - 1e-9)));
  const G4double h = std::log(tLow / t0) / decades, lnT0 = std::log(t0);
  for (G4int d = 0; d < decades; ++d) {
    const G4double centre = lnT0 + h * (d + 0.5);
    for (G4int i = 0; i < 8; ++i) {
      for (const G4double side : {-1., 1.}) {
        const G4double t = std::exp(centre + side * 0.5 * h * kX16[i]);
        range += kW16[i] * 0.5 * h * t / ComputeTotalDEDX(t, p, m);
      }
    }
  }
  if (T <= tNodes) return range;
  constexpr G4int kPerDecade = G4VEmChargedLossProcess::kBinsPerDecade;
  const G4double step = std::log(10.) / kPerDecade;  // ln T between nodes
  const G4double x = std::log(T / tNodes) / step;
  const G4int last = G4int(x);  // the interval holding T
  const G4double rest = x - last;
  std::vector<G4double> lnS(std::size_t(last) + 3);
  for (G4int i = 0; i <= last + 2; ++i) {
    const G4double t = tNodes * std::pow(10., G4double(i) / kPerDecade);
    lnS[std::size_t(i)] = std::log(ComputeTotalDEDX(t, p, m));
  }
  const G4double lnNodes = std::log(tNodes);
  for (G4int i = 0; i <= last; ++i) {
    const G4double length = i < last ? 1. : rest;  // of the interval, in steps
    if (length <= 0.) break;
    const G4double s1 = lnS[std::size_t(i)], s2 = lnS[std::size_t(i) + 1];
    const G4double s0 = i > 0 ? lnS[std::size_t(i) - 1] : 2. * s1 - s2;
    const G4double s3 = lnS[std::size_t(i) + 2];
    for (G4int k = 0; k < 2; ++k) {
      for (const G4double side : {-1., 1.}) {
        const G4double u = 0.5 * length * (1. + side * kX4[k]);  // in steps from node i
        const G4double lnSu =
            s1 + 0.5 * u * ((s2 - s0) + u * ((2. * s0 - 5. * s1 + 4. * s2 - s3) +
                                            u * (3. * (s1 - s2) + s3 - s0)));
        range += kW4[k] * 0.5 * length * step * std::exp(lnNodes + (i + u) * step - lnSu);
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
