#include "G4VRangeToEnergyConverter.hh"

#include <cmath>
#include <vector>

#include "G4Electron.hh"
#include "G4Gamma.hh"
#include "G4Material.hh"
#include "G4PhysicalConstants.hh"
#include "G4Positron.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"

namespace {
G4double gLowEdge = 990.0 * eV;
G4double gHighEdge = 10.0 * GeV;

// Collision stopping power of e- or e+ without density effect (Rohrlich & Carlson 1954, as in
// ICRU Report 37 eq. 2.1), continued below 10 keV by S ~ sqrt(T), plus the radiative part from
// the rule S_rad / S_col ~ Z (T + mc2) / 800 MeV (Attix, Introduction to Radiological Physics).
// An approximation that only serves to place production thresholds.
G4double LeptonDedx(G4double T, const G4Material* material, G4bool positron) {
  const G4double tLow = 10.0 * keV;
  const G4double t = std::max(T, tLow);
  const G4double mc2 = electron_mass_c2;
  const G4double tau = t / mc2;
  const G4double gamma = tau + 1.0;
  const G4double beta2 = tau * (tau + 2.0) / (gamma * gamma);
  const G4double I = material->GetIonisation()->GetMeanExcitationEnergy() / mc2;
  G4double f;
  if (positron) {
    const G4double y = 1.0 / (tau + 2.0);
    f = 2.0 * std::log(2.0) -
        beta2 / 12.0 * (23.0 + 14.0 * y + 10.0 * y * y + 4.0 * y * y * y);
  } else {
    f = 1.0 - beta2 + (tau * tau / 8.0 - (2.0 * tau + 1.0) * std::log(2.0)) / (gamma * gamma);
  }
  G4double bracket = std::log(tau * tau * (tau + 2.0) / (2.0 * I * I)) + f;
  if (bracket < 0.1) bracket = 0.1;
  G4double dedx = twopi_mc2_rcl2 * material->GetElectronDensity() / beta2 * bracket;
  if (T < tLow) dedx *= std::sqrt(T / tLow);
  const G4double zeff = material->GetIonisation()->GetZeffective();
  return dedx * (1.0 + zeff * (T + mc2) / (800.0 * MeV));
}

// Photon attenuation per length, approximately: photoelectric effect (Heitler's K-shell Born
// formula with 5/4 for the outer shells), Compton scattering on free electrons (Klein-Nishina)
// and pair production (7/9 of the Tsai radiation factor above threshold).
G4double PhotonAttenuation(G4double E, const G4Material* material) {
  const G4double mc2 = electron_mass_c2;
  const G4double k = E / mc2;
  const G4double thomson = 8.0 * pi * classic_electr_radius * classic_electr_radius / 3.0;
  const G4double a = 1.0 + 2.0 * k;
  const G4double kn = twopi * classic_electr_radius * classic_electr_radius *
                      ((1.0 + k) / (k * k) * (2.0 * (1.0 + k) / a - std::log(a) / k) +
                       std::log(a) / (2.0 * k) - (1.0 + 3.0 * k) / (a * a));
  const G4double alpha4 = std::pow(fine_structure_const, 4);
  G4double sum = 0.0;
  const G4ElementVector* elements = material->GetElementVector();
  const G4double* n = material->GetVecNbOfAtomsPerVolume();
  for (std::size_t i = 0; i < elements->size(); ++i) {
    const G4double Z = (*elements)[i]->GetZ();
    const G4double photo = 1.25 * 4.0 * std::sqrt(2.0) * std::pow(Z, 5) * alpha4 * thomson *
                           std::pow(1.0 / k, 3.5);
    G4double pair = 0.0;
    if (E > 2.0 * mc2) {
      const G4double x = 1.0 - 2.0 * mc2 / E;
      pair = 7.0 / 9.0 * (*elements)[i]->GetfRadTsai() * x * x;
    }
    sum += n[i] * (photo + Z * kn + pair);
  }
  return sum;
}
}  // namespace

