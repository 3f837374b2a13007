#include "G4IonisParamMat.hh"

#include <cmath>

#include "G4DensityEffectData.hh"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"

namespace {
const G4double kTwoLn10 = 2.0 * std::log(10.0);
}

G4IonisParamMat::G4IonisParamMat(const G4Material* material) {
  const G4ElementVector* elements = material->GetElementVector();
  const G4double* nAtoms = material->GetVecNbOfAtomsPerVolume();
  const G4double nElectrons = material->GetTotNbOfElectPerVolume();
  // Bragg additivity: ln I = sum_i n_i Z_i ln I_i / n_el.
  G4double logI = 0.0;
  for (std::size_t i = 0; i < elements->size(); ++i) {
    const G4Element* element = (*elements)[i];
    logI += nAtoms[i] * element->GetZ() * element->GetIonisation()->GetLogMeanExcEnergy();
  }
  logI /= nElectrons;
  fMeanExcitationEnergy = std::exp(logI);
  fLogMeanExcEnergy = logI;
  fZeff = nElectrons / material->GetTotNbOfAtomsPerVolume();
  // Plasma energy hbar omega_p = hbar c sqrt(4 pi n_el r_e).
  fPlasmaEnergy = hbarc * std::sqrt(4.0 * pi * nElectrons * classic_electr_radius);
  fMaterial = material;
  ComputeDensityEffect();
  ComputeFluctuationParameters();
}

void G4IonisParamMat::SetMeanExcitationEnergy(G4double value) {
  if (value <= 0.0 || value == fMeanExcitationEnergy) return;
  fMeanExcitationEnergy = value;
  fLogMeanExcEnergy = std::log(value);
  ComputeDensityEffect();
  ComputeFluctuationParameters();
}

void G4IonisParamMat::ComputeDensityEffect() {
  const G4Material* material = fMaterial;
  fFromTable = false;
  if (material->GetNumberOfElements() == 1) {
    const G4int Z = material->GetElement(0)->GetZasInt();
    const auto* fit = orvel::density::GetElementRecord(Z);
    const G4double nominal = G4NistManager::Instance()->GetNominalDensity(Z);
    if (fit != nullptr && nominal > 0.0) {
      const G4double r = std::log(nominal / material->GetDensity());
      if (std::abs(r) <= 1.0) {
        fCdensity = fit->cbar + r;
        fX0density = fit->x0 + r / kTwoLn10;
        fX1density = fit->x1 + r / kTwoLn10;
        fAdensity = fit->a;
        fMdensity = fit->m;
        fD0density = fit->delta0;
        fFromTable = true;
        return;
      }
    }
  }
  // Sternheimer & Peierls general parameters.
  const G4double cbar = 1.0 + 2.0 * std::log(fMeanExcitationEnergy / fPlasmaEnergy);
  G4double x0, x1;
  if (material->GetState() == kStateGas) {
    x1 = 4.0;
    if (cbar < 10.0) {
      x0 = 1.6;
    } else if (cbar < 10.5) {
      x0 = 1.7;
    } else if (cbar < 11.0) {
      x0 = 1.8;
    } else if (cbar < 11.5) {
      x0 = 1.9;
    } else if (cbar < 12.25) {
      x0 = 2.0;
    } else if (cbar < 13.804) {
      x0 = 2.0;
      x1 = 5.0;
    } else {
      x0 = 0.326 * cbar - 2.5;
      x1 = 5.0;
    }
  } else if (fMeanExcitationEnergy < 100.0 * eV) {
    x1 = 2.0;
    x0 = cbar < 3.681 ? 0.2 : 0.326 * cbar - 1.0;
  } else {
    x1 = 3.0;
    x0 = cbar < 5.215 ? 0.2 : 0.326 * cbar - 1.5;
  }
  // Near-vacuum densities push x0 past x1; keep a unit interval so the fit stays continuous and
  // finite (the correction is irrelevant there anyway).
  if (x1 <= x0) x1 = x0 + 1.0;
  fCdensity = cbar;
  fX0density = x0;
  fX1density = x1;
  fMdensity = 3.0;
  fAdensity = (cbar - kTwoLn10 * x0) / std::pow(x1 - x0, fMdensity);
  fD0density = 0.0;
}

G4double G4IonisParamMat::DensityCorrection(G4double x) const {
  if (x < fX0density) {
    return fD0density > 0.0 ? fD0density * std::pow(10.0, 2.0 * (x - fX0density)) : 0.0;
  }
  G4double delta = kTwoLn10 * x - fCdensity;
  if (x < fX1density) delta += fAdensity * std::pow(fX1density - x, fMdensity);
  return delta;
}

void G4IonisParamMat::ComputeFluctuationParameters() {
  // Urban's two-level model (CERN W5013, PHYS332): F2 = 2/Z for Z > 2, E2 = 10 eV Z^2,
  // F1 ln E1 + F2 ln E2 = ln I, ionisation share 0.4, E0 = 10 eV.
  fF2fluct = fZeff > 2.0 ? 2.0 / fZeff : 0.0;
  fF1fluct = 1.0 - fF2fluct;
  fEnergy2fluct = 10.0 * eV * fZeff * fZeff;
  fLogEnergy2fluct = std::log(fEnergy2fluct);
  fLogEnergy1fluct = (fLogMeanExcEnergy - fF2fluct * fLogEnergy2fluct) / fF1fluct;
  fEnergy1fluct = std::exp(fLogEnergy1fluct);
  fEnergy0fluct = 10.0 * eV;
  fRateionexcfluct = 0.4;
}
