// The multiple-scattering step on its own against the Lewis (1950) moments it is built to keep:
// a path of true length t has <cos theta> = exp(-K), K the integral of ds / lambda1 with the
// energy loss, and mean depth <z> = integral_0^t exp(-K(s)) ds, which a lambda1 that shrinks
// along the path makes deeper than the constant-lambda1 value t (1 - e^-K) / K.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include <CLHEP/Random/MTwistEngine.h>
#include "G4Electron.hh"
#include "G4Element.hh"
#include "G4EmMottRatio.hh"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"
#include "G4eMultipleScattering.hh"
#include "G4Box.hh"
#include "G4DynamicParticle.hh"
#include "G4LogicalVolume.hh"
#include "G4Navigator.hh"
#include "G4PVPlacement.hh"
#include "G4Proton.hh"
#include "G4Step.hh"
#include "G4StreamEngine.hh"
#include "G4Track.hh"
#include "G4hMultipleScattering.hh"
#include "Randomize.hh"

namespace {

struct StepCase {
  const char* material;
  G4double energy;    // [MeV]
  G4double lengths;   // true path in units of lambda1 at the start (0: the whole range,
                      // below 0: that fraction of the range)
};
const StepCase kCases[] = {{"G4_Al", 1., 0.1}, {"G4_Al", 1., 0.5}, {"G4_Al", 1., 0.0},
                           {"G4_Pb", 1., 0.3}, {"G4_Pb", 1., 2.},  {"G4_Pb", 1., 5.},  {"G4_Pb", 5., 1.},
                           {"G4_Cu", 0.1, 1.}, {"G4_Cu", 20., 0.05},
                           {"G4_Al", 0.3, -0.3}, {"G4_Pb", 0.1, -0.6}};

G4double WholeRange(G4eMultipleScattering& msc, const G4Material* m, G4double e) {
  // the path at which K stops growing: the range of the tables
  G4double lo = 0., hi = 1. * CLHEP::m;
  const G4double kAll = msc.GetTransportLengths(m, e, hi);
  for (int i = 0; i < 200; ++i) {
    const G4double mid = 0.5 * (lo + hi);
    (msc.GetTransportLengths(m, e, mid) < kAll ? lo : hi) = mid;
  }
  return hi;
}

}  // namespace

// Tolerances: 0.3% of t for the depth against a 4000-point integral of exp(-K(s)) from the same
// tables (the tabulated depth is interpolated on a 20-per-decade grid); sampled means of 200000
// hinges within 0.004 (about four standard errors) of exp(-K) and of <z> / t.
TEST(MscStepMoments, LongStepsKeepLewisMeanCosineAndDepth) {
  G4eMultipleScattering msc;
  msc.BuildPhysicsTable(*G4Electron::Definition());
  CLHEP::MTwistEngine rng(12345);
  for (const StepCase& c : kCases) {
    const G4Material* m = G4NistManager::Instance()->FindOrBuildMaterial(c.material);
    ASSERT_NE(m, nullptr);
    const G4double e = c.energy * MeV;
    const G4double t = c.lengths > 0.    ? c.lengths * msc.GetTransportMeanFreePath(m, e)
                       : c.lengths < 0. ? -c.lengths * WholeRange(msc, m, e)
                                        : WholeRange(msc, m, e);
    const G4double k = msc.GetTransportLengths(m, e, t);
    const G4double z = msc.GetMeanDepth(m, e, t);
    constexpr int kPoints = 4000;
    G4double integral = 0.;
    for (int i = 0; i < kPoints; ++i) {
      integral += std::exp(-msc.GetTransportLengths(m, e, (i + 0.5) * t / kPoints));
    }
    integral *= t / kPoints;
    EXPECT_NEAR(z / t, integral / t, 0.003) << c.material << " " << c.energy << " MeV, K " << k;
    // energy loss: never shallower than with lambda1 held at the mean over the path
    EXPECT_GE(z / t, -std::expm1(-k) / k - 1e-6) << c.material << " " << c.energy;

    constexpr int kSamples = 200000;
    const G4ThreeVector dir0(0., 0., 1.);
    G4double sumCos = 0., sumZ = 0.;
    for (int i = 0; i < kSamples; ++i) {
      G4ThreeVector shift, dir1;
      msc.SampleHinge(m, e, t, dir0, rng, shift, dir1);
      sumCos += dir1.z();
      sumZ += shift.z();
      ASSERT_LE(shift.mag(), t * (1. + 1e-12));
    }
    EXPECT_NEAR(sumCos / kSamples, std::exp(-k), 0.004) << c.material << " " << c.energy << " MeV, K " << k;
    EXPECT_NEAR(sumZ / kSamples / t, z / t, 0.004) << c.material << " " << c.energy << " MeV, K " << k;
    std::printf("%s %5.2f MeV t %.4g mm: K %.3f, <z>/t %.4f (integral %.4f, constant lambda1 "
                "%.4f), <cos> %.4f (e^-K %.4f)\n",
                c.material, c.energy, t, k, z / t, integral / t, -std::expm1(-k) / k,
                sumCos / kSamples, std::exp(-k));
  }
}

