/*
 * Checks the scene node that turns a Geant4 polyhedron into a triangle mesh for Irrlicht.
 * setPolyhedron only notes the source; buildMesh then reads its vertices and facets and fills the
 * vertex list, the 16-bit index list and the bounding box, replacing what was there. A new node
 * shows a placeholder cube until that happens. Geant4 numbers vertices and facets from 1 and the
 * mesh from 0, so the expected indices are shifted by one.
 */
#include "GNode.h"

#include "G4Polyhedron.hh"
#include "ViewerTestSupport.hh"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

using GNodeTest = viewertest::SceneNodeTest<GNode, 665>;

// Takes half-lengths: the box is expected to be centred on the origin.
void ExpectBox(const irr::core::aabbox3df& box, float x, float y, float z) {
  EXPECT_FLOAT_EQ(box.MinEdge.X, -x);
  EXPECT_FLOAT_EQ(box.MinEdge.Y, -y);
  EXPECT_FLOAT_EQ(box.MinEdge.Z, -z);
  EXPECT_FLOAT_EQ(box.MaxEdge.X, x);
  EXPECT_FLOAT_EQ(box.MaxEdge.Y, y);
  EXPECT_FLOAT_EQ(box.MaxEdge.Z, z);
}

TEST_F(GNodeTest, FreshNodeShowsThePlaceholderCube) {
  GNode* node = MakeNode();
  EXPECT_EQ(node->getID(), 665);
  EXPECT_EQ(node->getParent(), scene->getRootSceneNode());
  EXPECT_EQ(node->getVertexCount(), 8);
  EXPECT_EQ(node->getTriangleCount(), 12);
  ExpectBox(node->getBoundingBox(), 6, 6, 6);
  EXPECT_EQ(node->getMaterialCount(), 1u);
  EXPECT_TRUE(node->getMaterial(0).Wireframe);
  EXPECT_TRUE(node->getMaterial(0).Lighting);
  // Compares addresses: different indices lead to the same material object, so a change through
  // one is seen through the other.
  EXPECT_EQ(&node->getMaterial(0), &node->getMaterial(7));
}

TEST_F(GNodeTest, BoxPolyhedronGivesTwelveTrianglesOfGreenVertices) {
  G4PolyhedronBox box(5, 20, 30);
  GNode* node = MakeNode();
  node->setPolyhedron(&box);
  node->buildMesh();
  ASSERT_EQ(node->getVertexCount(), 8);
  EXPECT_EQ(node->getTriangleCount(), 12);
  // 6 facets * 2 triangles * 3 corners = 36 indices.
  EXPECT_EQ(node->getIndices().size(), 36u);
  ExpectBox(node->getBoundingBox(), 5, 20, 30);
  for (int i = 0; i < 8; ++i) {
    const irr::video::S3DVertex& v = node->getVertices()[static_cast<size_t>(i)];
    // Mesh vertex i is polyhedron vertex i + 1, in unchanged order.
    const HepGeom::Point3D<double> p = box.GetVertex(i + 1);
    EXPECT_EQ(v.Color, irr::video::SColor(255, 0, 255, 0));
    EXPECT_FLOAT_EQ(v.Pos.X, static_cast<float>(p.x()));
    EXPECT_FLOAT_EQ(v.Pos.Y, static_cast<float>(p.y()));
    EXPECT_FLOAT_EQ(v.Pos.Z, static_cast<float>(p.z()));
    EXPECT_FLOAT_EQ(v.Normal.getLength(), 1.0f);
  }
  // Texture coordinates hold the 0-based number of the last facet using the vertex; each
  // quadrilateral (a, b, c, d) becomes (a, b, c) and (a, c, d).
  for (int f = 1; f <= 6; ++f) {
    int n = 0, nodes[4];
    box.GetFacet(f, n, nodes);
    const std::vector<irr::u16>& idx = node->getIndices();
    // A facet takes six indices, so facet f starts at 6 * (f - 1); facet 3, for example, starts at
    // 12.
    const size_t w = static_cast<size_t>(6 * (f - 1));
    EXPECT_EQ(idx[w + 0], nodes[0] - 1);
    EXPECT_EQ(idx[w + 1], nodes[1] - 1);
    EXPECT_EQ(idx[w + 2], nodes[2] - 1);
    EXPECT_EQ(idx[w + 3], nodes[0] - 1);
    EXPECT_EQ(idx[w + 4], nodes[2] - 1);
    EXPECT_EQ(idx[w + 5], nodes[3] - 1);
  }
  // A box corner belongs to three facets but is stored once, so later facets overwrite earlier
  // ones. The loop repeats that in facet order to find the number that remains.
  int lastFacet[8] = {};
  for (int f = 1; f <= 6; ++f) {
    int n = 0, nodes[4];
    box.GetFacet(f, n, nodes);
    for (int k = 0; k < n; ++k) lastFacet[nodes[k] - 1] = f - 1;
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(node->getVertices()[static_cast<size_t>(i)].TCoords.X, lastFacet[i]);
    EXPECT_FLOAT_EQ(node->getVertices()[static_cast<size_t>(i)].TCoords.Y, lastFacet[i]);
  }

  // The whole mesh goes to the driver in one call per frame.
  device->getVideoDriver()->beginScene();
  scene->drawAll();
  device->getVideoDriver()->endScene();
  // The mesh has 12 triangles; a lower bound leaves room for other primitives the driver may
  // count.
  EXPECT_GE(device->getVideoDriver()->getPrimitiveCountDrawn(), 12u);
}

