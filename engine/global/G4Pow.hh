// Z^(1/3) and ln Z of whole numbers (atomic and mass numbers), from tables filled once with the
// library functions themselves, so a lookup gives the same bits as the call it replaces. The
// cross-section tables ask for them at every grid point and every element.
#pragma once

#include <array>
#include <cmath>

#include "G4Types.hh"

class G4Pow {
 public:
  static const G4Pow* GetInstance()
  {
    static const G4Pow instance;
    return &instance;
  }

  // n^(1/3); std::cbrt outside the table
  G4double Z13(G4int n) const
  {
    return n >= 0 && n < kSize ? fZ13[std::size_t(n)] : std::cbrt(static_cast<G4double>(n));
  }
  // ln n for n >= 1; std::log outside the table
  G4double logZ(G4int n) const
  {
    return n >= 1 && n < kSize ? fLogZ[std::size_t(n)] : std::log(static_cast<G4double>(n));
  }

 private:
  static constexpr G4int kSize = 512;
  G4Pow()
  {
    for (G4int n = 0; n < kSize; ++n) {
      fZ13[std::size_t(n)] = std::cbrt(static_cast<G4double>(n));
      fLogZ[std::size_t(n)] = n > 0 ? std::log(static_cast<G4double>(n)) : 0.;
    }
  }
  std::array<G4double, kSize> fZ13{}, fLogZ{};
};
