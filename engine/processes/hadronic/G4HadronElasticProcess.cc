#include "G4HadronElasticProcess.hh"

#include <algorithm>
#include <cmath>

#include "G4Alpha.hh"
#include "G4Azimuth.hh"
#include "G4DynamicParticle.hh"
#include "G4Element.hh"
#include "G4HadronicKinematics.hh"
#include "G4Material.hh"
#include "G4ParticleDefinition.hh"
#include "G4PhysicalConstants.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4HadronElasticProcess::G4HadronElasticProcess(const G4String& name) : G4HadronicProcess(name) {
  SetProcessSubType(111);  // the toolkit's fHadronElastic
  pParticleChange = &fChange;
}

G4VParticleChange* G4HadronElasticProcess::PostStepDoIt(const G4Track& track, const G4Step& step) {
  fChange.Initialize(track);
  const G4double ekin = track.GetKineticEnergy();
  const G4ThreeVector& direction = track.GetMomentumDirection();
  const G4Material* material = track.GetMaterial();
  const G4Element* element = SelectElement(ekin, material);
  const G4int Z = element->GetZasInt();
  const G4int A = TargetMassNumber(element);
  // a neutron slowing down scatters on the same nucleus step after step
  if (Z != fLastZ || A != fLastA) {
    fLastZ = Z;
    fLastA = A;
    fLastTargetMass = fMasses.Mass(Z, A);
    const G4double radius = 1.16 * G4NuclearMassTable::CubeRoot(A) * CLHEP::fermi;
    fLastSlope = radius * radius / (CLHEP::hbarc * CLHEP::hbarc) / 4.;  // [1/MeV^2]
  }
  const G4double targetMass = fLastTargetMass;

  if (fIsNeutron && ekin < kFreeGasLimit) {
    FreeGas(ekin, direction, targetMass, material->GetTemperature());
    return G4VDiscreteProcess::PostStepDoIt(track, step);
  }

  const G4double m = fParticle->GetPDGMass();
  const G4double slope = fLastSlope;
  // The projectile runs along z on a nucleus at rest: the centre of mass moves along z, and the
  // general two-body code (boosts and rotations in 3D) reduces to one boost along z.
  const G4double pz = std::sqrt(ekin * (ekin + 2. * m));
  const G4double eTotal = ekin + m + targetMass;
  // s = (m + M)^2 + 2 M T, and the centre-of-mass momentum is M p_lab / sqrt(s)
  const G4double sqrtS = std::sqrt((m + targetMass) * (m + targetMass) + 2. * targetMass * ekin);
  const G4double p = targetMass * pz / sqrtS;
  CLHEP::HepLorentzVector out;
  if (p > 0.) {
    CLHEP::HepRandomEngine& engine = *G4Random::getTheEngine();
    // |t| = 2 p^2 (1 - cos theta), sampled from exp(-slope |t|) on [0, 4 p^2]
    const G4double tmax = 4. * p * p;
    const G4double t = G4HadronicKinematics::SampleTransfer(slope, tmax, engine.flat());
    const G4double cost = std::clamp(1. - t / (2. * p * p), -1., 1.);
    const G4double sint = std::sqrt(std::max(0., 1. - cost * cost));
    G4double cosPhi, sinPhi;
    G4CosSinTwoPi(engine.flat(), cosPhi, sinPhi);
    const G4double eCm = std::sqrt(p * p + m * m);
    const G4double gamma = eTotal / sqrtS, betaGamma = pz / sqrtS;
    out.set(p * sint * cosPhi, p * sint * sinPhi, gamma * p * cost + betaGamma * eCm,
            gamma * eCm + betaGamma * p * cost);
  } else {
    const CLHEP::HepLorentzVector projectile(0., 0., pz, ekin + m);
    const CLHEP::HepLorentzVector total =
        projectile + CLHEP::HepLorentzVector(0., 0., 0., targetMass);
    out = G4HadronicKinematics::ScatterElastic(total, projectile, m, targetMass, slope,
                                               *G4Random::getTheEngine());
  }
  const CLHEP::HepLorentzVector recoil =
      CLHEP::HepLorentzVector(0., 0., pz, eTotal) - out;

  const G4double newKinetic = std::max(0., out.e() - m);
  const G4double outMag2 = out.vect().mag2();
  const G4ThreeVector newDir =
      outMag2 > 0. ? G4HadronicKinematics::FromZ((1. / std::sqrt(outMag2)) * out.vect(), direction)
                   : direction;
  fChange.ProposeEnergy(newKinetic);
  fChange.ProposeMomentumDirection(newDir);

  const G4double recoilKinetic = std::max(0., (ekin + m + targetMass) - out.e() - targetMass);
  const G4bool lightRecoil = (Z == 1 && A == 1) || (Z == 2 && A == 4);
  if (lightRecoil && recoilKinetic > 0. && recoil.vect().mag2() > 0.) {
    const G4ThreeVector recoilDir = G4HadronicKinematics::FromZ(recoil.vect().unit(), direction);
    const G4ParticleDefinition* def = Z == 1 ? G4Proton::Definition() : G4Alpha::Definition();
    fChange.SetNumberOfSecondaries(1);
    fChange.AddSecondary(new G4DynamicParticle(def, recoilDir, recoilKinetic));
  } else {
    fChange.ProposeLocalEnergyDeposit(recoilKinetic);
  }
  return G4VDiscreteProcess::PostStepDoIt(track, step);
}

