#include "G4Polyhedron.hh"

#include "G4Exception.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace {

TEST(HepPolyhedronBox, HasEightCornersAndSixQuads) {
  G4PolyhedronBox box(1.0, 2.0, 3.0);
  ASSERT_EQ(box.GetNoVertices(), 8);
  ASSERT_EQ(box.GetNoFacets(), 6);
  for (int i = 1; i <= 8; ++i) {
    const HepGeom::Point3D<double> v = box.GetVertex(i);
    EXPECT_DOUBLE_EQ(std::abs(v.x()), 1.0);
    EXPECT_DOUBLE_EQ(std::abs(v.y()), 2.0);
    EXPECT_DOUBLE_EQ(std::abs(v.z()), 3.0);
  }
  std::set<std::tuple<double, double, double>> distinct;
  for (int i = 1; i <= 8; ++i) {
    const auto v = box.GetVertex(i);
    distinct.emplace(v.x(), v.y(), v.z());
  }
  EXPECT_EQ(distinct.size(), 8u);
}

// Each face's normal must point away from the centre and lie along one axis; the two facet forms
// must agree on which vertices a face uses.
TEST(HepPolyhedronBox, FacetsPointOutwardsAndBothFormsAgree) {
  G4PolyhedronBox box(1.0, 2.0, 3.0);
  std::set<std::tuple<int, int, int>> directions;
  for (int f = 1; f <= box.GetNoFacets(); ++f) {
    int n = 0;
    int nodes[4];
    box.GetFacet(f, n, nodes);
    ASSERT_EQ(n, 4);
    int m = 0;
    HepGeom::Point3D<double> points[4];
    HepGeom::Normal3D<double> normals[4];
    box.GetFacet(f, m, points, nullptr, normals);
    ASSERT_EQ(m, 4);
    double cx = 0, cy = 0, cz = 0;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(points[k], box.GetVertex(nodes[k]));
      cx += points[k].x() / 4;
      cy += points[k].y() / 4;
      cz += points[k].z() / 4;
    }
    const HepGeom::Normal3D<double> unit = box.GetUnitNormal(f);
    EXPECT_NEAR(unit.mag(), 1.0, 1e-12);
    EXPECT_GT(unit.dot(HepGeom::Normal3D<double>(cx, cy, cz)), 0.0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(normals[k], unit);
    directions.emplace(int(std::lround(unit.x())), int(std::lround(unit.y())),
                       int(std::lround(unit.z())));
  }
  EXPECT_EQ(directions.size(), 6u);
}

// Consistent winding: every edge is run once in each direction by its two faces, and the
// neighbour reported across an edge reports this face back.
TEST(HepPolyhedronBox, EdgesAreSharedWithOppositeOrientation) {
  G4PolyhedronBox box(5.0, 5.0, 5.0);
  std::set<std::pair<int, int>> directed;
  for (int f = 1; f <= box.GetNoFacets(); ++f) {
    int n = 0, nodes[4], flags[4], faces[4];
    box.GetFacet(f, n, nodes, flags, faces);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(flags[k], 1);
      EXPECT_TRUE(directed.emplace(nodes[k], nodes[(k + 1) % n]).second)
          << "edge run twice in the same direction";
      ASSERT_GT(faces[k], 0);
      int m = 0, other[4], otherFaces[4];
      box.GetFacet(faces[k], m, other, nullptr, otherFaces);
      bool back = false;
      for (int j = 0; j < m; ++j) back = back || otherFaces[j] == f;
      EXPECT_TRUE(back);
    }
  }
  EXPECT_EQ(directed.size(), 24u);
  for (const auto& e : directed) EXPECT_EQ(directed.count({e.second, e.first}), 1u);
}

TEST(HepPolyhedron, TriangleFacetsAndNumbersOutsideTheRangeAreRefused) {
  HepPolyhedron tetra;
  tetra.AllocateMemory(4, 4);
  tetra.SetVertex(1, {0, 0, 0});
  tetra.SetVertex(2, {1, 0, 0});
  tetra.SetVertex(3, {0, 1, 0});
  tetra.SetVertex(4, {0, 0, 1});
  tetra.SetFacet(1, 1, 3, 2);
  tetra.SetFacet(2, 1, 2, 4);
  tetra.SetFacet(3, 1, 4, 3);
  tetra.SetFacet(4, 2, 3, 4);
  int n = 0, nodes[4];
  tetra.GetFacet(4, n, nodes);
  EXPECT_EQ(n, 3);
  const HepGeom::Normal3D<double> normal = tetra.GetUnitNormal(4);
  EXPECT_GT(normal.x() + normal.y() + normal.z(), 0.0);
  EXPECT_NEAR(tetra.GetNormal(1).mag(), 1.0, 1e-12);  // twice the area of a half unit square

  EXPECT_THROW(tetra.GetVertex(0), G4FatalException);
  EXPECT_THROW(tetra.GetVertex(5), G4FatalException);
  EXPECT_THROW(tetra.GetFacet(5, n, nodes), G4FatalException);
  EXPECT_THROW(tetra.SetFacet(1, 1, 2, 9), G4FatalException);
}

}  // namespace
