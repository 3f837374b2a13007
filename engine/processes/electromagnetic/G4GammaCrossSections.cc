#include "G4GammaCrossSections.hh"

#include <xraylib.h>

#include <algorithm>
#include <cmath>

#include "G4EmCoulombCorrection.hh"
#include "G4FastExp.hh"
#include "G4FastLog.hh"
#include "G4PhysicalConstants.hh"
#include "G4Pow.hh"
#include "G4SystemOfUnits.hh"

namespace G4GammaCrossSections {
namespace {

// xraylib's spline tables end at 800 keV.
const G4double kXrlMax = 0.8 * MeV;

G4double XrlBarn(double (*fn)(int, double, xrl_error**), G4int Z, G4double energy) {
  xrl_error* err = nullptr;
  const double v = fn(Z, energy / keV, &err);
  if (err != nullptr) {
    xrl_error_free(err);
    return 0.;
  }
  return std::max(0., v) * barn;
}

// Relativistic Sauter K-shell cross section up to its constant factor, photon energy k in units
// of m c^2 (binding neglected, as the formula itself does).
G4double SauterShape(G4double k) {
  const G4double g = 1. + k;
  const G4double p = std::sqrt(g * g - 1.);
  const G4double bracket =
      4. / 3. + g * (g - 2.) / (g + 1.) * (1. - std::log((g + p) / (g - p)) / (2. * g * p));
  return p * p * p / std::pow(k, 5) * bracket;
}

// Tsai's Thomas-Fermi screening functions of the nucleus (phi) and of the atomic electrons (psi).
// The logarithms and exponentials in line (tables of every material above 2 m c^2 take 32
// sharing nodes per energy); e^-0.9g and e^-1.5g as the cube and fifth power of e^-0.3g.
G4double Phi1(G4double g) {
  const G4double s = 0.55846 * g;
  const G4double a = G4FastExp(-0.3 * g), a3 = a * a * a;
  return 20.863 - 2. * G4FastLog1p(s * s) - 4. * (1. - 0.6 * a3 - 0.4 * a3 * a * a);
}
// phi2 and psi2 from phi1 and psi1 already at hand (one evaluation of the logarithms)
G4double Phi2(G4double g, G4double phi1) { return phi1 - 2. / 3. / (1. + 6.5 * g + 6. * g * g); }
G4double Psi1(G4double e) {
  const G4double s = 3.621 * e;
  return 28.340 - 2. * G4FastLog1p(s * s) -
         4. * (1. - 0.7 * G4FastExp(-8. * e) - 0.3 * G4FastExp(-29.2 * e));
}
G4double Psi2(G4double e, G4double psi1) { return psi1 - 2. / 3. / (1. + 40. * e + 400. * e * e); }

// 32-point Gauss-Legendre nodes and weights on [-1, 1] (symmetric half).
constexpr G4double kGx[16] = {0.0483076656877383, 0.1444719615827965, 0.2392873622521371,
                              0.3318686022821277, 0.4213512761306353, 0.5068999089322294,
                              0.5877157572407623, 0.6630442669302152, 0.7321821187402897,
                              0.7944837959679424, 0.8493676137325700, 0.8963211557660521,
                              0.9349060759377397, 0.9647622555875064, 0.9856115115452684,
                              0.9972638618494816};
constexpr G4double kGw[16] = {0.0965400885147278, 0.0956387200792749, 0.0938443990808046,
                              0.0911738786957639, 0.0876520930044038, 0.0833119242269467,
                              0.0781938957870703, 0.0723457941088485, 0.0658222227763618,
                              0.0586840934785355, 0.0509980592623762, 0.0428358980222267,
                              0.0342738629130214, 0.0253920653092621, 0.0162743947309057,
                              0.0070186100094701};

}  // namespace

G4double XraylibUpperEnergy() { return kXrlMax; }

G4double KleinNishinaPerElectron(G4double energy) {
  const G4double k = energy / electron_mass_c2;
  if (k <= 0.) return 0.;
  if (k < 1e-4) {  // Thomson limit with the first-order correction, avoids cancellation
    return 8. * pi * classic_electr_radius * classic_electr_radius / 3. * (1. - 2. * k);
  }
  const G4double a = 1. + 2. * k;
  const G4double l = std::log(a);
  const G4double s = (1. + k) / (k * k) * (2. * (1. + k) / a - l / k) + l / (2. * k) -
                     (1. + 3. * k) / (a * a);
  return 2. * pi * classic_electr_radius * classic_electr_radius * s;
}

G4double PhotoElectricPerAtom(G4int Z, G4double energy) {
  if (energy <= kXrlMax) return XrlBarn(&CSb_Photo, Z, energy);
  const G4double atLimit = XrlBarn(&CSb_Photo, Z, kXrlMax);
  return atLimit * SauterShape(energy / electron_mass_c2) /
         SauterShape(kXrlMax / electron_mass_c2);
}

G4double ComptonPerAtom(G4int Z, G4double energy) {
  if (energy <= kXrlMax) return XrlBarn(&CSb_Compt, Z, energy);
  // Binding removes (Z - S(x)) dsigma_KN/dOmega from the free value, x = sin(theta/2)/lambda.
  // With dOmega = 4 pi (hc/E)^2 d(x^2) that deficit is (hc/E)^2 times an integral over x; once
  // the x range where S < Z maps into the forward cone, where dsigma_KN/dOmega is r_e^2, the
  // integral no longer depends on E and the deficit in barns falls as 1/E^2. xraylib bears
  // this out: E^2 times Pb's deficit is 0.131 b MeV^2 at 0.4 MeV and 0.138 at 0.8 MeV.
  const G4double deficit0 = Z * KleinNishinaPerElectron(kXrlMax) - XrlBarn(&CSb_Compt, Z, kXrlMax);
  const G4double r = kXrlMax / energy;
  return std::max(0., Z * KleinNishinaPerElectron(energy) - deficit0 * r * r);
}

G4double RayleighPerAtom(G4int Z, G4double energy) {
  if (energy <= kXrlMax) return XrlBarn(&CSb_Rayl, Z, energy);
  // In x = sin(theta/2)/lambda the cross section is (const/E^2) times the integral of F^2 d(x^2)
  // up to x_max ~ E; once x_max lies beyond the form factor's range that integral is constant,
  // so 1/E^2 is the form-factor asymptote. xraylib's own 0.4 -> 0.8 MeV ratio is 3.99 for C and
  // 3.78 for Pb (4 would be exact), so Pb's K-shell tail is not fully in and Pb runs ~3% under
  // XCOM's coherent value above 1 MeV, where coherent is at most 3% of the total.
  const G4double r = kXrlMax / energy;
  return XrlBarn(&CSb_Rayl, Z, kXrlMax) * r * r;
}

namespace {

// Fraction of the Davies-Bethe-Maximon correction applied, photon energy k in m c^2. That
// correction is derived for ultrarelativistic leptons; the Born value stands at k <= 4 (each
// lepton near m c^2) and the full correction from 100 MeV, joined linearly in ln k. The true
// intermediate-energy behaviour (Overbo, Mork and Olsen) is not modelled.
G4double CoulombWeight(G4double k) {
  const G4double kLow = 4., kFull = 100. * MeV / electron_mass_c2;
  if (k <= kLow) return 0.;
  if (k >= kFull) return 1.;
  return std::log(k / kLow) / std::log(kFull / kLow);
}

// Unscreened Born total of pair production in the field of a point charge, per alpha re^2 Z^2
// (Maximon 1968, J. Res. NBS 72B, 79): his threshold expansion below k = 4, his high-energy
// series above; they meet to 0.1%.
G4double BornPairTotal(G4double k) {
  if (k <= 2.) return 0.;
  if (k < 4.) {
    const G4double e = (2. * k - 4.) / (2. + k + 2. * std::sqrt(2. * k));
    const G4double r = (k - 2.) / k;
    return 2. * pi / 3. * r * r * r *
           (1. + e / 2. + 23. * e * e / 40. + 11. * e * e * e / 60. +
            29. * e * e * e * e / 960.);
  }
  const G4double L = std::log(2. * k), y = 2. / k;
  const G4double zeta3 = 1.2020569031595943;
  return 28. / 9. * L - 218. / 27. +
         y * y * (6. * L - 3.5 + 2. / 3. * L * L * L - L * L - pi * pi / 3. * L + 2. * zeta3 +
                  pi * pi / 6.) -
         std::pow(y, 4) * (3. / 16. * L + 1. / 8.) -
         std::pow(y, 6) * (29. / (9. * 256.) * L - 77. / (27. * 512.));
}

// Triplet total without screening, per alpha re^2 per electron, above k = 14: the high-energy
// Born value with the electron's recoil in the 1/k term (Haug 1981, Z. Naturforsch. 36a, 413).
// Below k = 14 it falls to the threshold 4 m c^2 as (k - 4)^2, the three-body phase space of
// slow final leptons; the rise in between is not modelled more closely.
G4double TripletTotal(G4double k) {
  const G4double kJoin = 14.;
  if (k <= 4.) return 0.;
  auto highEnergy = [](G4double q) {
    const G4double L = std::log(2. * q);
    return 28. / 9. * L - 218. / 27. +
           (-4. / 3. * L * L * L + 3. * L * L - 6.84 * L + 21.51) / q;
  };
  if (k >= kJoin) return highEnergy(k);
  const G4double r = (k - 4.) / (kJoin - 4.);
  return highEnergy(kJoin) * r * r;
}

// Bethe-Heitler (1934) spectrum of pair production in the field of a point charge, unscreened
// Born approximation, in the positron's total energy ep, per alpha re^2 Z^2 and unit ep, all
// energies in m c^2; written as in Motz, Olsen and Koch, Rev. Mod. Phys. 41 (1969) 581, formula
// 3D-0000 (the crossing of the bremsstrahlung formula 3BN: E0 -> -E+, k -> -k). Checked against
// Maximon's total: its integral over ep agrees with BornPairTotal to 1e-4 from k = 2.05 to 1000
// (test EmGammaPairSharing), the threshold law pi/12 (k - 2)^3 included.
G4double BetheHeitlerSpectrum(G4double k, G4double ep) {
  const G4double em = k - ep;
  if (ep <= 1. || em <= 1.) return 0.;
  const G4double pp = std::sqrt((ep - 1.) * (ep + 1.)), pm = std::sqrt((em - 1.) * (em + 1.));
  // the leading terms cancel as a lepton comes to rest; below this its share is ~ p anyway
  if (pp < 1e-4 || pm < 1e-4) return 0.;
  // ln((E + p)/(E - p)) = 2 asinh(p), exact also for slow leptons
  const G4double lp = 2. * std::asinh(pp), lm = 2. * std::asinh(pm);
  const G4double L = 2. * std::log((ep * em + pp * pm + 1.) / k);
  const G4double ee = ep * em, pp2 = pp * pp, pm2 = pm * pm, pp3 = pp2 * pp, pm3 = pm2 * pm;
  const G4double bracket =
      -4. / 3. - 2. * ee * (pp2 + pm2) / (pp2 * pm2) + lp * em / pp3 + lm * ep / pm3 -
      lp * lm / (pp * pm) +
      L * (k * k * (ee * ee + pp2 * pm2) / (pp3 * pm3) - 8. / 3. * ee / (pp * pm) -
           k / (2. * pp * pm) *
               ((ee - pp2) * lp / pp3 + (ee - pm2) * lm / pm3 + 2. * k * ee / (pp2 * pm2)));
  return std::max(0., pp * pm / (k * k * k) * bracket);
}

}  // namespace

G4double PairDifferential(G4int Z, G4double energy, G4double eps, G4bool nuclear) {
  const G4double eps0 = electron_mass_c2 / energy;
  if (eps <= eps0 || eps >= 1. - eps0) return 0.;
  const G4double lnZ = G4Pow::GetInstance()->logZ(Z);
  const G4double z3 = G4Pow::GetInstance()->Z13(Z);
  const G4double x = eps * (1. - eps);
  const G4double a = eps * eps + (1. - eps) * (1. - eps);
  G4double v = 0.;
  if (nuclear) {
    const G4double g = 100. * eps0 / (x * z3);
    const G4double f = CoulombWeight(1. / eps0) * G4EmCoulombCorrection(Z);
    const G4double phi1 = Phi1(g);
    const G4double t1 = phi1 - 4. / 3. * lnZ - 4. * f;
    const G4double t2 = Phi2(g, phi1) - 4. / 3. * lnZ - 4. * f;
    v = Z * Z * (a * t1 + 2. / 3. * x * t2);
  } else {
    const G4double e = 100. * eps0 / (x * z3 * z3);
    const G4double psi1 = Psi1(e);
    const G4double t1 = psi1 - 8. / 3. * lnZ;
    const G4double t2 = Psi2(e, psi1) - 8. / 3. * lnZ;
    v = Z * (a * t1 + 2. / 3. * x * t2);
  }
  return std::max(0., v) * fine_structure_const * classic_electr_radius * classic_electr_radius;
}

namespace {

// Same high-energy form without screening or Coulomb correction, per atom and unit eps.
G4double PairDifferentialUnscreened(G4int Zfactor, G4double energy, G4double eps) {
  const G4double eps0 = electron_mass_c2 / energy;
  if (eps <= eps0 || eps >= 1. - eps0) return 0.;
  const G4double x = eps * (1. - eps);
  const G4double a = eps * eps + (1. - eps) * (1. - eps);
  const G4double t = 4. * G4FastLog(2. * x / eps0) - 2.;
  return std::max(0., Zfactor * (a + 2. / 3. * x) * t) * fine_structure_const *
         classic_electr_radius * classic_electr_radius;
}

template <typename F>
G4double IntegrateSharing(G4double energy, F dcs) {
  const G4double eps0 = electron_mass_c2 / energy;
  // symmetric in eps <-> 1 - eps: twice the integral over [eps0, 1/2]
  const G4double lo = eps0, hi = 0.5;
  const G4double mid = 0.5 * (lo + hi), half = 0.5 * (hi - lo);
  G4double sum = 0.;
  for (int i = 0; i < 16; ++i) {
    sum += kGw[i] * (dcs(mid + half * kGx[i]) + dcs(mid - half * kGx[i]));
  }
  return 2. * half * sum;
}

// Screening (and Coulomb) factor: the high-energy screened integral over the unscreened one.
// Screening matters only where momentum transfers are small; at k <= 4 it is negligible and the
// unscreened high-energy form itself is no longer meaningful, so the factor is 1 there.
G4double ScreeningFactor(G4int Z, G4double energy, G4bool nuclear) {
  const G4double k = energy / electron_mass_c2;
  if (k <= 4.) return 1.;
  const G4int zf = nuclear ? Z * Z : Z;
  const G4double bare = IntegrateSharing(
      energy, [&](G4double e) { return PairDifferentialUnscreened(zf, energy, e); });
  if (bare <= 0.) return 1.;
  const G4double screened = IntegrateSharing(
      energy, [&](G4double e) { return PairDifferential(Z, energy, e, nuclear); });
  return std::min(1., screened / bare);
}

}  // namespace

G4double PairNuclearSharing(G4int Z, G4double energy, G4double eps) {
  const G4double k = energy / electron_mass_c2;
  if (k <= 2.) return 0.;
  const G4double born = fine_structure_const * classic_electr_radius * classic_electr_radius *
                        Z * Z * k * BetheHeitlerSpectrum(k, eps * k);
  // Screening and the Coulomb correction enter the high-energy bracket as additive terms; the
  // same difference is added to the exact Born spectrum, which the high-energy form approaches.
  if (k <= 4.) return born;
  const G4double correction =
      PairDifferential(Z, energy, eps, true) - PairDifferentialUnscreened(Z * Z, energy, eps);
  return std::max(0., born + correction);
}

G4double PairNuclearPerAtom(G4int Z, G4double energy) {
  const G4double k = energy / electron_mass_c2;
  if (k <= 2.) return 0.;
  return fine_structure_const * classic_electr_radius * classic_electr_radius * Z * Z *
         BornPairTotal(k) * ScreeningFactor(Z, energy, true);
}

G4double PairElectronPerAtom(G4int Z, G4double energy) {
  const G4double k = energy / electron_mass_c2;
  if (k <= 4.) return 0.;
  return fine_structure_const * classic_electr_radius * classic_electr_radius * Z *
         TripletTotal(k) * ScreeningFactor(Z, energy, false);
}

namespace {
// Both screening factors of ScreeningFactor at once, from one pass over the sharing nodes: the
// terms that do not depend on the field (the unscreened bracket, the Coulomb weight) are made
// once per node and per energy; every sum is the one ScreeningFactor makes.
void ScreeningFactors(G4int Z, G4double energy, G4double& nuclear, G4double& electron) {
  const G4double eps0 = electron_mass_c2 / energy;
  const G4double lo = eps0, hi = 0.5;
  const G4double mid = 0.5 * (lo + hi), half = 0.5 * (hi - lo);
  const G4double lnZ = G4Pow::GetInstance()->logZ(Z);
  const G4double z3 = G4Pow::GetInstance()->Z13(Z);
  const G4double f = CoulombWeight(1. / eps0) * G4EmCoulombCorrection(Z);
  const G4int zn = Z * Z, ze = Z;
  // PairDifferentialUnscreened and PairDifferential of one node, for the nucleus and the electrons
  auto node = [&](G4double eps, G4double& bareN, G4double& bareE, G4double& scrN,
                  G4double& scrE) {
    bareN = bareE = scrN = scrE = 0.;
    if (eps <= eps0 || eps >= 1. - eps0) return;
    const G4double x = eps * (1. - eps);
    const G4double a = eps * eps + (1. - eps) * (1. - eps);
    const G4double t = 4. * G4FastLog(2. * x / eps0) - 2.;
    const G4double bracket = a + 2. / 3. * x;
    bareN = std::max(0., zn * bracket * t) * fine_structure_const *
           classic_electr_radius * classic_electr_radius;
    bareE = std::max(0., ze * bracket * t) * fine_structure_const *
           classic_electr_radius * classic_electr_radius;
    const G4double g = 100. * eps0 / (x * z3);
    const G4double phi1 = Phi1(g);
    const G4double t1 = phi1 - 4. / 3. * lnZ - 4. * f;
    const G4double t2 = Phi2(g, phi1) - 4. / 3. * lnZ - 4. * f;
    scrN = std::max(0., Z * Z * (a * t1 + 2. / 3. * x * t2)) * fine_structure_const *
           classic_electr_radius * classic_electr_radius;
    const G4double e = 100. * eps0 / (x * z3 * z3);
    const G4double psi1 = Psi1(e);
    const G4double u1 = psi1 - 8. / 3. * lnZ;
    const G4double u2 = Psi2(e, psi1) - 8. / 3. * lnZ;
    scrE = std::max(0., Z * (a * u1 + 2. / 3. * x * u2)) * fine_structure_const *
           classic_electr_radius * classic_electr_radius;
  };
  G4double bn = 0., be = 0., sn = 0., se = 0.;
  for (int i = 0; i < 16; ++i) {
    G4double bn1, be1, sn1, se1, bn2, be2, sn2, se2;
    node(mid + half * kGx[i], bn1, be1, sn1, se1);
    node(mid - half * kGx[i], bn2, be2, sn2, se2);
    bn += kGw[i] * (bn1 + bn2);
    be += kGw[i] * (be1 + be2);
    sn += kGw[i] * (sn1 + sn2);
    se += kGw[i] * (se1 + se2);
  }
  const G4double bareN = 2. * half * bn, bareE = 2. * half * be;
  const G4double scrN = 2. * half * sn, scrE = 2. * half * se;
  nuclear = bareN <= 0. ? 1. : std::min(1., scrN / bareN);
  electron = bareE <= 0. ? 1. : std::min(1., scrE / bareE);
}
}  // namespace

G4double PairPerAtom(G4int Z, G4double energy) {
  const G4double k = energy / electron_mass_c2;
  if (k <= 4.) return PairNuclearPerAtom(Z, energy) + PairElectronPerAtom(Z, energy);
  G4double nuclear = 1., electron = 1.;
  ScreeningFactors(Z, energy, nuclear, electron);
  const G4double born = fine_structure_const * classic_electr_radius * classic_electr_radius;
  return born * Z * Z * BornPairTotal(k) * nuclear + born * Z * TripletTotal(k) * electron;
}

G4int EdgeEnergies(G4int Z, G4double* edges, G4int maxEdges) {
  static const int shells[] = {K_SHELL,  L1_SHELL, L2_SHELL, L3_SHELL, M1_SHELL,
                               M2_SHELL, M3_SHELL, M4_SHELL, M5_SHELL};
  G4int n = 0;
  for (int s : shells) {
    if (n >= maxEdges) break;
    xrl_error* err = nullptr;
    const double e = EdgeEnergy(Z, s, &err);
    if (err != nullptr) {
      xrl_error_free(err);
      continue;
    }
    if (e > 0.) edges[n++] = e * keV;
  }
  return n;
}

}  // namespace G4GammaCrossSections
