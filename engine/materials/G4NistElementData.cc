// Facts of the elements Z = 1..98 as the NIST elemental materials use them: mean molar mass
// (abundance-weighted isotope masses), density of the elemental material and its mean excitation
// energy I. Sources: NIST atomic weights and isotopic compositions; NIST/ICRU Report 37 material
// densities and I values. Gases are at 293.15 K and 1 atm.
#include "G4NistElementData.hh"

#include "G4SystemOfUnits.hh"

namespace orvel::nist {
namespace {
// Z, symbol, name, molar mass [g/mol], density [g/cm3], I [eV], state
const ElementRecord kElements[kNumberOfElements] = {
    {1, "H", "Hydrogen", 1.00794, 8.3748e-05, 19.2, kStateGas},
    {2, "He", "Helium", 4.00264, 0.000166322, 41.8, kStateGas},
    {3, "Li", "Lithium", 6.94003, 0.534, 40, kStateSolid},
    {4, "Be", "Beryllium", 9.01218, 1.848, 63.7, kStateSolid},
    {5, "B", "Boron", 10.811, 2.37, 76, kStateSolid},
    {6, "C", "Carbon", 12.0107, 2, 81, kStateSolid},
    {7, "N", "Nitrogen", 14.0068, 0.0011652, 82, kStateGas},
    {8, "O", "Oxygen", 15.9994, 0.00133151, 95, kStateGas},
    {9, "F", "Fluorine", 18.9984, 0.00158029, 115, kStateGas},
    {10, "Ne", "Neon", 20.18, 0.000838505, 137, kStateGas},
    {11, "Na", "Sodium", 22.9898, 0.971, 149, kStateSolid},
    {12, "Mg", "Magnesium", 24.305, 1.74, 156, kStateSolid},
    {13, "Al", "Aluminium", 26.9815, 2.699, 166, kStateSolid},
    {14, "Si", "Silicon", 28.0854, 2.33, 173, kStateSolid},
    {15, "P", "Phosphorus", 30.9738, 2.2, 173, kStateSolid},
    {16, "S", "Sulfur", 32.0661, 2, 180, kStateSolid},
    {17, "Cl", "Chlorine", 35.4526, 0.00299473, 174, kStateGas},
    {18, "Ar", "Argon", 39.9477, 0.00166201, 188, kStateGas},
    {19, "K", "Potassium", 39.0983, 0.862, 190, kStateSolid},
    {20, "Ca", "Calcium", 40.078, 1.55, 191, kStateSolid},
    {21, "Sc", "Scandium", 44.9559, 2.989, 216, kStateSolid},
    {22, "Ti", "Titanium", 47.8667, 4.54, 233, kStateSolid},
    {23, "V", "Vanadium", 50.9415, 6.11, 245, kStateSolid},
    {24, "Cr", "Chromium", 51.9961, 7.18, 257, kStateSolid},
    {25, "Mn", "Manganese", 54.938, 7.44, 272, kStateSolid},
    {26, "Fe", "Iron", 55.8451, 7.874, 286, kStateSolid},
    {27, "Co", "Cobalt", 58.9332, 8.9, 297, kStateSolid},
    {28, "Ni", "Nickel", 58.6933, 8.902, 311, kStateSolid},
    {29, "Cu", "Copper", 63.5456, 8.96, 322, kStateSolid},
    {30, "Zn", "Zinc", 65.3955, 7.133, 330, kStateSolid},
    {31, "Ga", "Gallium", 69.7231, 5.904, 334, kStateSolid},
    {32, "Ge", "Germanium", 72.6128, 5.323, 350, kStateSolid},
    {33, "As", "Arsenic", 74.9216, 5.73, 347, kStateSolid},
    {34, "Se", "Selenium", 78.9594, 4.5, 348, kStateSolid},
    {35, "Br", "Bromine", 79.9035, 0.0070721, 343, kStateGas},
    {36, "Kr", "Krypton", 83.7993, 0.00347832, 352, kStateGas},
    {37, "Rb", "Rubidium", 85.4677, 1.532, 363, kStateSolid},
    {38, "Sr", "Strontium", 87.6166, 2.54, 366, kStateSolid},
    {39, "Y", "Yttrium", 88.9058, 4.469, 379, kStateSolid},
    {40, "Zr", "Zirconium", 91.2236, 6.506, 393, kStateSolid},
    {41, "Nb", "Niobium", 92.9064, 8.57, 417, kStateSolid},
    {42, "Mo", "Molybdenum", 95.9313, 10.22, 424, kStateSolid},
    {43, "Tc", "Technetium", 97.9072, 11.5, 428, kStateSolid},
    {44, "Ru", "Ruthenium", 101.065, 12.41, 441, kStateSolid},
    {45, "Rh", "Rhodium", 102.906, 12.41, 449, kStateSolid},
    {46, "Pd", "Palladium", 106.415, 12.02, 470, kStateSolid},
    {47, "Ag", "Silver", 107.868, 10.5, 470, kStateSolid},
    {48, "Cd", "Cadmium", 112.411, 8.65, 469, kStateSolid},
    {49, "In", "Indium", 114.818, 7.31, 488, kStateSolid},
    {50, "Sn", "Tin", 118.71, 7.31, 488, kStateSolid},
    {51, "Sb", "Antimony", 121.76, 6.691, 487, kStateSolid},
    {52, "Te", "Tellurium", 127.603, 6.24, 485, kStateSolid},
    {53, "I", "Iodine", 126.904, 4.93, 491, kStateSolid},
    {54, "Xe", "Xenon", 131.292, 0.00548536, 482, kStateGas},
    {55, "Cs", "Caesium", 132.905, 1.873, 488, kStateSolid},
    {56, "Ba", "Barium", 137.327, 3.5, 491, kStateSolid},
    {57, "La", "Lanthanum", 138.905, 6.154, 501, kStateSolid},
    {58, "Ce", "Cerium", 140.115, 6.657, 523, kStateSolid},
    {59, "Pr", "Praseodymium", 140.908, 6.71, 535, kStateSolid},
    {60, "Nd", "Neodymium", 144.236, 6.9, 546, kStateSolid},
    {61, "Pm", "Promethium", 144.913, 7.22, 560, kStateSolid},
    {62, "Sm", "Samarium", 150.366, 7.46, 574, kStateSolid},
    {63, "Eu", "Europium", 151.964, 5.243, 580, kStateSolid},
    {64, "Gd", "Gadolinium", 157.252, 7.9004, 591, kStateSolid},
    {65, "Tb", "Terbium", 158.925, 8.229, 614, kStateSolid},
    {66, "Dy", "Dysprosium", 162.497, 8.55, 628, kStateSolid},
    {67, "Ho", "Holmium", 164.93, 8.795, 650, kStateSolid},
    {68, "Er", "Erbium", 167.256, 9.066, 658, kStateSolid},
    {69, "Tm", "Thulium", 168.934, 9.321, 674, kStateSolid},
    {70, "Yb", "Ytterbium", 173.038, 6.73, 684, kStateSolid},
    {71, "Lu", "Lutetium", 174.967, 9.84, 694, kStateSolid},
    {72, "Hf", "Hafnium", 178.485, 13.31, 705, kStateSolid},
    {73, "Ta", "Tantalum", 180.948, 16.654, 718, kStateSolid},
    {74, "W", "Tungsten", 183.842, 19.3, 727, kStateSolid},
    {75, "Re", "Rhenium", 186.207, 21.02, 736, kStateSolid},
    {76, "Os", "Osmium", 190.225, 22.57, 746, kStateSolid},
    {77, "Ir", "Iridium", 192.216, 22.42, 757, kStateSolid},
    {78, "Pt", "Platinum", 195.078, 21.45, 790, kStateSolid},
    {79, "Au", "Gold", 196.967, 19.32, 790, kStateSolid},
    {80, "Hg", "Mercury", 200.599, 13.546, 800, kStateSolid},
    {81, "Tl", "Thallium", 204.383, 11.72, 810, kStateSolid},
    {82, "Pb", "Lead", 207.217, 11.35, 823, kStateSolid},
    {83, "Bi", "Bismuth", 208.98, 9.747, 823, kStateSolid},
    {84, "Po", "Polonium", 208.982, 9.32, 830, kStateSolid},
    {85, "At", "Astatine", 209.987, 9.32, 825, kStateSolid},
    {86, "Rn", "Radon", 222.018, 0.00900662, 794, kStateGas},
    {87, "Fr", "Francium", 223.02, 1, 827, kStateSolid},
    {88, "Ra", "Radium", 226.025, 5, 826, kStateSolid},
    {89, "Ac", "Actinium", 227.028, 10.07, 841, kStateSolid},
    {90, "Th", "Thorium", 232.038, 11.72, 847, kStateSolid},
    {91, "Pa", "Protactinium", 231.036, 15.37, 878, kStateSolid},
    {92, "U", "Uranium", 238.029, 18.95, 890, kStateSolid},
    {93, "Np", "Neptunium", 237.048, 20.25, 902, kStateSolid},
    {94, "Pu", "Plutonium", 244.064, 19.84, 921, kStateSolid},
    {95, "Am", "Americium", 243.061, 13.67, 934, kStateSolid},
    {96, "Cm", "Curium", 247.07, 13.51, 939, kStateSolid},
    {97, "Bk", "Berkelium", 247.07, 14, 952, kStateSolid},
    {98, "Cf", "Californium", 251.08, 10, 966, kStateSolid},
};
}  // namespace

const ElementRecord* GetElementRecord(G4int Z) {
  if (Z < 1 || Z > kNumberOfElements) return nullptr;
  return &kElements[Z - 1];
}

G4double MolarMass(const ElementRecord& r) { return r.molarMass * g / mole; }
G4double Density(const ElementRecord& r) { return r.density * g / cm3; }
G4double MeanExcitationEnergy(const ElementRecord& r) { return r.meanExcitationEnergy * eV; }

}  // namespace orvel::nist
