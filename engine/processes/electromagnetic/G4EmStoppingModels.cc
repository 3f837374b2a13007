#include "G4EmStoppingModels.hh"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <utility>
#include <cfloat>
#include <cmath>
#include <vector>

#include "G4AtomicShellsData.hh"
#include "G4EmChargedData.hh"
#include "G4NistElementData.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"

namespace G4EmStopping {

namespace {

const G4double kMe = CLHEP::electron_mass_c2;
const G4double kProtonMass = CLHEP::proton_mass_c2;
constexpr G4double kAlphaMass = 3727.379;  // [MeV] CODATA 2018 alpha-particle mass energy
const G4double kAlpha = CLHEP::fine_structure_const;
// Stopping cross section unit of the ICRU 49 fits: eV per 1e15 atoms/cm2.
const G4double kFitUnit = 1.e-15 * CLHEP::eV * CLHEP::cm2;
// Proton-equivalent energy [MeV] from which the Bethe formula alone is used.
const G4double kProtonJoin = 2. * CLHEP::MeV;
// Lower end of the window over which the fits are blended into the Bethe formula, as a fraction
// of the join energy.
constexpr G4double kJoinWindow = 0.5;
// Alpha energy of the same velocity [MeV].
const G4double kAlphaJoin = kProtonJoin * kAlphaMass / kProtonMass;

G4double ProtonFitPerAtom(G4int Z, G4double T)  // T in keV/amu
{
  const G4double* c = G4EmChargedData::ProtonFitCoefficients(Z);
  auto formula = [c](G4double t) {
    const G4double sLow = c[1] * std::pow(t, 0.45);
    const G4double sHigh = c[2] / t * std::log(1. + c[3] / t + c[4] * t);
    return sLow * sHigh / (sLow + sHigh);
  };
  if (Z == 6) {
    // The carbon formula holds from 40 keV/u only; below 10 keV/u the row's own low-velocity
    // term A1 T^(1/2) (proportional to the speed, as Lindhard and Scharff have it), and between
    // the two a step in ln T with value and slope continuous at both ends.
    constexpr G4double tLow = 10., tHigh = 40.;
    if (T >= tHigh) return formula(T);
    const G4double low = c[0] * std::sqrt(T);
    if (T <= tLow) return low;
    const G4double x = std::log(T / tLow) / std::log(tHigh / tLow);
    const G4double w = x * x * (3. - 2. * x);
    return std::exp((1. - w) * std::log(low) + w * std::log(formula(T)));
  }
  // below 10 keV/u the stopping follows the speed
  return T < 10. ? formula(10.) * std::sqrt(T / 10.) : formula(T);
}

// ICRU 49 fit of a molecule, per molecule; its A1 T^(1/2) term holds below 10 keV/u.
G4double ProtonFitPerMolecule(const G4double* c, G4double T)  // T in keV/amu
{
  if (T < 10.) return c[0] * std::sqrt(T);
  const G4double sLow = c[1] * std::pow(T, 0.45);
  const G4double sHigh = c[2] / T * std::log(1. + c[3] / T + c[4] * T);
  return sLow * sHigh / (sLow + sHigh);
}

G4double HeliumFit(const G4double* c, G4double T)  // T in MeV
{
  if (T < 0.001) {
    const G4double sh0 = 1000. * c[2] * std::log(1. + 1000. * c[3] + 0.001 * c[4]);
    return c[0] * sh0 / (c[0] + sh0) * std::sqrt(1000. * T);
  }
  const G4double sLow = c[0] * std::pow(1000. * T, c[1]);
  const G4double sHigh = c[2] / T * std::log(1. + c[3] / T + c[4] * T);
  return sLow * sHigh / (sLow + sHigh);
}

G4double HeliumFitPerAtom(G4int Z, G4double T)
{
  return HeliumFit(G4EmChargedData::HeliumFitCoefficients(Z), T);
}

// Whole-atom shell correction C of element Z (stopping-number units) at beta^2: Walske's K and L
// shells (inner screening Z - 0.3 and Z - ZD, outer screening theta), the M, N and outer shells by
// Bichsel's scaling of the L function, eta multiplied by HM, HN (150 for the outermost shells), as
// described in ICRU Report 49 (1993), section 2.3. Returns the K + L part; the part of the M and
// outer shells is added to outer.
G4double ComputeAtomShellCorrection(G4int Z, G4double beta2, G4double& outer);

G4double AtomShellCorrection(G4int Z, G4double beta2, G4double& outer)
{
  // A loss at energy T needs the correction at T and, for the outer-shell amplitude, twice at the
  // join: the last few answers of this thread are kept. Behind them every answer is kept for all
  // threads (tables are built on several): the multiple-scattering and the ionisation tables of
  // a particle ask at the same nodes.
  struct Kept {
    G4int Z = -1;
    G4double beta2 = -1., inner = 0., outer = 0.;
  };
  constexpr std::size_t kKept = 8;
  thread_local std::array<Kept, kKept> kept;
  thread_local std::size_t next = 0;
  for (const Kept& k : kept) {
    if (k.Z == Z && k.beta2 == beta2) {
      outer += k.outer;
      return k.inner;
    }
  }
  static std::map<std::pair<G4int, G4double>, std::pair<G4double, G4double>> made;
  static std::mutex guard;
  Kept& k = kept[next];
  next = (next + 1) % kKept;
  G4bool found = false;
  {
    const std::lock_guard<std::mutex> lock(guard);
    const auto it = made.find({Z, beta2});
    if (it != made.end()) {
      k.inner = it->second.first;
      k.outer = it->second.second;
      found = true;
    }
  }
  if (!found) {
    k.outer = 0.;
    k.inner = ComputeAtomShellCorrection(Z, beta2, k.outer);
    const std::lock_guard<std::mutex> lock(guard);
    // tables ask some thousands; a calculator asking at any energy must not grow it forever
    if (made.size() > 100000) made.clear();
    made.emplace(std::make_pair(Z, beta2), std::make_pair(k.inner, k.outer));
  }
  k.Z = Z;
  k.beta2 = beta2;
  outer += k.outer;
  return k.inner;
}

G4double ComputeAtomShellCorrection(G4int Z, G4double beta2, G4double& outer)
{
  namespace cd = G4EmChargedData;
  const G4int nShells = orvel::shells::GetNumberOfShells(Z);
  if (nShells < 1) return 0.;
  const G4double ry = 0.5 * kAlpha * kAlpha * kMe;  // Rydberg energy
  const G4double a2 = kAlpha * kAlpha;
  const G4double zK = Z > 1 ? Z - 0.3 : 1.;
  // Light atoms below the theta curves: theta from the measured ionisation energy of the shell.
  const G4double thK = Z >= cd::ThetaKLowestZ()
                           ? cd::ThetaK(Z)
                           : orvel::shells::GetBindingEnergy(Z, 0) / (zK * zK * ry);
  G4double c = 0.5 * orvel::shells::GetNumberOfElectrons(Z, 0) *
               cd::ShellCorrectionK(thK, beta2 / (a2 * zK * zK));
  if (nShells < 2) return c;
  const G4double zL = Z - cd::ScreeningL(Z);
  const G4double etaL = beta2 / (a2 * zL * zL);
  G4double nL = 0., thSum = 0.;
  for (G4int i = 1; i < std::min(nShells, 4); ++i) {
    const G4double n = orvel::shells::GetNumberOfElectrons(Z, i);
    const G4double th = Z >= cd::ThetaLLowestZ()
                            ? cd::ThetaL(Z)
                            : 4. * orvel::shells::GetBindingEnergy(Z, i) / (zL * zL * ry);
    c += n / 8. * cd::ShellCorrectionL(th, etaL);
    nL += n;
    thSum += n * th;
  }
  const G4double thL = thSum / nL;
  for (G4int i = 4; i < nShells; ++i) {
    G4double h = 150.;
    if (i <= 8 && Z >= 11) h = cd::EtaScaleM(Z);
    else if (i > 8 && i <= 15 && Z >= 33) h = cd::EtaScaleN(Z);
    outer += orvel::shells::GetNumberOfElectrons(Z, i) / 8. * cd::ShellCorrectionL(thL, h * etaL);
  }
  return c;
}

// Shell correction per electron of the material, C/Z, at beta^2: the K + L part and the part of
// the M and outer shells.
struct ShellParts {
  G4double inner = 0., outer = 0.;
};
ShellParts ShellCorrection(const G4EmLossMaterial& mat, G4double beta2)
{
  ShellParts p;
  G4double nz = 0.;
  for (const auto& el : mat.elements) {
    G4double outer = 0.;
    p.inner += el.atomDensity * AtomShellCorrection(el.Z, beta2, outer);
    p.outer += el.atomDensity * outer;
    nz += el.atomDensity * el.Z;
  }
  if (nz > 0.) {
    p.inner /= nz;
    p.outer /= nz;
  }
  return p;
}

// Bethe formula with the outer-shell part of the shell correction multiplied by outerScale.
G4double BetheScaled(const G4EmLossMaterial& mat, G4double T, G4double mass, G4double z,
                     G4double cut, G4double outerScale);

// Bloch correction z^2 L2 = psi(1) - Re psi(1 + i y) of the stopping number, y = z alpha / beta
// (Bloch 1933), as the series -y^2 sum 1 / (n (n^2 + y^2)).
G4double BlochTerm(G4double y)
{
  const G4double y2 = y * y;
  // The 100 terms below as a series in y^2, sum_k (-y^2)^k H_k with H_k = sum_n n^-(3 + 2 k):
  // the same partial sum (the loop never stops early: its terms fall as 1/n^3) with no division,
  // where y^2 <= 1/4 (every Bethe energy of protons and helium) makes 28 terms exact.
  constexpr G4int kOrders = 28;
  static const std::array<G4double, kOrders> powerSums = [] {
    std::array<G4double, kOrders> h{};
    for (G4int n = 100; n >= 1; --n) {
      const G4double inv2 = 1. / (G4double(n) * n);
      G4double p = inv2 / n;
      for (G4int k = 0; k < kOrders; ++k, p *= inv2) h[std::size_t(k)] += p;
    }
    return h;
  }();
  if (y2 <= 0.25) {
    G4double series = 0.;
    for (G4int k = kOrders - 1; k >= 0; --k) series = powerSums[std::size_t(k)] - y2 * series;
    return -y2 * series;
  }
  G4double sum = 0.;
  for (G4int n = 1; n <= 100; ++n) {
    const G4double term = 1. / (n * (n * n + y2));
    sum += term;
    if (term < 1.e-9 * sum) break;
  }
  return -y2 * sum;
}

// Part of the Bethe loss carried by transfers between cut and Tmax (spin 1/2).
G4double BetheAboveCut(const G4EmLossMaterial& mat, G4double T, G4double mass, G4double z,
                       G4double cut)
{
  const G4double tmax = MaxSecondaryEnergy(T, mass);
  if (cut >= tmax) return 0.;
  const G4double gamma = T / mass + 1.;
  const G4double beta2 = 1. - 1. / (gamma * gamma);
  const G4double etot = T + mass;
  const G4double l = std::log(tmax / cut) - beta2 * (1. - cut / tmax) +
                     0.5 * (tmax * tmax - cut * cut) / (etot * etot);
  return CLHEP::twopi_mc2_rcl2 * z * z * mat.electronDensity / beta2 * l;
}

}  // namespace

G4double MaxSecondaryEnergy(G4double T, G4double mass)
{
  const G4double tau = T / mass;
  const G4double gamma = tau + 1.;
  const G4double ratio = kMe / mass;
  return 2. * kMe * tau * (tau + 2.) / (1. + 2. * gamma * ratio + ratio * ratio);
}

G4double ProtonFitDEDX(const G4EmLossMaterial& mat, G4double T)
{
  const G4double tKeVu = T / CLHEP::keV / (kProtonMass / CLHEP::amu_c2);
  if (mat.protonMoleculeFit != nullptr) {
    G4double s = mat.protonMolecules * ProtonFitPerMolecule(mat.protonMoleculeFit, tKeVu);
    for (const auto& el : mat.protonRest) s += el.atomDensity * ProtonFitPerAtom(el.Z, tKeVu);
    return s * kFitUnit;
  }
  G4double s = 0.;
  for (const auto& el : mat.elements) s += el.atomDensity * ProtonFitPerAtom(el.Z, tKeVu);
  return s * kFitUnit;
}

G4double HeliumFitDEDX(const G4EmLossMaterial& mat, G4double T)
{
  if (mat.heliumMoleculeFit != nullptr) {
    G4double s = mat.heliumMolecules * HeliumFit(mat.heliumMoleculeFit, T);
    for (const auto& el : mat.heliumRest) s += el.atomDensity * HeliumFitPerAtom(el.Z, T);
    return s * kFitUnit;
  }
  G4double s = 0.;
  for (const auto& el : mat.elements) s += el.atomDensity * HeliumFitPerAtom(el.Z, T);
  return s * kFitUnit;
}

G4double BetheDEDX(const G4EmLossMaterial& mat, G4double T, G4double mass, G4double z,
                   G4double cut, G4double outerScale)
{
  return BetheScaled(mat, T, mass, z, cut, outerScale);
}

namespace {
G4double BetheScaled(const G4EmLossMaterial& mat, G4double T, G4double mass, G4double z,
                     G4double cut, G4double outerScale)
{
  const G4double tau = T / mass;
  const G4double gamma = tau + 1.;
  const G4double bg2 = tau * (tau + 2.);
  const G4double beta2 = bg2 / (gamma * gamma);
  const G4double beta = std::sqrt(beta2);
  const G4double tmax = MaxSecondaryEnergy(T, mass);
  const G4double tup = std::min(cut, tmax);
  const G4double etot = T + mass;
  const G4double I = mat.meanExcitation;

  G4double l = std::log(2. * kMe * bg2 * tup / (I * I)) - beta2 * (1. + tup / tmax) +
               0.5 * (tup * tup) / (etot * etot);
  l -= mat.DensityCorrection(0.5 * std::log10(bg2));
  const ShellParts c = ShellCorrection(mat, beta2);
  l -= 2. * (c.inner + outerScale * c.outer);
  const G4double y = std::abs(z) * kAlpha / beta;
  l += 2. * BlochTerm(y);  // y holds z: the Bloch term is z^2 L2 already
  l += CLHEP::pi * kAlpha * std::abs(z) * beta;  // Mott term, first order in z alpha
  return CLHEP::twopi_mc2_rcl2 * z * z * mat.electronDensity / beta2 * l;
}

// beta^2 of a particle of kinetic energy T and mass m
G4double Beta2(G4double T, G4double mass)
{
  const G4double tau = T / mass;
  return tau * (tau + 2.) / ((tau + 1.) * (tau + 1.));
}

// Amplitude of the outer-shell (M and beyond) correction. Bichsel multiplies the scaled L-shell
// function by factors V_M, V_N taken from measured stopping powers; here the amplitude is fixed
// instead by continuity with the low-energy fit at the join, where that fit is still made from
// measurements. It is used only where those shells carry a sizeable correction there (C_out/Z at
// least 0.01, i.e. from about Z = 18) and the amplitude stays physical (0 to 5 times the scaled
// value); otherwise the plain scaling is kept and the blend window absorbs the mismatch.
G4double ContinuityScale(const G4EmLossMaterial& mat, G4double tJoin, G4double mass, G4double z,
                         G4double fitAtJoin)
{
  const G4double beta2 = Beta2(tJoin, mass);
  const G4double outer = ShellCorrection(mat, beta2).outer;
  if (outer < 0.01) return -1.;
  const G4double bethe = BetheScaled(mat, tJoin, mass, z, MaxSecondaryEnergy(tJoin, mass), 1.);
  // d(dE/dx)/d(scale) = -2 outer times the prefactor
  const G4double pref = CLHEP::twopi_mc2_rcl2 * z * z * mat.electronDensity / beta2;
  const G4double scale = 1. + (bethe - fitAtJoin) / (2. * pref * outer);
  return (scale >= 0. && scale <= 5.) ? scale : -1.;
}
G4double OuterShellScale(const G4EmLossMaterial& mat, G4double tJoin, G4double mass, G4double z,
                         G4double fitAtJoin)
{
  // A table asks it at every node with the same arguments: the last answer of this thread is
  // kept (the material by its address and the figures the amplitude depends on).
  struct Kept {
    const G4EmLossMaterial* mat = nullptr;
    std::size_t elements = 0;
    G4double meanExcitation = -1., electronDensity = -1., density = -1.;
    G4double tJoin = -1., mass = -1., z = 0., fitAtJoin = -1., scale = 1.;
  };
  thread_local Kept kept;
  if (kept.mat == &mat && kept.elements == mat.elements.size() &&
      kept.meanExcitation == mat.meanExcitation && kept.electronDensity == mat.electronDensity &&
      kept.density == mat.density && kept.tJoin == tJoin && kept.mass == mass && kept.z == z &&
      kept.fitAtJoin == fitAtJoin) {
    return kept.scale;
  }
  const G4double scale = ContinuityScale(mat, tJoin, mass, z, fitAtJoin);
  kept = {&mat, mat.elements.size(), mat.meanExcitation, mat.electronDensity, mat.density,
          tJoin, mass, z, fitAtJoin, scale >= 0. ? scale : 1.};
  return kept.scale;
}

// Element Z alone (one atom per unit volume; the density effect is nil at 2 MeV): what the loss
// models need for the ratios below.
G4EmLossMaterial BareElement(G4int Z)
{
  G4EmLossMaterial m;
  const orvel::nist::ElementRecord* r = orvel::nist::GetElementRecord(Z);
  m.elements.push_back({Z, r != nullptr ? orvel::nist::MolarMass(*r) : 0., 1.});
  m.electronDensity = Z;
  m.meanExcitation = r != nullptr ? orvel::nist::MeanExcitationEnergy(*r) : 10. * CLHEP::eV * Z;
  return m;
}

// The proton and helium fits of an element are independent sets of measurements; at the join
// velocity the helium one is z^2 = 4 times the proton one up to the z^3 (Barkas) term, which
// makes it 0-4% larger there (0.97-1.04 over the table). A ratio beyond 8% off means one of the
// two fits is not to be trusted at the join.
G4bool FitsAgreeAtJoin(G4int Z)
{
  const G4EmLossMaterial m = BareElement(Z);
  const G4double ratio =
      HeliumFitDEDX(m, kAlphaJoin) / (4. * ProtonFitDEDX(m, kProtonJoin));
  return std::abs(ratio - 1.) <= 0.08;
}

// The outer-shell amplitude of element Z alone from continuity with its proton fit at 2 MeV;
// 0 where none is fitted (the outer shells too small, or the value unphysical).
G4double ElementOuterScale(G4int Z)
{
  const G4EmLossMaterial m = BareElement(Z);
  return std::max(0., ContinuityScale(m, kProtonJoin, kProtonMass, 1., ProtonFitDEDX(m, kProtonJoin)));
}
}  // namespace

namespace {
// A compound's outer shells are those of its atoms: each element brings the amplitude it has
// alone (from its neighbours where its own fit is suspect, from continuity with its fit, or the
// plain scaling), weighted by its share of the outer-shell correction at the join. A Bragg sum of
// fits at the join would instead fold every element's fit error into one amplitude.
G4double CompoundOuterScale(const G4EmLossMaterial& mat)
{
  const G4double beta2 = Beta2(kProtonJoin, kProtonMass);
  G4double weighted = 0., total = 0.;
  for (const auto& el : mat.elements) {
    G4double outer = 0.;
    AtomShellCorrection(el.Z, beta2, outer);
    if (outer <= 0.) continue;
    G4double s = NeighbourOuterScale(BareElement(el.Z));
    if (s <= 0.) s = ElementOuterScale(el.Z);
    if (s <= 0.) s = 1.;
    weighted += el.atomDensity * outer * s;
    total += el.atomDensity * outer;
  }
  if (total <= 0. || ShellCorrection(mat, beta2).outer < 0.01) return 0.;
  return weighted / total;
}
}  // namespace

G4double NeighbourOuterScale(const G4EmLossMaterial& mat)
{
  // Bichsel's outer-shell weights vary smoothly along the periodic table: an element whose own
  // proton fit is suspect at the join takes the median amplitude of up to three neighbours on
  // either side whose fits agree
  if (mat.elements.size() > 1) return CompoundOuterScale(mat);
  if (mat.elements.empty()) return 0.;
  const G4int Z = mat.elements[0].Z;
  if (Z < 2 || FitsAgreeAtJoin(Z)) return 0.;
  std::vector<G4double> scales;
  for (G4int n = std::max(2, Z - 3); n <= std::min(orvel::nist::kNumberOfElements, Z + 3); ++n) {
    if (n == Z || !FitsAgreeAtJoin(n)) continue;
    const G4double s = ElementOuterScale(n);
    if (s > 0.) scales.push_back(s);
  }
  if (scales.empty()) return 0.;
  std::sort(scales.begin(), scales.end());
  const std::size_t k = scales.size();
  return k % 2 == 1 ? scales[k / 2] : 0.5 * (scales[k / 2 - 1] + scales[k / 2]);
}

// Where the Bethe formula has nothing left to fix (the outer shells carry less than 1% of the
// stopping number at 2 MeV, so no amplitude is taken from the fit: up to about Z = 17) the join
// is put where the two descriptions agree best between kProtonJoinLow and 2 MeV, so that the
// blend below it bridges the least mismatch: the fits were made to measurements at low energy and
// drift from the theory above it by up to 5% (carbon at 2 MeV) while the Bethe formula with its
// shell corrections holds from well below 1 MeV in light atoms. Otherwise 2 MeV.
G4double ProtonJoinEnergy(const G4EmLossMaterial& mat)
{
  const G4double kProtonJoinLow = 0.5 * CLHEP::MeV;
  if (mat.elements.empty() || ShellCorrection(mat, Beta2(kProtonJoin, kProtonMass)).outer >= 0.01) {
    return kProtonJoin;
  }
  constexpr G4int kScan = 40;
  G4double best = kProtonJoin, bestMismatch = DBL_MAX;
  for (G4int i = 0; i <= kScan; ++i) {
    const G4double t = kProtonJoinLow * std::pow(kProtonJoin / kProtonJoinLow, G4double(i) / kScan);
    // the amplitude stays unfitted at the join itself too
    if (ShellCorrection(mat, Beta2(t, kProtonMass)).outer >= 0.01) continue;
    const G4double bethe = BetheScaled(mat, t, kProtonMass, 1., MaxSecondaryEnergy(t, kProtonMass), 1.);
    const G4double mismatch = std::abs(ProtonFitDEDX(mat, t) / bethe - 1.);
    if (mismatch < bestMismatch) {
      bestMismatch = mismatch;
      best = t;
    }
  }
  return best;
}

G4double HadronElectronicDEDX(const G4EmLossMaterial& mat, G4double T, G4double mass,
                              G4double z, G4double cut)
{
  if (T <= 0.) return 0.;
  // The fits are of the reference particle (helium-4, or a proton scaled by z^2) at the same
  // velocity; the helium fits hold the helium charge state themselves.
  const G4bool helium = std::abs(std::abs(z) - 2.) < 1.e-6;
  const G4double refMass = helium ? kAlphaMass : kProtonMass;
  // singly charged particles take the material's proton join; ions keep 2 MeV per proton mass
  const G4double refJoin = helium                              ? kAlphaJoin
                           : (std::abs(z) < 1.5 && mat.protonJoin > 0.) ? mat.protonJoin
                                                                  : kProtonJoin;
  auto fit = [&](G4double tRef) {
    return helium ? HeliumFitDEDX(mat, tRef) : z * z * ProtonFitDEDX(mat, tRef);
  };
  const G4double scale = refMass / mass;  // reference energy of the same velocity
  const G4double tJoin = refJoin / scale;
  const G4double tLow = tJoin * kJoinWindow;
  auto low = [&]() { return fit(T * scale) - BetheAboveCut(mat, T, mass, z, cut); };
  if (T <= tLow) return low();
  const G4double outerScale = !helium && mat.protonOuterScale > 0.
                                 ? mat.protonOuterScale
                                 : OuterShellScale(mat, tJoin, mass, z, fit(refJoin));
  const G4double bethe = BetheScaled(mat, T, mass, z, cut, outerScale);
  if (T >= tJoin) return bethe;
  // Window [tLow, tJoin]: cubic step in ln T, so value and slope are continuous at both ends.
  const G4double x = std::log(T / tLow) / std::log(tJoin / tLow);
  const G4double w = x * x * (3. - 2. * x);
  return (1. - w) * low() + w * bethe;
}

G4double IonEffectiveCharge(const G4EmLossMaterial&, G4double T, G4double mass, G4double z)
{
  const G4double az = std::abs(z);
  if (az < 1.5) return z;
  const G4double tKeVu = T / CLHEP::keV / (mass / CLHEP::amu_c2);
  if (az < 2.5) {
    // Ziegler, Biersack and Littmark (1985) helium fraction, ln of keV/amu.
    const G4double x = std::log(std::max(tKeVu, 1.));
    static const G4double a[6] = {0.2865, 0.1266, -0.001429, 0.02402, -0.01135, 0.001475};
    G4double poly = 0., xp = 1.;
    for (G4double ai : a) {
      poly += ai * xp;
      xp *= x;
    }
    const G4double f2 = 1. - std::exp(-std::min(poly, 50.));
    return z * std::sqrt(f2);
  }
  // Heavier ions: ZBL fraction of the velocity relative to v0 Z^(2/3).
  const G4double vr = std::sqrt(tKeVu / 25.) / std::pow(az, 2. / 3.);
  const G4double q = 1. - std::exp(0.803 * std::pow(vr, 0.3) - 1.3167 * std::pow(vr, 0.6) -
                                    0.38157 * vr - 0.008983 * vr * vr);
  return z * std::max(q, 1. / az);
}

namespace {
G4double BergerSeltzer(const G4EmLossMaterial& mat, G4double T, G4double cut, G4bool positron,
                       G4bool clamp = true);

// Shape of the collision loss below 10 keV: the non-relativistic Bethe formula taken shell by
// shell, (1/T) sum_i n_i ln(1.166 T / I_i), a shell counted only while its logarithm is positive,
// so that inner shells drop out as T falls instead of driving the one-I formula to zero. The
// shell energies are I_i = c B_i (B_i the binding energies), with the common factor c set by
// Bethe's sum rule Z ln I = sum_i n_i ln I_i for the material's I.
struct ShellWiseBethe {
  struct Term {
    G4double t, w;  // energy where the shell's logarithm vanishes; electrons per volume
  };
  std::vector<Term> terms;  // by decreasing t