void G4VRangeToEnergyConverter::SetEnergyRange(G4double lowEdge, G4double highEdge) {
  if (lowEdge > 0.0 && highEdge > lowEdge) {
    gLowEdge = lowEdge;
    gHighEdge = highEdge;
  }
}

G4double G4VRangeToEnergyConverter::GetLowEdgeEnergy() { return gLowEdge; }
G4double G4VRangeToEnergyConverter::GetHighEdgeEnergy() { return gHighEdge; }

G4double G4VRangeToEnergyConverter::Convert(G4double rangeCut, const G4Material* material) {
  if (material == nullptr || rangeCut <= 0.0) return gLowEdge;
  const G4double e = ComputeThreshold(rangeCut, material);
  return std::min(std::max(e, gLowEdge), gHighEdge);
}

template <class Dedx>
G4double G4VRangeToEnergyConverter::EnergyForRange(G4double rangeCut, Dedx dedx) {
  // Range on a log grid from 10 eV, with R(T0) = 2 T0 / S(T0) for the sqrt(T) law below.
  const G4double t0 = 10.0 * eV;
  const G4int binsPerDecade = 50;
  const G4double step = std::log(10.0) / binsPerDecade;
  G4double tPrev = t0;
  G4double rangePrev = 2.0 * t0 / dedx(t0);
  if (rangePrev >= rangeCut) return t0;
  G4double integrandPrev = t0 / dedx(t0);
  for (G4int i = 1; tPrev < gHighEdge; ++i) {
    const G4double t = t0 * std::exp(i * step);
    const G4double integrand = t / dedx(t);
    const G4double range = rangePrev + 0.5 * (integrand + integrandPrev) * step;
    if (range >= rangeCut) {
      const G4double f = (rangeCut - rangePrev) / (range - rangePrev);
      return tPrev * std::exp(f * step);
    }
    tPrev = t;
    rangePrev = range;
    integrandPrev = integrand;
  }
  return gHighEdge;
}

G4RToEConvForGamma::G4RToEConvForGamma() : G4VRangeToEnergyConverter(G4Gamma::Definition()) {}

G4double G4RToEConvForGamma::ComputeThreshold(G4double rangeCut, const G4Material* material) {
  // The lowest energy whose five absorption lengths reach the cut.
  const G4double t0 = 100.0 * eV;
  const G4double step = std::log(10.0) / 50.0;
  G4double ePrev = t0;
  G4double lengthPrev = 5.0 / PhotonAttenuation(t0, material);
  if (lengthPrev >= rangeCut) return t0;
  for (G4int i = 1; ePrev < GetHighEdgeEnergy(); ++i) {
    const G4double e = t0 * std::exp(i * step);
    const G4double length = 5.0 / PhotonAttenuation(e, material);
    if (length >= rangeCut) {
      const G4double f = (std::log(rangeCut) - std::log(lengthPrev)) /
                         (std::log(length) - std::log(lengthPrev));
      return ePrev * std::exp(f * step);
    }
    ePrev = e;
    lengthPrev = length;
  }
  return GetHighEdgeEnergy();
}

G4RToEConvForElectron::G4RToEConvForElectron()
    : G4VRangeToEnergyConverter(G4Electron::Definition()) {}

G4double G4RToEConvForElectron::ComputeThreshold(G4double rangeCut, const G4Material* material) {
  return EnergyForRange(rangeCut,
                        [material](G4double t) { return LeptonDedx(t, material, false); });
}

G4RToEConvForPositron::G4RToEConvForPositron()
    : G4VRangeToEnergyConverter(G4Positron::Definition()) {}

G4double G4RToEConvForPositron::ComputeThreshold(G4double rangeCut, const G4Material* material) {
  return EnergyForRange(rangeCut,
                        [material](G4double t) { return LeptonDedx(t, material, true); });
}

G4RToEConvForProton::G4RToEConvForProton() : G4VRangeToEnergyConverter(G4Proton::Definition()) {}

G4double G4RToEConvForProton::ComputeThreshold(G4double rangeCut, const G4Material*) {
  // Recoil nuclei: 100 keV per millimetre of cut, the usual rough rule.
  return 100.0 * keV * rangeCut / mm;
}
