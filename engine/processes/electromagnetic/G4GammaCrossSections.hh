// Photon interaction cross sections per atom, as plain functions of Z and the photon energy.
// They are slow (xraylib look-ups, numerical integrals) and are meant for building tables at
// initialisation only, never for tracking.
//
//  - photoelectric: xraylib's element cross sections (Scofield / EPDL photoionisation) up to
//    xraylib's upper limit of 0.8 MeV; above it the K-shell dominated high-energy tail follows the
//    relativistic Sauter formula, scaled to join xraylib continuously at the limit.
//  - incoherent (Compton): xraylib's bound-electron cross section (Klein-Nishina times the
//    Waller-Hartree incoherent scattering function, Hubbell 1975) below the limit; above it the
//    free Klein-Nishina value per electron times Z less the binding deficit found at the limit,
//    which falls as 1/E^2 (it comes from a forward cone of solid angle ~ 1/E^2, where the
//    Klein-Nishina cross section is r_e^2 per steradian).
//  - coherent (Rayleigh): xraylib's form-factor cross section below the limit; above it the
//    high-energy form of the form-factor integral, which falls as 1/E^2.
//  - pair production, nuclear field: Maximon's exact unscreened Born total (1968) times the ratio
//    of the screened to the unscreened high-energy integral over the energy sharing (Thomas-Fermi
//    screening of Tsai 1974, Rev. Mod. Phys. 46, 815). The Davies-Bethe-Maximon Coulomb
//    correction enters that ratio, rising from none at 2 MeV to full at 100 MeV; its true
//    intermediate-energy form is not modelled (Pb runs up to 6% under XCOM at 2-6 MeV).
//  - pair production, electron field (triplet): the high-energy series with the recoil term of
//    Haug (1981) above 7 MeV, a (k - 4)^2 threshold rise below, with Tsai's atomic-electron
//    screening ratio.
// Energies in MeV, cross sections in mm2 (internal units).
#pragma once

#include "G4Types.hh"

namespace G4GammaCrossSections {

// Upper energy of xraylib's photon cross sections [MeV].
G4double XraylibUpperEnergy();

G4double PhotoElectricPerAtom(G4int Z, G4double energy);
G4double ComptonPerAtom(G4int Z, G4double energy);
G4double RayleighPerAtom(G4int Z, G4double energy);
// Pair production in the field of the nucleus, and in the field of the atomic electrons.
G4double PairNuclearPerAtom(G4int Z, G4double energy);
G4double PairElectronPerAtom(G4int Z, G4double energy);
G4double PairPerAtom(G4int Z, G4double energy);

// Free-electron Klein-Nishina cross section per electron.
G4double KleinNishinaPerElectron(G4double energy);

// Differential pair cross section in the electron's share eps = E_total(e-) / E_gamma, per atom
// and unit eps [mm2], high-energy screened form (the sampler's shape; the totals above rescale
// its integral to the Born value). nuclear = false gives the electron-field form.
G4double PairDifferential(G4int Z, G4double energy, G4double eps, G4bool nuclear);

// The same in the nuclear field for the final state at every energy above threshold: the exact
// unscreened Born spectrum (Bethe and Heitler 1934), whose integral is the Born total above, plus
// the screening and Coulomb terms of the high-energy form (its difference from the unscreened
// high-energy form), left out up to 4 m c^2 as in the total. Per atom and unit eps [mm2].
G4double PairNuclearSharing(G4int Z, G4double energy, G4double eps);

// Absorption-edge energies of the element known to xraylib (K, L1-L3, M1-M5) [MeV].
G4int EdgeEnergies(G4int Z, G4double* edges, G4int maxEdges);

}  // namespace G4GammaCrossSections
