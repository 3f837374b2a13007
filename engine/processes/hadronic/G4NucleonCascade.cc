#include "G4NucleonCascade.hh"

#include <algorithm>
#include <cmath>
#include <vector>

#include "G4HadronicKinematics.hh"
#include "G4NucleonNucleon.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"
#include "Randomize.hh"

namespace {

struct Nucleon {
  G4bool proton;
  CLHEP::Hep3Vector position;  // [fm] from the centre of the nucleus
  CLHEP::Hep3Vector momentum;  // [MeV/c] inside the well
};

constexpr G4double kRadiusParameter = 1.16;  // [fm]
constexpr G4double kNNSlope = 6.e-6;         // [1/MeV^2] = 6 GeV^-2
constexpr G4int kMaxCollisions = 5000;
constexpr G4int kMaxAttempts = 50;

G4double Kinetic(const CLHEP::Hep3Vector& p, G4double m) {
  return std::sqrt(p.mag2() + m * m) - m;
}

CLHEP::HepLorentzVector OnShell(const CLHEP::Hep3Vector& p, G4double m) {
  return {p, std::sqrt(p.mag2() + m * m)};
}

}  // namespace

const G4NucleonCascade::Nucleus& G4NucleonCascade::TargetNucleus(G4int Z, G4int A) const {
  Nucleus& n = fNucleus;
  if (n.Z == Z && n.A == A) return n;
  const G4double mp = fMasses.proton, mn = fMasses.neutron;
  const G4double hbarc = CLHEP::hbarc / CLHEP::fermi;  // [MeV fm]
  n.radius = kRadiusParameter * G4NuclearMassTable::CubeRoot(A);
  n.density = A / (4. / 3. * CLHEP::pi * n.radius * n.radius * n.radius);
  const G4int N = A - Z;
  n.pFp = hbarc * std::cbrt(3. * CLHEP::pi * CLHEP::pi * n.density * Z / A);
  n.pFn = hbarc * std::cbrt(3. * CLHEP::pi * CLHEP::pi * n.density * N / A);
  const G4double targetMass = fMasses.Mass(Z, A);
  const G4double sp = Z >= 1 ? fMasses.Mass(Z - 1, A - 1) + mp - targetMass : 0.;
  const G4double sn = N >= 1 ? fMasses.Mass(Z, A - 1) + mn - targetMass : 0.;
  n.eFp = std::sqrt(n.pFp * n.pFp + mp * mp);
  n.eFn = std::sqrt(n.pFn * n.pFn + mn * mn);
  n.wellP = Kinetic({0., 0., n.pFp}, mp) + std::max(sp, 0.);
  n.wellN = Kinetic({0., 0., n.pFn}, mn) + std::max(sn, 0.);
  n.Z = Z;
  n.A = A;
  return n;
}

