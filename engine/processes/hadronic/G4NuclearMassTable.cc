#include "G4NuclearMassTable.hh"

#include <cmath>

#include "G4Pow.hh"

G4bool G4NuclearMassTable::IsLightParticle(G4int Z, G4int A) {
  return (A == 1 && (Z == 0 || Z == 1)) || (A == 2 && Z == 1) || (A == 3 && (Z == 1 || Z == 2)) ||
         (A == 4 && Z == 2);
}

namespace {
// The cascade and evaporation ask for the same few hundred nuclei over and over: a small
// direct-mapped cache of the formula's results (the cube root and square root dominate it).
struct BindingSlot {
  G4int key = -1;
  G4double binding = 0.;  // [MeV]
};
constexpr G4int kSlots = 4096;
thread_local BindingSlot gBindingCache[kSlots];

G4double ComputeBinding(G4int Z, G4int A) {
  const G4double a = A;
  const G4double a13 = G4NuclearMassTable::CubeRoot(A);
  const G4double asym = A - 2 * Z;
  G4double b = 15.75 * a - 17.8 * a13 * a13 - 0.711 * Z * (Z - 1) / a13 - 23.7 * asym * asym / a;
  const G4int n = A - Z;
  if (Z % 2 == 0 && n % 2 == 0) b += 11.18 / std::sqrt(a);
  if (Z % 2 == 1 && n % 2 == 1) b -= 11.18 / std::sqrt(a);
  return b;
}
}  // namespace

G4double G4NuclearMassTable::CubeRoot(G4int A) { return G4Pow::GetInstance()->Z13(A); }

G4double G4NuclearMassTable::WeizsaeckerBinding(G4int Z, G4int A) {
  if (Z < 0 || A < 1 || Z >= 256 || A >= 1024) return ComputeBinding(Z, A);
  const G4int key = (Z << 10) | A;
  BindingSlot& slot = gBindingCache[(Z * 31 + A) & (kSlots - 1)];
  if (slot.key != key) {
    slot.binding = ComputeBinding(Z, A);
    slot.key = key;
  }
  return slot.binding;
}

G4double G4NuclearMassTable::Mass(G4int Z, G4int A) const {
  if (A == 1) return Z == 1 ? proton : neutron;
  if (A == 2 && Z == 1) return deuteron;
  if (A == 3 && Z == 1) return triton;
  if (A == 3 && Z == 2) return helion;
  if (A == 4 && Z == 2) return alpha;
  const G4double free = Z * proton + (A - Z) * neutron;
  if (A <= 4) return free;
  return free - WeizsaeckerBinding(Z, A);
}
