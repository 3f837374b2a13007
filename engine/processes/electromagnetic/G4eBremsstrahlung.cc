/*
 * Emits bremsstrahlung photons from electrons and positrons, with the element, the photon energy
 * and the angle drawn one after the other. BuildPhysicsTable first lets the base class build its
 * tables, then has Sampling fill one fSampling entry per couple that is not vacuum.
 * SampleFinalState looks up the entry, picks an element from its cumulative shares, draws the
 * energy under that element's majorant and hands energy and polar cosine to EmitSecondary. Entries
 * hold bare pointers to majorants in a process-wide map, until the copy constructor swaps them for
 * copies the new object owns.
 */
#include "G4eBremsstrahlung.hh"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "G4Azimuth.hh"
#include "G4Gamma.hh"
#include "G4GammaSamplers.hh"
#include "G4LogKineticEnergy.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4ParticleDefinition.hh"
#include "G4PhysicalConstants.hh"
#include "G4ProductionCuts.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Track.hh"
#include "G4VacuumMaterial.hh"
#include "Randomize.hh"

namespace {
// One majorant per element and cut serves e- and e+ (same cross section) and every couple.
G4EmBrem::Majorant* SharedMajorant(G4int Z, G4double cut)
{
  static std::map<std::pair<G4int, G4double>, G4EmBrem::Majorant> made;
  // The lock also covers MakeMajorant, so a second thread asking for the same element and cut
  // waits and then finds the finished entry. Callers keep the returned pointer after the lock is
  // released, which works because inserting into a std::map never moves existing nodes.
  static std::mutex guard;  // e- and e+ tables are built at once; the map's nodes stay put
  const std::lock_guard<std::mutex> lock(guard);
  auto it = made.find({Z, cut});
  if (it == made.end()) it = made.emplace(std::make_pair(Z, cut), G4EmBrem::MakeMajorant(Z, cut)).first;
  return &it->second;
}

constexpr G4double kLn10 = 2.302585092994045684;
const G4double kLogGridLow = std::log(G4VEmChargedLossProcess::kTableLowEnergy);
constexpr G4double kGridPerLog = G4VEmChargedLossProcess::kBinsPerDecade / kLn10;
// Eleven decades above kTableLowEnergy; the extra 1 is the node that closes the last bin.
constexpr std::size_t kGridNodes = std::size_t(G4VEmChargedLossProcess::kBinsPerDecade) * 11 + 1;
}  // namespace

G4eBremsstrahlung::G4eBremsstrahlung(const G4String& name)
    : G4VEmChargedLossProcess(name, 3, false)
{
}

G4eBremsstrahlung::G4eBremsstrahlung(const G4eBremsstrahlung& other)
    : G4VEmChargedLossProcess(other), fSampling(other.fSampling) {
  // Maps each source majorant to its one copy, so couples that shared a majorant still share one
  // here, and a bound raised through one couple serves the others too. The reference taken below
  // starts as null on first sight of a majorant, which triggers the copy. The unique_ptr keeps
  // each copy at a fixed address while fOwnMajorants grows.
  std::map<const G4EmBrem::Majorant*, G4EmBrem::Majorant*> copies;
  for (CoupleSampling& s : fSampling) {
    for (G4EmBrem::Majorant*& m : s.majorants) {
      G4EmBrem::Majorant*& copy = copies[m];
      if (copy == nullptr) {
        fOwnMajorants.push_back(std::make_unique<G4EmBrem::Majorant>(*m));
        copy = fOwnMajorants.back().get();
      }
      m = copy;
    }
  }
}

G4bool G4eBremsstrahlung::IsApplicable(const G4ParticleDefinition& p)
{
  return p.GetParticleName() == "e-" || p.GetParticleName() == "e+";
}

void G4eBremsstrahlung::BuildPhysicsTable(const G4ParticleDefinition& particle)
{
  G4VEmChargedLossProcess::BuildPhysicsTable(particle);
  const G4ProductionCutsTable* cutsTable = G4ProductionCutsTable::GetProductionCutsTable();
  for (std::size_t c = 0; c < cutsTable->GetTableSize(); ++c) {
    const G4MaterialCutsCouple* couple = cutsTable->GetMaterialCutsCouple(G4int(c));
    if (couple == nullptr || couple->GetMaterial() == nullptr) continue;
    if (G4IsVacuum(*couple->GetMaterial())) continue;  // no photon is made there
    Sampling(c, G4EmMakeLossMaterial(*couple->GetMaterial()),
             cutsTable->GetEnergyCut(couple, idxG4GammaCut));
  }
}

inline G4bool G4eBremsstrahlung::MadeFor(const CoupleSampling& s, const G4EmLossMaterial& mat,
                                         G4double cut)
{
  // Exact comparison of the cut: a default entry has cut -1 and so matches no real cut.
  if (s.cut != cut || s.majorants.size() != mat.elements.size()) return false;
  for (std::size_t e = 0; e < mat.elements.size(); ++e) {
    if (s.majorants[e]->Z != mat.elements[e].Z) return false;
  }
  return true;
}