G4bool G4NucleonCascade::RunCascade(G4bool projectileIsProton, G4double ekin, G4int Z, G4int A,
                                    CLHEP::HepRandomEngine& engine,
                                    G4HadronicFinalState& fs) const {
  const G4double mp = fMasses.proton, mn = fMasses.neutron;
  const G4double fm2 = CLHEP::fermi * CLHEP::fermi;
  const Nucleus& nucleus = TargetNucleus(Z, A);
  const G4double radius = nucleus.radius;
  const G4double density = nucleus.density;  // [fm^-3]
  const G4int N = A - Z;
  const G4double pFp = nucleus.pFp, pFn = nucleus.pFn;
  // total energies at the Fermi momenta
  const G4double eFp = nucleus.eFp, eFn = nucleus.eFn;
  const G4double wellP = nucleus.wellP, wellN = nucleus.wellN;

  const G4double mProj = projectileIsProton ? mp : mn;
  const G4double wellProj = projectileIsProton ? wellP : wellN;
  std::vector<Nucleon> stack;
  stack.reserve(64);
  {
    const G4double b = radius * std::sqrt(engine.flat());
    const G4double phi = CLHEP::twopi * engine.flat();
    const G4double tin = ekin + wellProj;
    stack.push_back({projectileIsProton,
                     {b * std::cos(phi), b * std::sin(phi), -std::sqrt(radius * radius - b * b)},
                     {0., 0., std::sqrt(tin * (tin + 2. * mProj))}});
  }
  G4int protonsLeft = Z, neutronsLeft = N;
  G4int collisions = 0;
  G4int steps = 0;
  while (!stack.empty()) {
    if (++steps > kMaxCollisions) return false;
    Nucleon nu = stack.back();
    stack.pop_back();
    const G4double m = nu.proton ? mp : mn;
    // What depends on the momentum and on the nucleons left: a blocked collision changes neither,
    // so the nucleon flies on from the collision point with the same values.
    const G4double t = Kinetic(nu.momentum, m);
    const CLHEP::Hep3Vector dir = nu.momentum.unit();
    const G4double rhoP = density * protonsLeft / A, rhoN = density * neutronsLeft / A;
    const G4double sigP = G4NucleonNucleon::CrossSection(nu.proton, t) / fm2;
    const G4double sigN = G4NucleonNucleon::CrossSection(!nu.proton, t) / fm2;
    const CLHEP::HepLorentzVector p1 = OnShell(nu.momentum, m);
    // Both nucleons must end above their Fermi momenta, which takes more energy than a pair
    // below the sum of the two Fermi energies has: a partner whose momentum q lies below
    // qBlocked blocks the collision whatever the angles. Such collisions change nothing, so
    // they are left out of the free path (the collisions of the partners that remain have the
    // rate rho sigma times their share 1 - (qBlocked / pF)^3 of the Fermi sphere) and the
    // partner's q is drawn above qBlocked. The margin leaves rounding to the full test below.
    const G4double eF1 = nu.proton ? eFp : eFn;
    auto allowedShare = [&](G4double eF2, G4double m2, G4double pF2, G4double& x3) {
      const G4double threshold = eF1 + eF2 - 1e-6 - p1.e();  // e2 below it is blocked
      const G4double x = threshold > m2
          ? std::min(std::sqrt(threshold * threshold - m2 * m2) / pF2, 1.) : 0.;
      x3 = x * x * x;
      return 1. - x3;
    };
    G4double x3P, x3N;  // (qBlocked / pF)^3 for a proton and a neutron partner
    const G4double rateP = rhoP * sigP * allowedShare(eFp, mp, pFp, x3P);
    const G4double inverseMfp = rateP + rhoN * sigN * allowedShare(eFn, mn, pFn, x3N);  // [1/fm]
    for (;;) {
      const G4double pd = nu.position.dot(dir);
      const G4double disc = pd * pd - (nu.position.mag2() - radius * radius);
      const G4double toExit = std::max(0., -pd + std::sqrt(std::max(disc, 0.)));
      const G4double path =
          inverseMfp > 0. ? G4Random::Exponential(engine) / inverseMfp : 1e300;

      if (path >= toExit) {
        const G4double well = nu.proton ? wellP : wellN;
        const G4int zNow = protonsLeft;  // charge the leaving proton feels
        const G4double barrier = nu.proton ? G4HadronicKinematics::CoulombBarrier(
                                                 1, zNow, G4NuclearMassTable::CubeRoot(A) + 1.)
                                           : 0.;
        if (t - well > barrier) {
          const G4double tout = t - well;
          G4HadronicProduct out;
          out.Z = nu.proton ? 1 : 0;
          out.A = 1;
          out.momentum = OnShell(std::sqrt(tout * (tout + 2. * m)) * dir, m);
          fs.products.push_back(out);
        }
        // A nucleon that cannot leave stays in the nucleus and heats it.
        break;
      }

      nu.position += path * dir;
      const G4bool partnerProton = engine.flat() * inverseMfp < rateP;
      const G4double pF = partnerProton ? pFp : pFn;
      const G4double m2 = partnerProton ? mp : mn;
      // q uniform in the Fermi sphere above qBlocked: q^3 uniform between the two cubes
      const G4double x3 = partnerProton ? x3P : x3N;
      const G4double q = pF * std::cbrt(x3 + engine.flat() * (1. - x3));
      const G4double e2 = std::sqrt(q * q + m2 * m2);
      const CLHEP::HepLorentzVector p2(q * G4HadronicKinematics::IsotropicDirection(engine), e2);
      const CLHEP::HepLorentzVector total = p1 + p2;
      const CLHEP::HepLorentzVector out1 =
          G4HadronicKinematics::ScatterElastic(total, p1, m, m2, kNNSlope, engine);
      const CLHEP::HepLorentzVector out2 = total - out1;
      const G4double pF1 = nu.proton ? pFp : pFn;
      if (out1.vect().mag() > pF1 && out2.vect().mag() > pF) {
        ++collisions;
        nu.momentum = out1.vect();
        if (partnerProton) --protonsLeft; else --neutronsLeft;
        stack.push_back(nu);
        stack.push_back({partnerProton, nu.position, out2.vect()});
        break;
      }
      // blocked: goes on from the collision point
      if (++steps > kMaxCollisions) return false;
    }
  }
  return collisions > 0;
}