void G4HadronElasticProcess::FreeGas(G4double ekin, const G4ThreeVector& direction,
                                     G4double targetMass, G4double temperature) {
  CLHEP::HepRandomEngine& engine = *G4Random::getTheEngine();
  const G4double m = fParticle->GetPDGMass();
  const G4double kT = CLHEP::k_Boltzmann * std::max(temperature, 1. * CLHEP::kelvin);
  const G4double awr = targetMass / m;
  // Speeds in units of c; y = beta v_n, x = beta V with beta = sqrt(M / 2kT).
  const G4double y = std::sqrt(awr * ekin / kT);
  const G4double alpha = 1. / (1. + std::sqrt(CLHEP::pi) * y / 2.);
  G4double x = 0., mu = 1.;
  for (G4int tries = 0; tries < 100000; ++tries) {
    G4double x2;
    if (engine.flat() < alpha) {
      x2 = G4Random::Exponential(engine) + G4Random::Exponential(engine);
    } else {
      // cos(pi u / 2), a quarter of the azimuth's turn
      G4double c, unused;
      G4CosSinTwoPi(0.25 * engine.flat(), c, unused);
      x2 = G4Random::Exponential(engine) + G4Random::Exponential(engine) * c * c;
    }
    x = std::sqrt(x2);
    mu = 2. * engine.flat() - 1.;
    const G4double accept = std::sqrt(std::max(0., y * y + x2 - 2. * x * y * mu)) / (y + x);
    if (engine.flat() < accept) break;
  }
  const G4double vn = std::sqrt(2. * ekin / m);
  const G4double vt = x * std::sqrt(2. * kT / targetMass);
  const G4double sinMu = std::sqrt(std::max(0., 1. - mu * mu));
  G4double cosPhi, sinPhi;
  G4CosSinTwoPi(engine.flat(), cosPhi, sinPhi);
  const G4ThreeVector targetDir =
      G4HadronicKinematics::FromZ({sinMu * cosPhi, sinMu * sinPhi, mu}, direction);
  const G4ThreeVector vNeutron = vn * direction;
  const G4ThreeVector vTarget = vt * targetDir;
  const G4ThreeVector vCm = (1. / (m + targetMass)) * (m * vNeutron + targetMass * vTarget);
  const G4double u = (vNeutron - vCm).mag();
  const G4ThreeVector vOut = vCm + u * G4HadronicKinematics::IsotropicDirection(engine);
  const G4double newKinetic = 0.5 * m * vOut.mag2();
  fChange.ProposeEnergy(newKinetic);
  fChange.ProposeMomentumDirection(vOut.mag2() > 0. ? vOut.unit() : direction);
  fChange.ProposeLocalEnergyDeposit(std::max(0., ekin - newKinetic));
}
