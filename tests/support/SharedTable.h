// Reading the shared reference tables (tab-separated, '#' comment lines, one header line) that
// validation tests compare against. A missing file fails the calling test instead of giving an
// empty table that every loop would pass.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvel_test {

using TableRows = std::vector<std::vector<std::string>>;

// Rows of ORVEL_SHARED_DIR/relativePath without the comment lines and the header line.
inline TableRows ReadSharedTable(const std::string& relativePath) {
  const std::string path = std::string(ORVEL_SHARED_DIR) + "/" + relativePath;
  std::ifstream in(path);
  TableRows rows;
  if (!in) {
    ADD_FAILURE() << "cannot read the reference table " << path;
    return rows;
  }
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

}  // namespace orvel_test
