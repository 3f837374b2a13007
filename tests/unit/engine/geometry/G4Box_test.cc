#include "G4Box.hh"

#include <gtest/gtest.h>

#include "G4Exception.hh"
#include "G4LogicalVolume.hh"
#include "G4Navigator.hh"
#include "G4NistManager.hh"
#include "G4PVPlacement.hh"

TEST(G4Box, InsideDistancesAndNormals) {
  G4Box box("b", 10., 20., 30.);
  struct InsideCase {
    G4ThreeVector p;
    EInside expected;
  };
  for (const auto& c : {InsideCase{{0, 0, 0}, kInside}, InsideCase{{10, 0, 0}, kSurface},
                        InsideCase{{10 + 1e-6, 0, 0}, kOutside},
                        InsideCase{{-10, -20, 30}, kSurface}, InsideCase{{0, 25, 0}, kOutside}}) {
    EXPECT_EQ(box.Inside(c.p), c.expected) << c.p;
  }
  EXPECT_DOUBLE_EQ(box.DistanceToIn({-15, 0, 0}, {1, 0, 0}), 5.0);
  EXPECT_EQ(box.DistanceToIn({-15, 0, 0}, {-1, 0, 0}), kInfinity);
  EXPECT_EQ(box.DistanceToIn({-15, 25, 0}, {1, 0, 0}), kInfinity);
  EXPECT_DOUBLE_EQ(box.DistanceToIn({-10, 0, 0}, {1, 0, 0}), 0.0);  // on the face, moving in
  EXPECT_EQ(box.DistanceToIn({10, 0, 0}, {1, 0, 0}), kInfinity);     // on the face, moving out
  EXPECT_DOUBLE_EQ(box.DistanceToIn({-13, -24, 0}, {0.6, 0.8, 0}), 5.0);
  G4ThreeVector n;
  G4bool valid = false;
  EXPECT_DOUBLE_EQ(box.DistanceToOut({0, 0, 0}, {0, 0, -1}, true, &valid, &n), 30.0);
  EXPECT_TRUE(valid);
  EXPECT_EQ(n, G4ThreeVector(0, 0, -1));
  EXPECT_DOUBLE_EQ(box.DistanceToOut({2, 0, 0}), 8.0);
  EXPECT_DOUBLE_EQ(box.DistanceToIn({13, 0, 0}), 3.0);
  EXPECT_EQ(box.SurfaceNormal({10, 1, 1}), G4ThreeVector(1, 0, 0));
  EXPECT_DOUBLE_EQ(box.GetCubicVolume(), 48000.0);
}

TEST(G4Box, RefusesDegenerateHalfLengths) {
  for (double bad : {0.0, -1.0, 1e-12}) {
    try {
      G4Box box("flat", 1.0, bad, 1.0);
      FAIL() << "accepted half-length " << bad;
    } catch (const G4FatalException& e) {
      EXPECT_NE(std::string(e.what()).find("flat"), std::string::npos);
    }
  }
}

TEST(G4Navigator, LocatesAndStepsThroughNestedBoxes) {
  auto* nist = G4NistManager::Instance();
  auto* vacuum = nist->FindOrBuildMaterial("G4_Galactic");
  auto* lead = nist->FindOrBuildMaterial("G4_Pb");
  auto* worldLV = new G4LogicalVolume(new G4Box("NavWorld", 100, 100, 100), vacuum, "NavWorld");
  auto* world = new G4PVPlacement(nullptr, {}, worldLV, "NavWorld", nullptr, false, 0);
  // A target sharing the world's +x face, and an inner box inside it.
  auto* targetLV = new G4LogicalVolume(new G4Box("NavTarget", 50, 100, 100), lead, "NavTarget");
  auto* target = new G4PVPlacement(nullptr, {50, 0, 0}, targetLV, "NavTarget", worldLV, false, 0);
  auto* innerLV = new G4LogicalVolume(new G4Box("NavInner", 10, 10, 10), vacuum, "NavInner");
  auto* inner = new G4PVPlacement(nullptr, {-20, 0, 0}, innerLV, "NavInner", targetLV, false, 0);

  G4Navigator nav;
  nav.SetWorldVolume(world);
  EXPECT_EQ(nav.LocateGlobalPointAndSetup({-1, 0, 0}), world);
  EXPECT_EQ(nav.LocateGlobalPointAndSetup({1, 0, 0}), target);
  EXPECT_EQ(nav.LocateGlobalPointAndSetup({30, 5, 5}), inner);
  EXPECT_EQ(nav.LocateGlobalPointAndSetup({0, 200, 0}), nullptr);
  const G4ThreeVector x(1, 0, 0);
  EXPECT_EQ(nav.LocateGlobalPointAndSetup({0, 0, 0}, &x), target);  // on the face, entering

  // Locating from where the last locate ended (a secondary where its parent was) gives what the
  // search from the world gives: inside the same innermost box, just outside it, on its face.
  struct Relocate {
    G4ThreeVector from, to;
    G4VPhysicalVolume* expected;
  };
  const Relocate relocations[] = {{{30, 5, 5}, {31, -5, 9}, inner},
                                  {{30, 5, 5}, {41, 0, 0}, target},
                                  {{30, 5, 5}, {-1, 0, 0}, world},
                                  {{30, 5, 5}, {40, 0, 0}, inner},  // its face, no direction
                                  {{60, 0, 0}, {30, 0, 0}, inner},   // from a box with daughters
                                  {{-1, 0, 0}, {1, 0, 0}, target}};
  for (const Relocate& r : relocations) {
    nav.LocateGlobalPointAndSetup(r.from);
    EXPECT_EQ(nav.LocateGlobalPointAndSetup(r.to), r.expected) << r.from << " -> " << r.to;
  }

  // Walk along +x from -50: world -> target -> inner -> target -> out of the world.
  G4ThreeVector p(-50, 0, 0);
  ASSERT_EQ(nav.LocateGlobalPointAndSetup(p, &x), world);
  const double expectedSteps[] = {50, 20, 20, 60};
  G4VPhysicalVolume* expectedNext[] = {target, inner, target, nullptr};
  for (int i = 0; i < 4; ++i) {
    double safety = -1;
    const double step = nav.ComputeStep(p, x, kInfinity, safety);
    EXPECT_NEAR(step, expectedSteps[i], 1e-9) << i;
    EXPECT_GE(safety, 0.0);
    p += step * x;
    EXPECT_EQ(nav.LocateAfterBoundary(p, x), expectedNext[i]) << i;
  }
}