G4eBremsstrahlung::CoupleSampling& G4eBremsstrahlung::Sampling(std::size_t coupleIndex,
                                                               const G4EmLossMaterial& mat,
                                                               G4double cut)
{
  // Indices passed over, such as vacuum couples, get default entries. Growing the vector may move
  // its entries, so a reference from an earlier call must not be kept across this one.
  if (fSampling.size() <= coupleIndex) fSampling.resize(coupleIndex + 1);
  CoupleSampling& s = fSampling[coupleIndex];
  const std::size_t n = mat.elements.size();
  if (MadeFor(s, mat, cut)) return s;
  s.cut = cut;
  s.majorants.clear();
  for (const auto& el : mat.elements) s.majorants.push_back(SharedMajorant(el.Z, cut));
  s.shares.clear();
  if (n > 1) {
    s.shares.assign(kGridNodes * n, 0.);
    for (std::size_t i = 0; i < kGridNodes; ++i) {
      const G4double T = kTableLowEnergy * std::pow(10., G4double(i) / kBinsPerDecade);
      G4double sum = 0.;
      for (std::size_t e = 0; e < n; ++e) {
        G4EmLossMaterial one;
        one.elements = {mat.elements[e]};
        // Each element is evaluated as a material of its own, and the running sum is stored, not
        // the single term. Partial cross sections 1 and 3 are stored as 1 and 4, then divided by
        // the total into 0.25 and 1.
        sum += G4EmBrem::CrossSectionPerVolume(one, T, cut);
        s.shares[i * n + e] = sum;
      }
      // A node with no cross section is marked -1, which no real share can be, for the pass below
      // to find.
      for (std::size_t e = 0; e < n; ++e) s.shares[i * n + e] = sum > 0. ? s.shares[i * n + e] / sum : -1.;
    }
    // below the cut no element makes a photon: take the shares of the first node above it
    for (std::size_t i = kGridNodes; i-- > 0;) {
      if (s.shares[i * n] >= 0.) continue;
      for (std::size_t e = 0; e < n; ++e)
        s.shares[i * n + e] = i + 1 < kGridNodes ? s.shares[(i + 1) * n + e] : G4double(e + 1) / n;
    }
  }
  return s;
}

G4int G4eBremsstrahlung::SampleElement(const CoupleSampling& s, std::size_t n, G4double T) const
{
  if (n == 1) return 0;
  const G4double x = (G4LogKineticEnergy(T) - kLogGridLow) * kGridPerLog;
  // Capped at the last node but one, because node i + 1 is read below. With f clamped to 0..1, an
  // energy off the grid takes the shares of the nearest end node.
  const std::size_t i = std::min(std::size_t(std::max(x, 0.)), kGridNodes - 2);
  const G4double f = std::clamp(x - G4double(i), 0., 1.);
  const G4double r = G4UniformRand();
  for (std::size_t e = 0; e + 1 < n; ++e) {
    const G4double a = s.shares[i * n + e], b = s.shares[(i + 1) * n + e];
    // Interpolates the cumulative share in log energy: with 0.25 and 0.35 at the two nodes and f =
    // 0.5 the bound is 0.30, so r = 0.28 picks element 0. The last element needs no test and takes
    // whatever remains.
    if (r <= a + f * (b - a)) return G4int(e);
  }
  return G4int(n) - 1;
}

G4double G4eBremsstrahlung::DiscreteCrossSection(const G4EmLossMaterial& mat, G4double T,
                                                 const std::vector<G4double>& cuts) const
{
  return G4EmBrem::CrossSectionPerVolume(mat, T, cuts[idxG4GammaCut]);
}

void G4eBremsstrahlung::SampleFinalState(const G4Track& track, const G4EmLossMaterial& mat,
                                         const std::vector<G4double>& cuts)
{
  const G4double t = track.GetKineticEnergy();
  const G4double cut = cuts[idxG4GammaCut];
  // the couple's sampling checked here, without the call that would make it, when it was made
  // for this cut and these elements (every interaction but the first of a couple)
  const std::size_t coupleIndex = std::size_t(track.GetMaterialCutsCouple()->GetIndex());
  CoupleSampling& s = coupleIndex < fSampling.size() && MadeFor(fSampling[coupleIndex], mat, cut)
                          ? fSampling[coupleIndex]
                          : Sampling(coupleIndex, mat, cut);
  const G4int iel = SampleElement(s, mat.elements.size(), t);
  auto u = [] { return G4UniformRand(); };
  const G4double k = G4EmBrem::SamplePhotonEnergy(*s.majorants[std::size_t(iel)], t, u);
  // A non-positive energy means no photon was drawn; the method ends before EmitSecondary.
  if (k <= 0.) return;
  // The angle sampler takes the total energy, hence the added rest energy.
  const G4double theta = G4GammaSamplers::SampleTsaiAngle(t + CLHEP::electron_mass_c2,
                                                          *G4Random::getTheEngine());
  // cos(theta) from the inline series of the azimuth helper (theta <= pi)
  G4double cost, sint;
  // The helper takes its angle in turns, so theta = pi goes in as 0.5.
  G4CosSinTwoPi(theta * (1. / CLHEP::twopi), cost, sint);
  EmitSecondary(track, G4Gamma::Definition(), k, cost);
}

G4bool G4eBremsstrahlung::GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const {
  made = {G4Gamma::Definition()};
  return true;
}