  explicit ShellWiseBethe(const G4EmLossMaterial& mat)
  {
    G4double nz = 0., nlnb = 0.;
    for (const auto& el : mat.elements) {
      for (G4int i = 0; i < orvel::shells::GetNumberOfShells(el.Z); ++i) {
        const G4double w = el.atomDensity * orvel::shells::GetNumberOfElectrons(el.Z, i);
        const G4double b = orvel::shells::GetBindingEnergy(el.Z, i);
        terms.push_back({b, w});
        nlnb += w * std::log(b);
      }
      nz += el.atomDensity * el.Z;
    }
    const G4double c = nz > 0. ? std::exp(std::log(mat.meanExcitation) - nlnb / nz) : 1.;
    for (auto& term : terms) term.t *= c / 1.166;
    std::sort(terms.begin(), terms.end(), [](const Term& x, const Term& y) { return x.t > y.t; });
  }

  G4double operator()(G4double T) const
  {
    G4double sum = 0.;
    for (const auto& term : terms) {
      if (term.t < T) sum += term.w * std::log(T / term.t);
    }
    return sum / T;
  }

  // First maximum below tTop: on each stretch between thresholds the shape is (N ln T - A) / T,
  // largest at ln T = A / N + 1.
  G4double Peak(G4double tTop) const
  {
    G4double n = 0., a = 0., upper = tTop;
    std::size_t k = 0;
    while (k < terms.size() && terms[k].t >= tTop) ++k;
    for (std::size_t j = k; j < terms.size(); ++j) {
      n += terms[j].w;
      a += terms[j].w * std::log(terms[j].t);
    }
    while (k < terms.size()) {
      const G4double lower = terms[k].t;
      const G4double tStar = std::exp(a / n + 1.);
      if (tStar >= upper) return upper;
      if (tStar > lower) return tStar;
      // still rising at the threshold: that shell drops out below it
      n -= terms[k].w;
      a -= terms[k].w * std::log(terms[k].t);
      upper = lower;
      ++k;
      if (n <= 0.) return upper;
    }
    return upper;
  }
};
}  // namespace

G4double ElectronCollisionDEDX(const G4EmLossMaterial& mat, G4double T, G4double cut,
                               G4bool positron)
{
  if (T <= 0.) return 0.;
  if (T >= kElectronFormulaLimit) return BergerSeltzer(mat, T, cut, positron);
  // Below 10 keV: the shell-wise Bethe shape, joined to the formula at 10 keV, down to its
  // maximum; under the maximum the loss falls as the velocity, as electronic stopping does at
  // low speed.
  const ShellWiseBethe shape(mat);
  const G4double t10 = kElectronFormulaLimit;
  const G4double norm = BergerSeltzer(mat, t10, DBL_MAX, positron) / shape(t10);
  const G4double tPeak = shape.Peak(t10);
  G4double loss = norm * (T >= tPeak ? shape(T) : shape(tPeak) * std::sqrt(T / tPeak));
  // Restricted loss: remove the Moller (Bhabha) part above the cut, which does not depend on I.
  const G4double tmax = positron ? T : 0.5 * T;
  if (cut < tmax) {
    const G4double above = BergerSeltzer(mat, T, DBL_MAX, positron, false) -
                           BergerSeltzer(mat, T, cut, positron, false);
    loss = std::max(loss - std::max(above, 0.), 0.);
  }
  return loss;
}

namespace {
G4double BergerSeltzer(const G4EmLossMaterial& mat, G4double T, G4double cut, G4bool positron,
                       G4bool clamp)
{
  const G4double tau = T / kMe;
  const G4double gamma = tau + 1.;
  const G4double gamma2 = gamma * gamma;
  const G4double bg2 = tau * (tau + 2.);
  const G4double beta2 = bg2 / gamma2;
  const G4double iRel = mat.meanExcitation / kMe;
  const G4double tmax = positron ? T : 0.5 * T;
  const G4double d = std::min(cut, tmax) / kMe;

  G4double f;
  if (!positron) {
    f = -1. - beta2 + std::log((tau - d) * d) + tau / (tau - d) +
        (0.5 * d * d + (2. * tau + 1.) * std::log(1. - d / tau)) / gamma2;
  } else {
    const G4double y = 1. / (1. + gamma);
    const G4double d2 = d * d, d3 = d2 * d, d4 = d2 * d2;
    f = std::log(tau * d) -
        beta2 / tau *
            (tau + 2. * d - 1.5 * d2 * y - (d - d3 / 3.) * y * y -
             (0.5 * d2 - tau * d3 / 3. + 0.25 * d4) * y * y * y);
  }
  G4double l = std::log(2. * (tau + 2.) / (iRel * iRel)) + f;
  l -= mat.DensityCorrection(0.5 * std::log10(bg2));
  const G4double loss = CLHEP::twopi_mc2_rcl2 * mat.electronDensity / beta2 * l;
  return clamp ? std::max(loss, 0.) : loss;
}

}  // namespace

}  // namespace G4EmStopping
