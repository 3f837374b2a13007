// Polyhedral representation of a solid for drawing: a list of vertices and a list of facets of
// three or four nodes. Vertices and facets are numbered from 1, as the toolkit's users expect.
// Every facet is wound counter-clockwise seen from outside, so its normal points outwards.
#pragma once

#include <CLHEP/Geometry/Normal3D.h>
#include <CLHEP/Geometry/Point3D.h>

#include <array>
#include <vector>

class HepPolyhedron {
 public:
  HepPolyhedron() = default;
  virtual ~HepPolyhedron() = default;
  HepPolyhedron(const HepPolyhedron&) = default;
  HepPolyhedron& operator=(const HepPolyhedron&) = default;

  int GetNoVertices() const { return static_cast<int>(fVertices.size()); }
  int GetNoFacets() const { return static_cast<int>(fFacets.size()); }

  // Vertex by its 1-based number.
  HepGeom::Point3D<double> GetVertex(int index) const;

  // Facet iFace (1-based): n nodes and their 1-based vertex numbers. edgeFlags[k] is 1 for the
  // visible edge from node k to node k+1 (every edge here is visible); iFaces[k] is the facet on
  // the other side of that edge, 0 when none. Arrays must hold 4 entries.
  void GetFacet(int iFace, int& n, int* iNodes, int* edgeFlags = nullptr,
                int* iFaces = nullptr) const;

  // Facet iFace (1-based): n node positions; normals[k] is the facet's outward unit normal for
  // every node (flat shading: a box corner belongs to three faces with different normals).
  void GetFacet(int iFace, int& n, HepGeom::Point3D<double>* nodes, int* edgeFlags = nullptr,
                HepGeom::Normal3D<double>* normals = nullptr) const;

  // Outward normal of facet iFace, length twice the facet's area (Newell's method), and its unit.
  HepGeom::Normal3D<double> GetNormal(int iFace) const;
  HepGeom::Normal3D<double> GetUnitNormal(int iFace) const;

  // Building blocks for subclasses and for callers that assemble their own shape.
  void AllocateMemory(int nVertices, int nFacets);
  void SetVertex(int index, const HepGeom::Point3D<double>& v);
  // Nodes in counter-clockwise order seen from outside; i4 = 0 makes a triangle.
  void SetFacet(int index, int i1, int i2, int i3, int i4 = 0);

 private:
  struct Facet {
    std::array<int, 4> node{{0, 0, 0, 0}};  // 1-based vertex numbers; node[3] = 0 for a triangle
    int Count() const { return node[3] == 0 ? 3 : 4; }
  };
  const Facet& FacetAt(int iFace) const;
  int NeighbourAcross(int iFace, int a, int b) const;

  std::vector<HepGeom::Point3D<double>> fVertices;  // [mm] vertex positions
  std::vector<Facet> fFacets;
};

// A rectangular box centred on the origin with half-lengths dx, dy, dz.
class HepPolyhedronBox : public HepPolyhedron {
 public:
  HepPolyhedronBox(double dx, double dy, double dz);
};
