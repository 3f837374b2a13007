// "eBrem": bremsstrahlung photons above the gamma cut from G4EmBremModel (Born 3BN with Elwert's
// factor at low energy, Tsai's screened form with Coulomb correction at high energy, on nucleus
// and atomic electrons); photon angle from the Tsai fit. The loss below the cut is part of the
// eIoni loss table of the same particle.
//
// Made at initialisation for every couple, so that an interaction integrates nothing: the
// sampling majorant of each element at the couple's gamma cut, and for a compound the share of
// each element in the cross section on the loss tables' energy grid.
#pragma once

#include <memory>
#include <vector>

#include "G4EmBremModel.hh"
#include "G4VEmChargedLossProcess.hh"

class G4eBremsstrahlung : public G4VEmChargedLossProcess {
 public:
  G4VProcess* CloneForWorker() const override { return new G4eBremsstrahlung(*this); }
  explicit G4eBremsstrahlung(const G4String& name = "eBrem");
  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override;
  void BuildPhysicsTable(const G4ParticleDefinition& particle) override;

 protected:
  G4double DiscreteCrossSection(const G4EmLossMaterial& mat, G4double T,
                                const std::vector<G4double>& cuts) const override;
  void SampleFinalState(const G4Track& track, const G4EmLossMaterial& mat,
                        const std::vector<G4double>& cuts) override;

 private:
  // A worker's copy samples with majorants of its own: the sampler raises a bound it finds too
  // low, which must not be shared between threads.
  G4eBremsstrahlung(const G4eBremsstrahlung& other);

  struct CoupleSampling {
    G4double cut = -1.;  // [MeV] the gamma cut the tables were made for
    std::vector<G4EmBrem::Majorant*> majorants;  // by element of the material
    // compounds: running sum of the element shares of the cross section, per grid node
    // (elements innermost), 1 at the last element
    std::vector<G4double> shares;
  };
  CoupleSampling& Sampling(std::size_t coupleIndex, const G4EmLossMaterial& mat, G4double cut);
  // Whether s was made for this cut and the material's elements.
  static G4bool MadeFor(const CoupleSampling& s, const G4EmLossMaterial& mat, G4double cut);
  G4int SampleElement(const CoupleSampling& s, std::size_t nElements, G4double T) const;

  std::vector<CoupleSampling> fSampling;  // by couple index
  std::vector<std::unique_ptr<G4EmBrem::Majorant>> fOwnMajorants;  // a worker copy's
};