// Short steps (K below 1e-3) take their depth from a series instead of the quadrature: at the
// switch the two must give the same loss of depth to scattering, 1 - <z>/t ~ K/2, relative to
// itself to 1e-6 (the series leaves out about K^2 / 12 of it; a wrong term shows as a jump far larger).
TEST(MscStepMoments, ShortStepDepthIsContinuousAtTheSeriesSwitch) {
  G4eMultipleScattering msc;
  msc.BuildPhysicsTable(*G4Electron::Definition());
  for (const char* material : {"G4_Al", "G4_Pb"}) {
    const G4Material* m = G4NistManager::Instance()->FindOrBuildMaterial(material);
    ASSERT_NE(m, nullptr);
    for (G4double e : {0.1 * MeV, 1. * MeV, 20. * MeV}) {
      G4double lo = 0., hi = 0.01 * msc.GetTransportMeanFreePath(m, e);
      for (int i = 0; i < 200; ++i) {
        const G4double mid = 0.5 * (lo + hi);
        (msc.GetTransportLengths(m, e, mid) < 1e-3 ? lo : hi) = mid;
      }
      const G4double below = 1. - msc.GetMeanDepth(m, e, lo) / lo;
      const G4double above = 1. - msc.GetMeanDepth(m, e, hi) / hi;
      ASSERT_GT(above, 0.);
      EXPECT_NEAR(below / above, 1., 1e-6) << material << " " << e << " MeV";
    }
  }
}

// The large-angle tail of a short step is single scattering: the chance to end beyond 60 (and
// beyond 120) degrees is K lambda1 n times the screened Rutherford cross section there weighted by
// the Mott ratio R (the sampler keeps a candidate with probability R over its bound). Lead at
// 1 MeV (a node of both the step tables and the Mott tables, so R is the sampler's own), where R
// reaches 1.5 to 2 at these angles: a wrong bound or weight shows as a deficit or an excess.
// K = 0.005: a collision that crosses the limit together with a second one (plural scattering)
// adds about 0.5% (6% at K = 0.02). Tolerance: four standard errors of the counted fraction
// (about 5400 and 340 steps) plus 1%.
TEST(MscStepMoments, ShortStepTailFollowsMottTimesRutherford) {
  G4eMultipleScattering msc;
  msc.BuildPhysicsTable(*G4Electron::Definition());
  const G4Material* m = G4NistManager::Instance()->FindOrBuildMaterial("G4_Pb");
  ASSERT_NE(m, nullptr);
  const G4double e = 1. * MeV;
  const G4double lambda1 = msc.GetTransportMeanFreePath(m, e);
  const G4double t = 0.005 * lambda1;
  // the step's own K (from the tables, with the loss along it) over lambda1 at its start: the
  // path over which the cross section at the start energy gives the same collisions
  const G4double path = msc.GetTransportLengths(m, e, t) * lambda1;
  const G4Element* el = m->GetElement(0);
  G4double a = 0., wMax = 0.;
  const G4double c = G4VMscProcess::ScreeningPerAtom(el->GetZasInt(), el->GetN(), e,
                                                     CLHEP::electron_mass_c2, -1., a, wMax);
  const G4double pmc = std::sqrt(e * (e + 2. * CLHEP::electron_mass_c2)) / CLHEP::electron_mass_c2;
  const G4double beta = pmc / (e / CLHEP::electron_mass_c2 + 1.);
  G4double r[G4EmMott::kPoints];
  G4EmMott::Ratios(el->GetZasInt(), beta, pmc, 1., r);
  auto ratio = [&](G4double w) {  // linear in s = sqrt(w / 2) between the points, 1 at s = 0
    const G4double x = std::sqrt(0.5 * w) * G4EmMott::kPoints;
    const int j = std::min(static_cast<int>(x), G4EmMott::kPoints - 1);
    const G4double r0 = j == 0 ? 1. : r[j - 1];
    return r0 + (x - j) * (r[j] - r0);
  };
  // expected steps beyond w0 = 1 - cos theta0: t n integral of R c / (w + 2a)^2 dw
  auto expected = [&](G4double w0, bool mott) {
    constexpr int kN = 20000;
    G4double sum = 0.;
    for (int i = 0; i < kN; ++i) {
      const G4double w = w0 + (wMax - w0) * (i + 0.5) / kN;
      sum += (mott ? ratio(w) : 1.) * c / ((w + 2. * a) * (w + 2. * a));
    }
    return -std::expm1(-path * m->GetVecNbOfAtomsPerVolume()[0] * sum * (wMax - w0) / kN);
  };
  constexpr int kSamples = 4000000;
  CLHEP::MTwistEngine rng(4242);
  const G4ThreeVector dir0(0., 0., 1.);
  G4double beyond60 = 0., beyond120 = 0.;
  for (int i = 0; i < kSamples; ++i) {
    G4ThreeVector shift, dir1;
    msc.SampleHinge(m, e, t, dir0, rng, shift, dir1);
    beyond60 += dir1.z() < 0.5;
    beyond120 += dir1.z() < -0.5;
  }
  for (const auto& [w0, count] : {std::pair{0.5, beyond60}, std::pair{1.5, beyond120}}) {
    const G4double want = expected(w0, true), got = count / kSamples;
    const G4double tolerance = 4. * std::sqrt(want / kSamples) + 0.01 * want;
    std::printf("Pb 1 MeV, t = 0.005 lambda1: beyond w = %.1f %.3e (single scattering with R %.3e, "
                "without R %.3e; K / (t / lambda1) %.4f)\n", w0, got, want, expected(w0, false),
                path / t);
    EXPECT_NEAR(got, want, tolerance) << "w0 " << w0;
  }
}