// Index space is reserved at six entries per facet, as for quadrilaterals, while a triangle fills
// three.
TEST_F(GNodeTest, ThreeNodeFacetsLeaveSpareIndexEntries) {
  HepPolyhedron tetra;
  tetra.AllocateMemory(4, 4);
  tetra.SetVertex(1, {0, 0, 0});
  tetra.SetVertex(2, {10, 0, 0});
  tetra.SetVertex(3, {0, 20, 0});
  tetra.SetVertex(4, {0, 0, 30});
  // Three nodes make a triangular facet; facet (1, 3, 2) should appear as indices 0, 2, 1.
  tetra.SetFacet(1, 1, 3, 2);
  tetra.SetFacet(2, 1, 2, 4);
  tetra.SetFacet(3, 1, 4, 3);
  tetra.SetFacet(4, 2, 3, 4);
  GNode* node = MakeNode();
  node->setPolyhedron(&tetra);
  node->buildMesh();
  EXPECT_EQ(node->getVertexCount(), 4);
  EXPECT_EQ(node->getTriangleCount(), 4);
  // 4 facets * 6 entries = 24, of which 4 * 3 = 12 are used.
  ASSERT_EQ(node->getIndices().size(), 24u);
  // The used entries are packed at the front, not spaced six apart, so the triangle count of 4
  // covers exactly them.
  const std::vector<irr::u16> packed(node->getIndices().begin(), node->getIndices().begin() + 12);
  EXPECT_EQ(packed, (std::vector<irr::u16>{0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}));
  // The spare tail must be zero, so it holds no index outside the vertex list.
  for (size_t i = 12; i < 24; ++i) EXPECT_EQ(node->getIndices()[i], 0) << i;
  const irr::core::aabbox3df& b = node->getBoundingBox();
  EXPECT_EQ(b.MinEdge, irr::core::vector3df(0, 0, 0));
  EXPECT_EQ(b.MaxEdge, irr::core::vector3df(10, 20, 30));
}

TEST_F(GNodeTest, RebuildingGivesTheSameMeshAndOneEmptyLogLineEach) {
  G4PolyhedronBox box(1, 2, 3);
  GNode* node = MakeNode();
  node->setPolyhedron(&box);
  std::ostringstream log;
  // Redirects cout into the local stream. The old buffer has to be put back before that stream is
  // destroyed, or cout would write to a dead buffer.
  std::streambuf* old = std::cout.rdbuf(log.rdbuf());
  node->buildMesh();
  const std::vector<irr::u16> first = node->getIndices();
  node->buildMesh();
  std::cout.rdbuf(old);
  // One newline per build, two builds.
  EXPECT_EQ(log.str(), "\n\n");
  EXPECT_EQ(node->getIndices(), first);
  EXPECT_EQ(node->getVertexCount(), 8);
  ExpectBox(node->getBoundingBox(), 1, 2, 3);
}

// Setting the polyhedron stores the pointer alone: the box is still the placeholder's 6, not 1, 2,
// 3.
TEST_F(GNodeTest, SetPolyhedronWaitsForBuildMesh) {
  G4PolyhedronBox box(1, 2, 3);
  GNode* node = MakeNode();
  node->setPolyhedron(&box);
  EXPECT_EQ(node->getPolyhedron(), &box);
  ExpectBox(node->getBoundingBox(), 6, 6, 6);
}

}  // namespace
