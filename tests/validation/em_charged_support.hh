// Reading of the shared reference tables for the charged-particle validations.
#pragma once

#include <string>
#include <vector>

#include "SharedTable.h"

namespace em_charged {

// Rows of a tab-separated reference file, without its '#' lines and its header line; a missing
// file fails the calling test.
inline std::vector<std::vector<std::string>> ReadTable(const std::string& relativePath)
{
  return orvel_test::ReadSharedTable(relativePath);
}

// NIST material of a reference row: the element, with amorphous carbon as G4_C (2.0 g/cm3).
// Graphite (1.7 g/cm3) has no elemental material of its own and is skipped ("").
inline std::string MaterialName(const std::string& label)
{
  if (label == "C-graphite") return "";
  if (label == "C-amorphous") return "G4_C";
  return "G4_" + label;
}

}  // namespace em_charged