// The soft part's w = 1 - cos theta is an exponential truncated at 2 whose scale is solved for
// its mean: the sampled mean must be the asked one up to the table's top (where the scale grows
// fast). 400000 draws: standard error below 0.001.
TEST(MscStepMoments, SoftDeflectionKeepsItsMeanW) {
  CLHEP::MTwistEngine rng(4711);
  for (G4double m : {0.03, 0.3, 0.6, 0.8, 0.88}) {
    constexpr int kSamples = 400000;
    G4double sum = 0.;
    for (int i = 0; i < kSamples; ++i) sum += 1. - G4VMscProcess::SampleSoftCosine(m, rng);
    EXPECT_NEAR(sum / kSamples, m, 0.003) << "mean w " << m;
  }
}

// A step is symmetric about its first direction: off any axis of the frame, the direction and
// the displacement of a hinge scatter evenly in azimuth about it, so that in the plane across it
// their components average to zero and so do the second harmonics x^2 - y^2 and xy, and the mean
// cosine is still e^-K. Lead and aluminium at 1 MeV over one lambda1 (several hard collisions a
// step: the direction is composed from their polar angles and turned once at the end). Tolerance:
// four standard errors of 100000 steps (the across components are at most 1 in size).
TEST(MscStepMoments, StepScattersEvenlyInAzimuthAboutItsFirstDirection) {
  G4eMultipleScattering msc;
  msc.BuildPhysicsTable(*G4Electron::Definition());
  CLHEP::MTwistEngine rng(2718);
  const G4ThreeVector dir0 = G4ThreeVector(0.48, -0.6, 0.64).unit();
  const G4ThreeVector e1 = dir0.cross(G4ThreeVector(0., 0., 1.)).unit(), e2 = dir0.cross(e1);
  for (const char* material : {"G4_Pb", "G4_Al"}) {
    const G4Material* m = G4NistManager::Instance()->FindOrBuildMaterial(material);
    ASSERT_NE(m, nullptr);
    const G4double e = 1. * MeV, t = msc.GetTransportMeanFreePath(m, e);
    constexpr int kSamples = 100000;
    const G4double tol = 4. / std::sqrt(G4double(kSamples));
    G4double x = 0., y = 0., harm2c = 0., harm2s = 0., sx = 0., sy = 0., cosine = 0.;
    for (int i = 0; i < kSamples; ++i) {
      G4ThreeVector shift, dir1;
      msc.SampleHinge(m, e, t, dir0, rng, shift, dir1);
      ASSERT_NEAR(dir1.mag(), 1., 1e-12);
      const G4double a = dir1.dot(e1), b = dir1.dot(e2);
      x += a;
      y += b;
      harm2c += a * a - b * b;
      harm2s += 2. * a * b;
      sx += shift.dot(e1) / t;
      sy += shift.dot(e2) / t;
      cosine += dir1.dot(dir0);
    }
    for (G4double v : {x, y, harm2c, harm2s, sx, sy}) EXPECT_NEAR(v / kSamples, 0., tol) << material;
    EXPECT_NEAR(cosine / kSamples, std::exp(-msc.GetTransportLengths(m, e, t)), tol) << material;
  }
}

