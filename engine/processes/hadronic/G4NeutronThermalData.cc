// Thermal-neutron cross sections of the natural elements, bound atoms, from V. F. Sears, "Neutron
// scattering lengths and cross sections", Neutron News 3 (1992) 26. Per element Z = 1..98: total
// bound scattering cross section [barn] and absorption cross section at 2200 m/s (25.3 meV) [barn];
// a negative value marks an element the table does not give (Po, At, Rn, Fr, Ac, Bk, Cf).
#include "G4HadronicData.hh"

namespace {

struct ThermalRow {
  G4double boundScatter;  // [barn]
  G4double absorption;    // [barn] at 2200 m/s
};

const ThermalRow kThermal[] = {
    {82.02, 0.3326},  // 1 H
    {1.34, 0.00747},  // 2 He
    {1.37, 70.5},  // 3 Li
    {7.63, 0.0076},  // 4 Be
    {5.24, 767.0},  // 5 B
    {5.551, 0.0035},  // 6 C
    {11.51, 1.9},  // 7 N
    {4.232, 0.00019},  // 8 O
    {4.018, 0.0096},  // 9 F
    {2.628, 0.039},  // 10 Ne
    {3.28, 0.53},  // 11 Na
    {3.71, 0.063},  // 12 Mg
    {1.503, 0.231},  // 13 Al
    {2.167, 0.171},  // 14 Si
    {3.312, 0.172},  // 15 P
    {1.026, 0.53},  // 16 S
    {16.8, 33.5},  // 17 Cl
    {0.683, 0.675},  // 18 Ar
    {1.96, 2.1},  // 19 K
    {2.83, 0.43},  // 20 Ca
    {23.5, 27.5},  // 21 Sc
    {4.35, 6.09},  // 22 Ti
    {5.1, 5.08},  // 23 V
    {3.49, 3.05},  // 24 Cr
    {2.15, 13.3},  // 25 Mn
    {11.62, 2.56},  // 26 Fe
    {5.6, 37.18},  // 27 Co
    {18.5, 4.49},  // 28 Ni
    {8.03, 3.78},  // 29 Cu
    {4.131, 1.11},  // 30 Zn
    {6.83, 2.75},  // 31 Ga
    {8.6, 2.2},  // 32 Ge
    {5.5, 4.5},  // 33 As
    {8.3, 11.7},  // 34 Se
    {5.9, 6.9},  // 35 Br
    {7.68, 25.0},  // 36 Kr
    {6.8, 0.38},  // 37 Rb
    {6.25, 1.28},  // 38 Sr
    {7.7, 1.28},  // 39 Y
    {6.46, 0.185},  // 40 Zr
    {6.255, 1.15},  // 41 Nb
    {5.71, 2.48},  // 42 Mo
    {6.3, 20.0},  // 43 Tc
    {6.6, 2.56},  // 44 Ru
    {4.6, 144.8},  // 45 Rh
    {4.48, 6.9},  // 46 Pd
    {4.99, 63.3},  // 47 Ag
    {6.5, 2520.0},  // 48 Cd
    {2.62, 193.8},  // 49 In
    {4.892, 0.626},  // 50 Sn
    {3.9, 4.91},  // 51 Sb
    {4.32, 4.7},  // 52 Te
    {3.81, 6.15},  // 53 I
    {3.04, 23.9},  // 54 Xe
    {3.9, 29.0},  // 55 Cs
    {3.38, 1.1},  // 56 Ba
    {9.66, 8.97},  // 57 La
    {2.94, 0.63},  // 58 Ce
    {2.66, 11.5},  // 59 Pr
    {16.6, 50.5},  // 60 Nd
    {21.3, 168.4},  // 61 Pm
    {39.4, 5922.0},  // 62 Sm
    {9.2, 4530.0},  // 63 Eu
    {180.0, 49700.0},  // 64 Gd
    {6.84, 23.4},  // 65 Tb
    {90.3, 994.0},  // 66 Dy
    {8.42, 64.7},  // 67 Ho
    {8.7, 159.0},  // 68 Er
    {6.38, 100.0},  // 69 Tm
    {23.4, 34.8},  // 70 Yb
    {7.2, 74.0},  // 71 Lu
    {10.2, 104.1},  // 72 Hf
    {6.01, 20.6},  // 73 Ta
    {4.6, 18.3},  // 74 W
    {11.5, 89.7},  // 75 Re
    {14.7, 16.0},  // 76 Os
    {14.0, 425.0},  // 77 Ir
    {11.71, 10.3},  // 78 Pt
    {7.75, 98.65},  // 79 Au
    {26.8, 372.3},  // 80 Hg
    {9.89, 3.43},  // 81 Tl
    {11.118, 0.171},  // 82 Pb
    {9.156, 0.0338},  // 83 Bi
    {-1, -1},  // 84 Po
    {-1, -1},  // 85 At
    {-1, -1},  // 86 Rn
    {-1, -1},  // 87 Fr
    {13.0, 12.8},  // 88 Ra
    {-1, -1},  // 89 Ac
    {13.36, 7.37},  // 90 Th
    {10.5, 200.6},  // 91 Pa
    {8.908, 7.57},  // 92 U
    {14.5, 175.9},  // 93 Np
    {7.7, 1017.3},  // 94 Pu
    {9.0, 75.3},  // 95 Am
    {11.3, 16.2},  // 96 Cm
    {-1, -1},  // 97 Bk
    {-1, -1},  // 98 Cf
};

}  // namespace

namespace G4HadronicData {

G4bool ThermalNeutronBarn(G4int Z, G4double& boundScatter, G4double& absorption) {
  const G4int n = static_cast<G4int>(sizeof(kThermal) / sizeof(kThermal[0]));
  if (Z < 1 || Z > n || kThermal[Z - 1].boundScatter < 0.) return false;
  boundScatter = kThermal[Z - 1].boundScatter;
  absorption = kThermal[Z - 1].absorption;
  return true;
}

G4int ThermalNeutronMaxZ() {
  return static_cast<G4int>(sizeof(kThermal) / sizeof(kThermal[0]));
}

}  // namespace G4HadronicData
