// Reading of the shared reference tables for the charged-particle validations.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace em_charged {

// Rows of a tab-separated reference file, without its '#' lines and its header line.
inline std::vector<std::vector<std::string>> ReadTable(const std::string& relativePath)
{
  std::ifstream in(std::string(ORVEL_SHARED_DIR) + "/" + relativePath);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool header = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (!header) {
      header = true;
      continue;
    }
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, '\t')) fields.push_back(f);
    rows.push_back(fields);
  }
  return rows;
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