// The stepping loop applies msc's along-step action to the step itself; it must leave the step
// as the particle change of AlongStepDoIt does, to the bit, with the same numbers drawn: a hinge
// inside the safety (electron, proton), a step from a boundary (no safety: the mean path and a
// lateral displacement at its end) and one cut short by a boundary (the true length solved for).
TEST(MscStepMoments, AlongStepAppliedToTheStepEqualsItsParticleChange) {
  G4Material* pb = G4NistManager::Instance()->FindOrBuildMaterial("G4_Pb");
  G4Box box("box", 1. * m, 1. * m, 1. * m);
  G4LogicalVolume logical(&box, pb, "box");
  G4PVPlacement placed(nullptr, G4ThreeVector(), &logical, "box", nullptr, false, 0);
  G4Navigator* navigator = G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking();
  G4VPhysicalVolume* previousWorld = navigator->GetWorldVolume();
  navigator->SetWorldVolume(&placed);
  navigator->LocateGlobalPointAndSetup(G4ThreeVector());
  G4eMultipleScattering eMsc;
  G4hMultipleScattering hMsc;
  eMsc.BuildPhysicsTable(*G4Electron::Definition());
  hMsc.BuildPhysicsTable(*G4Proton::Definition());
  eMsc.GetTransportMeanFreePath(pb, 1.);  // lead's tables (no couple of the cuts table has it)
  hMsc.GetTransportMeanFreePath(pb, 1.);
  const struct {
    G4VMscProcess* process;
    const G4ParticleDefinition* particle;
    G4double energy, step;  // [MeV], the proposed true length [mm]
    G4bool fromBoundary;
    G4double travelled;     // share of the geometric length transportation lets it go
  } cases[] = {{&eMsc, G4Electron::Definition(), 5., 0.3, false, 1.},
               {&hMsc, G4Proton::Definition(), 100., 2., false, 1.},
               {&eMsc, G4Electron::Definition(), 5., 0.3, true, 1.},
               {&eMsc, G4Electron::Definition(), 5., 0.3, true, 0.4},
               {&hMsc, G4Proton::Definition(), 100., 2., true, 0.4}};
  G4StreamEngine engine;
  G4Random::SetThreadEngine(&engine);
  const G4ThreeVector start(0., 0., 0.), dir0(0.6, 0., 0.8);
  for (const auto& c : cases) {
    G4Step steps[2];
    G4double z = 0.;
    G4Track track(new G4DynamicParticle(c.particle, dir0, c.energy), 0., start);
    track.SetVolume(&placed);
    track.SetWeight(0.75);
    for (int k = 0; k < 2; ++k) {
      G4Step& step = steps[k];
      engine.SetStream(3, 5);
      step.InitializeStep(&track);
      step.GetPreStepPoint()->SetStepStatus(c.fromBoundary ? fGeomBoundary : fUndefined);
      track.SetStep(&step);
      G4double safety = 0.;
      G4GPILSelection selection;
      z = c.travelled * c.process->AlongStepGetPhysicalInteractionLength(
                                           track, 0., c.step, safety, &selection);
      // transportation's move
      step.SetStepLength(z);
      step.GetPostStepPoint()->SetPosition(start + z * dir0);
      if (k == 0) {
        c.process->AlongStepDoIt(track, step)->UpdateStepForAlongStep(&step);
      } else {
        c.process->ApplyAlongStep(track, step);
      }
    }
    const std::string what = c.particle->GetParticleName() + " " + std::to_string(c.energy) +
                             " MeV" + (c.fromBoundary ? " from a boundary" : "") + ", " +
                             std::to_string(c.travelled) + " of the way";
    const G4StepPoint& a = *steps[0].GetPostStepPoint();
    const G4StepPoint& b = *steps[1].GetPostStepPoint();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(a.GetPosition()[i], b.GetPosition()[i]) << what;
      EXPECT_EQ(a.GetMomentumDirection()[i], b.GetMomentumDirection()[i]) << what;
    }
    EXPECT_EQ(steps[0].GetStepLength(), steps[1].GetStepLength()) << what;
    EXPECT_EQ(steps[0].GetTotalEnergyDeposit(), steps[1].GetTotalEnergyDeposit()) << what;
    EXPECT_EQ(a.GetWeight(), b.GetWeight()) << what;
    // the action happened: a true length beyond the geometric one, and a new direction
    EXPECT_GT(steps[1].GetStepLength(), z) << what;
    EXPECT_NE(b.GetMomentumDirection().z(), dir0.z()) << what;
    EXPECT_EQ(b.GetWeight(), 0.75) << what;
  }
  G4Random::SetThreadEngine(nullptr);
  navigator->SetWorldVolume(previousWorld);
}

