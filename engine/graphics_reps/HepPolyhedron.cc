#include "HepPolyhedron.hh"

#include "G4Exception.hh"

#include <string>

namespace {
void RangeError(const char* what, int index, int count) {
  G4Exception("HepPolyhedron", "Poly001", FatalException,
              (std::string(what) + " " + std::to_string(index) + " outside 1.." +
               std::to_string(count))
                  .c_str());
}
}  // namespace

HepGeom::Point3D<double> HepPolyhedron::GetVertex(int index) const {
  if (index < 1 || index > GetNoVertices()) RangeError("vertex", index, GetNoVertices());
  return fVertices[index - 1];
}

const HepPolyhedron::Facet& HepPolyhedron::FacetAt(int iFace) const {
  if (iFace < 1 || iFace > GetNoFacets()) RangeError("facet", iFace, GetNoFacets());
  return fFacets[iFace - 1];
}

// The facet other than iFace that runs along the edge a-b (in either direction), 0 if none.
int HepPolyhedron::NeighbourAcross(int iFace, int a, int b) const {
  for (int f = 1; f <= GetNoFacets(); ++f) {
    if (f == iFace) continue;
    const Facet& other = fFacets[f - 1];
    const int n = other.Count();
    for (int k = 0; k < n; ++k) {
      const int p = other.node[k];
      const int q = other.node[(k + 1) % n];
      if ((p == b && q == a) || (p == a && q == b)) return f;
    }
  }
  return 0;
}

void HepPolyhedron::GetFacet(int iFace, int& n, int* iNodes, int* edgeFlags, int* iFaces) const {
  const Facet& facet = FacetAt(iFace);
  n = facet.Count();
  for (int k = 0; k < n; ++k) {
    iNodes[k] = facet.node[k];
    if (edgeFlags) edgeFlags[k] = 1;
    if (iFaces) iFaces[k] = NeighbourAcross(iFace, facet.node[k], facet.node[(k + 1) % n]);
  }
}

void HepPolyhedron::GetFacet(int iFace, int& n, HepGeom::Point3D<double>* nodes, int* edgeFlags,
                             HepGeom::Normal3D<double>* normals) const {
  const Facet& facet = FacetAt(iFace);
  n = facet.Count();
  const HepGeom::Normal3D<double> unit = normals ? GetUnitNormal(iFace) : HepGeom::Normal3D<double>();
  for (int k = 0; k < n; ++k) {
    nodes[k] = fVertices[facet.node[k] - 1];
    if (edgeFlags) edgeFlags[k] = 1;
    if (normals) normals[k] = unit;
  }
}

HepGeom::Normal3D<double> HepPolyhedron::GetNormal(int iFace) const {
  // Newell's method: exact for planar polygons and well behaved for slightly warped quads.
  const Facet& facet = FacetAt(iFace);
  const int n = facet.Count();
  double nx = 0, ny = 0, nz = 0;
  for (int k = 0; k < n; ++k) {
    const HepGeom::Point3D<double>& p = fVertices[facet.node[k] - 1];
    const HepGeom::Point3D<double>& q = fVertices[facet.node[(k + 1) % n] - 1];
    nx += (p.y() - q.y()) * (p.z() + q.z());
    ny += (p.z() - q.z()) * (p.x() + q.x());
    nz += (p.x() - q.x()) * (p.y() + q.y());
  }
  return HepGeom::Normal3D<double>(nx, ny, nz);
}

HepGeom::Normal3D<double> HepPolyhedron::GetUnitNormal(int iFace) const {
  HepGeom::Normal3D<double> v = GetNormal(iFace);
  const double mag = v.mag();
  if (mag > 0) v /= mag;
  return v;
}

void HepPolyhedron::AllocateMemory(int nVertices, int nFacets) {
  fVertices.assign(nVertices > 0 ? nVertices : 0, HepGeom::Point3D<double>());
  fFacets.assign(nFacets > 0 ? nFacets : 0, Facet());
}

void HepPolyhedron::SetVertex(int index, const HepGeom::Point3D<double>& v) {
  if (index < 1 || index > GetNoVertices()) RangeError("vertex", index, GetNoVertices());
  fVertices[index - 1] = v;
}

void HepPolyhedron::SetFacet(int index, int i1, int i2, int i3, int i4) {
  if (index < 1 || index > GetNoFacets()) RangeError("facet", index, GetNoFacets());
  const int nv = GetNoVertices();
  for (int node : {i1, i2, i3}) {
    if (node < 1 || node > nv) RangeError("facet node", node, nv);
  }
  if (i4 != 0 && (i4 < 1 || i4 > nv)) RangeError("facet node", i4, nv);
  fFacets[index - 1].node = {{i1, i2, i3, i4}};
}

HepPolyhedronBox::HepPolyhedronBox(double dx, double dy, double dz) {
  AllocateMemory(8, 6);
  SetVertex(1, HepGeom::Point3D<double>(-dx, -dy, -dz));
  SetVertex(2, HepGeom::Point3D<double>(dx, -dy, -dz));
  SetVertex(3, HepGeom::Point3D<double>(dx, dy, -dz));
  SetVertex(4, HepGeom::Point3D<double>(-dx, dy, -dz));
  SetVertex(5, HepGeom::Point3D<double>(-dx, -dy, dz));
  SetVertex(6, HepGeom::Point3D<double>(dx, -dy, dz));
  SetVertex(7, HepGeom::Point3D<double>(dx, dy, dz));
  SetVertex(8, HepGeom::Point3D<double>(-dx, dy, dz));
  SetFacet(1, 1, 4, 3, 2);  // -z
  SetFacet(2, 5, 6, 7, 8);  // +z
  SetFacet(3, 1, 2, 6, 5);  // -y
  SetFacet(4, 4, 8, 7, 3);  // +y
  SetFacet(5, 1, 5, 8, 4);  // -x
  SetFacet(6, 2, 3, 7, 6);  // +x
}