G4bool G4NucleonCascade::Inelastic(G4bool projectileIsProton, G4double ekin, G4int Z, G4int A,
                                   CLHEP::HepRandomEngine& engine,
                                   G4HadronicFinalState& fs) const {
  const G4double mProj = projectileIsProton ? fMasses.proton : fMasses.neutron;
  const G4int zProj = projectileIsProton ? 1 : 0;
  const CLHEP::HepLorentzVector initial =
      CLHEP::HepLorentzVector(0., 0., std::sqrt(ekin * (ekin + 2. * mProj)), ekin + mProj) +
      CLHEP::HepLorentzVector(0., 0., 0., fMasses.Mass(Z, A));

  if (A >= 2) {
    for (G4int attempt = 0; attempt < kMaxAttempts; ++attempt) {
      fs.Clear();
      if (!RunCascade(projectileIsProton, ekin, Z, A, engine, fs)) continue;
      CLHEP::HepLorentzVector rest = initial;
      G4int zRes = Z + zProj, aRes = A + 1;
      for (const auto& p : fs.products) {
        rest -= p.momentum;
        zRes -= p.Z;
        aRes -= p.A;
      }
      if (aRes < 1 || zRes < 0 || zRes > aRes) continue;
      if (rest.m2() <= 0. || rest.m() < fMasses.Mass(zRes, aRes)) continue;
      fEvap.BreakUp(zRes, aRes, rest, engine, fs);
      return true;
    }
  }
  // No cascade could be formed: the projectile is absorbed and the compound nucleus evaporates.
  fs.Clear();
  const G4int zc = Z + zProj, ac = A + 1;
  if (initial.m() < fMasses.Mass(zc, ac)) return false;
  fEvap.BreakUp(zc, ac, initial, engine, fs);
  return true;
}

G4bool G4NucleonCascade::Capture(G4double ekin, G4int Z, G4int A, CLHEP::HepRandomEngine& engine,
                                 G4HadronicFinalState& fs) const {
  fs.Clear();
  const G4double mn = fMasses.neutron;
  const CLHEP::HepLorentzVector initial =
      CLHEP::HepLorentzVector(0., 0., std::sqrt(ekin * (ekin + 2. * mn)), ekin + mn) +
      CLHEP::HepLorentzVector(0., 0., 0., fMasses.Mass(Z, A));
  if (initial.m() < fMasses.Mass(Z, A + 1)) return false;
  fEvap.BreakUp(Z, A + 1, initial, engine, fs, true);
  return true;
}
