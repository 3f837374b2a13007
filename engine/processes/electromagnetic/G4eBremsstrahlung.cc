#include "G4eBremsstrahlung.hh"

#include <cmath>

#include "G4EmBremModel.hh"
#include "G4Gamma.hh"
#include "G4GammaSamplers.hh"
#include "G4ParticleDefinition.hh"
#include "G4PhysicalConstants.hh"
#include "G4ProductionCuts.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4eBremsstrahlung::G4eBremsstrahlung(const G4String& name)
    : G4VEmChargedLossProcess(name, 3, false)
{
}

G4bool G4eBremsstrahlung::IsApplicable(const G4ParticleDefinition& p)
{
  return p.GetParticleName() == "e-" || p.GetParticleName() == "e+";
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
  auto u = [] { return G4UniformRand(); };
  const G4int iel = G4EmBrem::SampleElement(mat, t, cut, u);
  const G4double k = G4EmBrem::SamplePhotonEnergy(mat.elements[std::size_t(iel)].Z, t, cut, u);
  if (k <= 0.) return;
  const G4double theta = G4GammaSamplers::SampleTsaiAngle(t + CLHEP::electron_mass_c2,
                                                          *CLHEP::HepRandom::getTheEngine());
  EmitSecondary(track, G4Gamma::Definition(), k, std::cos(theta));
}
