// The rows of a reference table of tests/data/reference, each split at its
// commas; the header is left out, and so is any row of another width.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/platform_expectations.hpp"

namespace rotchamp_test {

inline std::vector<std::vector<std::string>> reference_table(const std::string& name, std::size_t columns) {
  std::ifstream in(host_path(ROTCHAMP_TEST_DATA) / "reference" / name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (fields.size() == columns) rows.push_back(fields);
  }
  return rows;
}

}  // namespace rotchamp_test
