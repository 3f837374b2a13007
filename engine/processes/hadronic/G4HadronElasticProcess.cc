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
  const G4double M = targetMass;
  // Two-body kinematics in the lab on a nucleus at rest, without a boost: s = (m + M)^2 + 2 M T
  // and the centre-of-mass momentum squared is M^2 p^2 / s, so |t| reaches 4 M^2 p^2 / s; the
  // recoil takes |t| / 2M of kinetic energy (t = 2 M^2 - 2 M E_recoil), and the polar angles
  // follow from the three momenta. The azimuth is the centre of mass's.
  const G4double p2 = ekin * (ekin + 2. * m);
  const G4double tmax = 4. * M * M * p2 / ((m + M) * (m + M) + 2. * M * ekin);
  if (!(tmax > 0.)) {
    // nothing to scatter: the track goes on as it came
    fChange.ProposeEnergy(ekin);
    fChange.ProposeMomentumDirection(direction);
    return G4VDiscreteProcess::PostStepDoIt(track, step);
  }
  CLHEP::HepRandomEngine& engine = *G4Random::getTheEngine();
  // |t| from exp(-slope |t|) on [0, tmax]
  const G4double t = tmax * G4HadronicKinematics::SampleTransferFraction(fLastSlope * tmax, engine);
  const G4double newKinetic = std::max(0., ekin - t / (2. * M));
  const G4double recoilKinetic = ekin - newKinetic;
  const G4double p1sq = newKinetic * (newKinetic + 2. * m);
  const G4double pRsq = recoilKinetic * (recoilKinetic + 2. * M);
  G4double cosPhi, sinPhi;
  G4CosSinTwoPi(engine.flat(), cosPhi, sinPhi);
  G4ThreeVector newDir = direction;
  const G4double pp1 = std::sqrt(p2 * p1sq);
  if (pp1 > 0.) {
    // 1 - cos theta = (p_R^2 - (p - p')^2) / (2 p p'), with p - p' = (p^2 - p'^2) / (p + p') and
    // p^2 - p'^2 = T_R (T + T' + 2m): no difference of nearly equal numbers at small angles
    const G4double dp2 = recoilKinetic * (ekin + newKinetic + 2. * m);
    const G4double sum2 = p2 + p1sq + 2. * pp1;
    const G4double w =
        std::clamp((pRsq * sum2 - dp2 * dp2) / (2. * pp1 * sum2), 0., 2.);  // 1 - cos theta
    const G4double sinTheta = std::sqrt(w * (2. - w));
    newDir = G4HadronicKinematics::FromZ({sinTheta * cosPhi, sinTheta * sinPhi, 1. - w}, direction);
  }
  fChange.ProposeEnergy(newKinetic);
  fChange.ProposeMomentumDirection(newDir);

  const G4bool lightRecoil = (Z == 1 && A == 1) || (Z == 2 && A == 4);
  if (lightRecoil && recoilKinetic > 0. && pRsq > 0.) {
    // cos theta_R = (p^2 + p_R^2 - p'^2) / (2 p p_R) = T_R (T + m + M) / (p p_R), on the other
    // side of the axis
    const G4double cosR = std::min(1., recoilKinetic * (ekin + m + M) / std::sqrt(p2 * pRsq));
    const G4double sinR = std::sqrt(std::max(0., (1. - cosR) * (1. + cosR)));
    const G4ThreeVector recoilDir =
        G4HadronicKinematics::FromZ({-sinR * cosPhi, -sinR * sinPhi, cosR}, direction);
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
