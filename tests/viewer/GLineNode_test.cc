/*
 * Checks the scene node that turns a trajectory into a line of points with a bounding box. A test
 * makes a hand-written trajectory, gives it to the node with setTrajectory and calls buildLines,
 * which copies the points and recomputes the box. Until then the node has no points and a default
 * box from -1 to 1. The trajectory is passed by address, so it must live at least until buildLines
 * has run.
 */
#include "GLineNode.h"

#include "FakeTrajectory.hh"
#include "ViewerTestSupport.hh"

#include "G4SystemOfUnits.hh"

#include <gtest/gtest.h>

namespace {

using viewertest::FakeTrajectory;

using GLineNodeTest = viewertest::SceneNodeTest<GLineNode, 667>;

TEST_F(GLineNodeTest, FreshNodeHasNoPointsAndTheDefaultBox) {
  GLineNode* node = MakeNode();
  EXPECT_EQ(node->getID(), 667);
  EXPECT_EQ(node->getPointCount(), 0);
  EXPECT_EQ(node->getBoundingBox().MinEdge, irr::core::vector3df(-1, -1, -1));
  EXPECT_EQ(node->getBoundingBox().MaxEdge, irr::core::vector3df(1, 1, 1));
  // The node has one material, and an index beyond the count, here 3, still yields a usable one.
  const irr::video::SMaterial& m = node->getMaterial(3);
  EXPECT_TRUE(m.Wireframe);
  EXPECT_FALSE(m.Lighting);
  EXPECT_FLOAT_EQ(m.Thickness, 1.0f);
  EXPECT_EQ(node->getMaterialCount(), 1u);
}

TEST_F(GLineNodeTest, FivePointsAreCopiedInOrderAndBounded) {
  const FakeTrajectory track(1, "proton",
                             {{0, 0, 0}, {1, 2, -3}, {4, -5, 6}, {-7, 8, 9}, {10, 11, -12}});
  GLineNode* node = MakeNode();
  node->setTrajectory(&track);
  node->setColor(irr::video::SColor(255, 255, 0, 0));
  node->buildLines();
  ASSERT_EQ(node->getPointCount(), 5);
  EXPECT_EQ(node->getPoints()[3], irr::core::vector3df(-7, 8, 9));
  // The corner mixes points: x = -7 comes from the fourth, y = -5 from the third and z = -12 from
  // the fifth, so the box must be bounded axis by axis.
  EXPECT_EQ(node->getBoundingBox().MinEdge, irr::core::vector3df(-7, -5, -12));
  EXPECT_EQ(node->getBoundingBox().MaxEdge, irr::core::vector3df(10, 11, 9));
  EXPECT_EQ(node->getColor(), irr::video::SColor(255, 255, 0, 0));
}

TEST_F(GLineNodeTest, PointCountsAndBoxes) {
  struct Case {
    const char* name;
    std::vector<G4ThreeVector> points;
    irr::core::vector3df min, max;
  };
  // With no points there is nothing to bound, so the default box has to survive. A single point
  // must shrink the box to itself, without the default corners being merged in.
  const Case cases[] = {
      {"no point keeps the default box", {}, {-1, -1, -1}, {1, 1, 1}},
      {"one point is a box of no size", {{3, 4, 5}}, {3, 4, 5}, {3, 4, 5}},
      {"two points span the box", {{-2, 0, 5}, {4, 3, -1}}, {-2, 0, -1}, {4, 3, 5}},
      // Positions stay in mm: metres show as thousands of scene units.
      {"metres are not scaled", {{0, 0, 0}, {2 * m, 0, -3 * m}}, {0, 0, -3000}, {2000, 0, 0}},
  };
  for (const Case& c : cases) {
    const FakeTrajectory track(0, "gamma", c.points);
    // A new node per case, so the empty case sees the default box and not one left by an earlier
    // case.
    GLineNode* node = MakeNode();
    node->setTrajectory(&track);
    node->buildLines();
    EXPECT_EQ(node->getPointCount(), static_cast<int>(c.points.size())) << c.name;
    EXPECT_EQ(node->getBoundingBox().MinEdge, c.min) << c.name;
    EXPECT_EQ(node->getBoundingBox().MaxEdge, c.max) << c.name;
  }
}

// Goes from three points to two, so leftovers of the first build would show in the count.
TEST_F(GLineNodeTest, RebuildReplacesThePoints) {
  const FakeTrajectory longer(-1, "e-", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
  const FakeTrajectory shorter(-1, "e-", {{5, 5, 5}, {6, 6, 6}});
  GLineNode* node = MakeNode();
  node->setTrajectory(&longer);
  node->buildLines();
  node->setTrajectory(&shorter);
  node->buildLines();
  ASSERT_EQ(node->getPointCount(), 2);
  EXPECT_EQ(node->getPoints().size(), 2u);
  // The first track began at the origin; a minimum of 5 shows the old box was discarded, not
  // extended.
  EXPECT_EQ(node->getBoundingBox().MinEdge, irr::core::vector3df(5, 5, 5));
}

}  // namespace
