#include "G4EmStoppingModels.hh"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "G4EmChargedData.hh"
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
// Proton-equivalent energy [MeV] at which the fits hand over to the Bethe formula.
const G4double kProtonJoin = 2. * CLHEP::MeV;
// Alpha energy of the same velocity [MeV].
const G4double kAlphaJoin = kProtonJoin * kAlphaMass / kProtonMass;

G4double ProtonFitPerAtom(G4int Z, G4double T)  // T in keV/amu
{
  const G4double* c = G4EmChargedData::ProtonFitCoefficients(Z);
  const G4double tMin = (Z == 6) ? 40. : 10.;  // the carbon fit starts higher
  const G4double t = std::max(T, tMin);
  const G4double sLow = c[1] * std::pow(t, 0.45);
  const G4double sHigh = c[2] / t * std::log(1. + c[3] / t + c[4] * t);
  G4double s = sLow * sHigh / (sLow + sHigh);
  if (T < tMin) s *= std::sqrt(T / tMin);
  return s;
}

G4double HeliumFitPerAtom(G4int Z, G4double T)  // T in MeV
{
  const G4double* c = G4EmChargedData::HeliumFitCoefficients(Z);
  if (T < 0.001) {
    const G4double sh0 = 1000. * c[2] * std::log(1. + 1000. * c[3] + 0.001 * c[4]);
    return c[0] * sh0 / (c[0] + sh0) * std::sqrt(1000. * T);
  }
  const G4double sLow = c[0] * std::pow(1000. * T, c[1]);
  const G4double sHigh = c[2] / T * std::log(1. + c[3] / T + c[4] * T);
  return sLow * sHigh / (sLow + sHigh);
}

// Shell correction C (the whole atom's, to be divided by Z) of Barkas and Berger (1964) as a
// function of eta = beta gamma and I in eV. Below eta = 0.13 the polynomial in 1/eta turns over,
// so there it is continued as C(0.13) (eta / 0.13)^2.
G4double ShellCorrection(G4double eta, G4double iEv)
{
  const G4double e = std::max(eta, 0.13);
  const G4double e2 = 1. / (e * e), e4 = e2 * e2, e6 = e4 * e2;
  G4double c = (0.422377 * e2 + 0.0304043 * e4 - 0.00038106 * e6) * 1.e-6 * iEv * iEv +
               (3.850190 * e2 - 0.1667989 * e4 + 0.00157955 * e6) * 1.e-9 * iEv * iEv * iEv;
  if (eta < 0.13) c *= (eta * eta) / (0.13 * 0.13);
  return c;
}

// Bloch correction L2 (times z^2 in the bracket), y = z alpha / beta.
G4double BlochTerm(G4double y)
{
  const G4double y2 = y * y;
  G4double sum = 0.;
  for (G4int n = 1; n <= 100; ++n) {
    const G4double term = 1. / (n * (n * n + y2));
    sum += term;
    if (term < 1.e-9 * sum) break;
  }
  return -y2 * sum;
}

// Electron density per atom averaged over the material: sum n_i Z_i / sum n_i.
G4double MeanZ(const G4EmLossMaterial& mat)
{
  G4double nz = 0., n = 0.;
  for (const auto& el : mat.elements) {
    nz += el.atomDensity * el.Z;
    n += el.atomDensity;
  }
  return n > 0. ? nz / n : 1.;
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
  G4double s = 0.;
  for (const auto& el : mat.elements) s += el.atomDensity * ProtonFitPerAtom(el.Z, tKeVu);
  return s * kFitUnit;
}

G4double HeliumFitDEDX(const G4EmLossMaterial& mat, G4double T)
{
  G4double s = 0.;
  for (const auto& el : mat.elements) s += el.atomDensity * HeliumFitPerAtom(el.Z, T);
  return s * kFitUnit;
}

G4double BetheDEDX(const G4EmLossMaterial& mat, G4double T, G4double mass, G4double z,
                   G4double cut)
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
  l -= 2. * ShellCorrection(std::sqrt(bg2), I / CLHEP::eV) / MeanZ(mat);
  const G4double y = std::abs(z) * kAlpha / beta;
  l += 2. * z * z * BlochTerm(y);
  l += CLHEP::pi * kAlpha * std::abs(z) * beta;  // Mott term, first order in z alpha
  return CLHEP::twopi_mc2_rcl2 * z * z * mat.electronDensity / beta2 * l;
}

G4double HadronElectronicDEDX(const G4EmLossMaterial& mat, G4double T, G4double mass,
                              G4double z, G4double cut)
{
  if (T <= 0.) return 0.;
  // The fits are of the reference particle (helium-4, or a proton scaled by z^2) at the same
  // velocity; the helium fits hold the helium charge state themselves.
  const G4bool helium = std::abs(std::abs(z) - 2.) < 1.e-6;
  const G4double refMass = helium ? kAlphaMass : kProtonMass;
  const G4double refJoin = helium ? kAlphaJoin : kProtonJoin;
  auto fit = [&](G4double tRef) {
    return helium ? HeliumFitDEDX(mat, tRef) : z * z * ProtonFitDEDX(mat, tRef);
  };
  const G4double scale = refMass / mass;  // reference energy of the same velocity
  const G4double tJoin = refJoin / scale;
  if (T <= tJoin) return fit(T * scale) - BetheAboveCut(mat, T, mass, z, cut);
  const G4double corr =
      fit(refJoin) - BetheDEDX(mat, tJoin, mass, z, MaxSecondaryEnergy(tJoin, mass));
  return BetheDEDX(mat, T, mass, z, cut) + corr * tJoin / T;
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
G4double BergerSeltzer(const G4EmLossMaterial& mat, G4double T, G4double cut, G4bool positron);
}  // namespace

G4double ElectronCollisionDEDX(const G4EmLossMaterial& mat, G4double T, G4double cut,
                               G4bool positron)
{
  if (T <= 0.) return 0.;
  if (T >= kElectronFormulaLimit) return BergerSeltzer(mat, T, cut, positron);
  // Below 10 keV the formula is followed down to its maximum; under the maximum the loss falls
  // as the velocity, as electronic stopping does at low speed.
  G4double tPeak = kElectronFormulaLimit;
  G4double sPeak = BergerSeltzer(mat, tPeak, DBL_MAX, positron);
  for (G4int i = 0; i < 200; ++i) {
    const G4double t = tPeak / 1.05;
    const G4double s = BergerSeltzer(mat, t, DBL_MAX, positron);
    if (s <= sPeak) break;
    tPeak = t;
    sPeak = s;
  }
  if (T >= tPeak) return BergerSeltzer(mat, T, cut, positron);
  return BergerSeltzer(mat, tPeak, cut, positron) * std::sqrt(T / tPeak);
}

namespace {
G4double BergerSeltzer(const G4EmLossMaterial& mat, G4double T, G4double cut, G4bool positron)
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
  return std::max(CLHEP::twopi_mc2_rcl2 * mat.electronDensity / beta2 * l, 0.);
}

}  // namespace

}  // namespace G4EmStopping
