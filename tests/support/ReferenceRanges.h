// Reference ranges of charged particles from the shared tables, for the tests that check the
// engine's depth-dose curves: PSTAR projected ranges of protons and the Tabata, Andreo and Shinoda
// (1996) empirical formula for the extrapolated range of electrons.
#pragma once

#include <cmath>
#include <map>
#include <string>

#include "SharedTable.h"

namespace orvel_test {

// PSTAR projected range [g/cm2] of a proton of kinetic energy e [MeV] in an element (symbol) or
// a NIST compound (its name without "G4_", as orvel-batch takes it: WATER); below 0 when the
// tables have no such row.
inline double PstarProjectedRange(const std::string& symbol, double e) {
  for (const auto& row : ReadSharedTable("reference/pstar.tsv")) {
    if (row[0] == symbol && std::abs(std::stod(row[3]) - e) < 1e-6 * e) return std::stod(row[8]);
  }
  for (const auto& row : ReadSharedTable("reference/pstar_compounds.tsv")) {
    if (row[0] == "G4_" + symbol && std::abs(std::stod(row[3]) - e) < 1e-6 * e) {
      return std::stod(row[8]);
    }
  }
  return -1.;
}

// PSTAR detour factor (projected range / CSDA range) of a proton of kinetic energy e [MeV] in an
// element (symbol); below 0 when the table has no such row.
inline double PstarDetour(const std::string& symbol, double e) {
  for (const auto& row : ReadSharedTable("reference/pstar.tsv")) {
    if (row[0] == symbol && std::abs(std::stod(row[3]) - e) < 1e-6 * e) return std::stod(row[9]);
  }
  return -1.;
}

// Tabata, Andreo and Shinoda, NIM B 119 (1996) 463: extrapolated range r_ex = f_d r_0 [g/cm2] of
// an electron of kinetic energy t [MeV] in an element of atomic number z, molar mass a [g/mol]
// and mean excitation energy i [MeV], with the coefficients of the reference file.
inline double TabataExtrapolatedRange(double z, double a, double i, double t) {
  constexpr double kElectronMass = 0.51099895;  // [MeV], CODATA 2018
  std::map<std::string, double> b, d;
  for (const auto& row : ReadSharedTable("reference/electron_range_and_straggling_formulas.tsv")) {
    if (row[0] == "Tabata1996a_fd") b[row[1]] = std::stod(row[2]);
    if (row[0] == "Tabata1996a_r0") d[row[1]] = std::stod(row[2]);
  }
  const double t0 = t / kElectronMass, iu = i / kElectronMass, lz = std::log(z);
  const double c1 = d["D1"] * a / std::pow(z, d["D2"]), c2 = d["D3"] * std::pow(z, d["D4"]);
  const double c3 = d["D5"] - d["D6"] * z, c4 = d["D7"] - d["D8"] * z;
  const double c5 = d["D9"] - d["D10"] * z, c6 = d["D11"] / std::pow(z, d["D12"]);
  const double c7 = d["D13"] * std::pow(z, d["D14"]);
  const double bb = std::log(std::pow(t0 / (iu + c7 * t0), 2)) + std::log1p(t0 / 2.);
  const double r0 =
      c1 / bb * (std::log1p(c2 * std::pow(t0, c3)) / c2 - c4 * std::pow(t0, c5) / (1. + c6 * t0));
  const double a1 = b["B1"] * std::pow(z, b["B2"]), a2 = b["B3"] + b["B4"] * z;
  const double a3 = b["B5"] * std::pow(z, b["B6"] - b["B7"] * lz);
  const double a4 = b["B8"] / std::pow(z, b["B9"]);
  const double a5 = b["B10"] * std::pow(z, b["B11"] - b["B12"] * lz);
  const double a6 = b["B13"] * std::pow(z, b["B14"]);
  const double fd = 1. / (a1 + a2 / (1. + a3 / std::pow(t0, a4) + a5 * std::pow(t0, a6)));
  return fd * r0;
}

}  // namespace orvel_test
