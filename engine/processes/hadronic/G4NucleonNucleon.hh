// Free nucleon-nucleon cross sections for the cascade and for hydrogen targets.
//
// Below 300 MeV the fits of Metropolis et al., Phys. Rev. 110 (1958) 185, in the lab velocity beta
// of the moving nucleon: sigma_pp = 10.63/beta^2 - 29.92/beta + 42.9 mb,
// sigma_np = 34.10/beta^2 - 82.2/beta + 82.2 mb. From 300 MeV to 1 GeV they rise linearly to the
// near-constant 40 mb of both totals at a few GeV (PDG), held above. Only elastic nucleon-nucleon
// scattering is modelled (no pions), so at high energy the whole total is used as elastic.
// Below 10 MeV the fits are held at their 10 MeV values (inside nuclei Pauli blocking decides).
#pragma once

#include "G4Types.hh"

namespace G4NucleonNucleon {

// Total cross section [mm2] for a nucleon of lab kinetic energy [MeV] on a nucleon at rest.
// sameKind: pp or nn; otherwise np.
G4double CrossSection(G4bool sameKind, G4double labKineticEnergy);

// Neutron-proton s-wave effective-range cross section [mm2] (singlet + triplet;
// a_t = 5.424 fm, r_t = 1.759 fm, a_s = -23.748 fm, r_s = 2.75 fm), good below ~20 MeV.
G4double EffectiveRangeNP(G4double labKineticEnergy);

}  // namespace G4NucleonNucleon
