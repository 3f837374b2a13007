#include "G4EmStandardPhysics.hh"

#include "G4Alpha.hh"
#include "G4ComptonScattering.hh"
#include "G4Deuteron.hh"
#include "G4Electron.hh"
#include "G4Gamma.hh"
#include "G4GammaConversion.hh"
#include "G4GenericIon.hh"
#include "G4He3.hh"
#include "G4PhotoElectricEffect.hh"
#include "G4PhysicsListHelper.hh"
#include "G4Positron.hh"
#include "G4Proton.hh"
#include "G4RayleighScattering.hh"
#include "G4Triton.hh"
#include "G4eBremsstrahlung.hh"
#include "G4eIonisation.hh"
#include "G4eMultipleScattering.hh"
#include "G4eplusAnnihilation.hh"
#include "G4hIonisation.hh"
#include "G4hMultipleScattering.hh"
#include "G4ionIonisation.hh"

G4EmStandardPhysics::G4EmStandardPhysics(G4int verbose, const G4String& name)
    : G4VPhysicsConstructor(name)
{
  SetVerboseLevel(verbose);
}

void G4EmStandardPhysics::ConstructParticle()
{
  G4Gamma::Definition();
  G4Electron::Definition();
  G4Positron::Definition();
  G4Proton::Definition();
  G4Deuteron::Definition();
  G4Triton::Definition();
  G4He3::Definition();
  G4Alpha::Definition();
  G4GenericIon::Definition();
}

void G4EmStandardPhysics::ConstructProcess()
{
  G4PhysicsListHelper* helper = G4PhysicsListHelper::GetPhysicsListHelper();

  G4ParticleDefinition* gamma = G4Gamma::Definition();
  helper->RegisterProcess(new G4PhotoElectricEffect(), gamma);
  helper->RegisterProcess(new G4ComptonScattering(), gamma);
  helper->RegisterProcess(new G4GammaConversion(), gamma);
  helper->RegisterProcess(new G4RayleighScattering(), gamma);

  G4ParticleDefinition* electron = G4Electron::Definition();
  helper->RegisterProcess(new G4eMultipleScattering(), electron);
  helper->RegisterProcess(new G4eIonisation(), electron);
  helper->RegisterProcess(new G4eBremsstrahlung(), electron);

  G4ParticleDefinition* positron = G4Positron::Definition();
  helper->RegisterProcess(new G4eMultipleScattering(), positron);
  helper->RegisterProcess(new G4eIonisation(), positron);
  helper->RegisterProcess(new G4eBremsstrahlung(), positron);
  helper->RegisterProcess(new G4eplusAnnihilation(), positron);

  for (G4ParticleDefinition* p :
       {G4Proton::Definition(), G4Deuteron::Definition(), G4Triton::Definition()}) {
    helper->RegisterProcess(new G4hMultipleScattering(), p);
    helper->RegisterProcess(new G4hIonisation(), p);
  }
  for (G4ParticleDefinition* p :
       {G4He3::Definition(), G4Alpha::Definition(), G4GenericIon::Definition()}) {
    helper->RegisterProcess(new G4hMultipleScattering(), p);
    helper->RegisterProcess(new G4ionIonisation(), p);
  }
}
