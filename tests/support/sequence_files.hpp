// What the picture and the table tests read back: the table's rows by
// column name, and the axes the picture describes for each plot.
#pragma once

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rotchamp_test {

// Rows are kept as read, with no check that they are as wide as the header; at() throws
// std::out_of_range for a missing row or a field past a short row's end.
struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  std::size_t column(const std::string& name) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    throw std::runtime_error("no column " + name);
  }
  double number(std::size_t row, const std::string& name) const {
    // strtod gives 0 for an empty or non-numeric field, so a test that must tell an empty field
    // from a zero reads text() instead.
    return std::strtod(rows.at(row).at(column(name)).c_str(), nullptr);
  }
  const std::string& text(std::size_t row, const std::string& name) const { return rows.at(row).at(column(name)); }
};

// Every comma separates, with no quoting: "a,,b" gives "a", "" and "b", a trailing comma adds an
// empty last field, and an empty line gives one empty field.
inline std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// Rows are LF-ended; a CR anywhere is a fault the caller sees as a field.
inline Table read_table(const std::string& bytes) {
  Table table;
  std::size_t start = 0;
  bool first = true;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) throw std::runtime_error("last row without its line end");
    const std::vector<std::string> fields = split_fields(bytes.substr(start, end - start));
    // The first line becomes the header, so row 0 is the second line; empty input gives a table
    // without header or rows.
    if (first) {
      table.header = fields;
      first = false;
    } else {
      table.rows.push_back(fields);
    }
    start = end + 1;
  }
  return table;
}

// A plot's frame on the page and the ranges it shows, as its metadata says.
struct PlotAxes {
  double left = 0, top = 0, width = 0, height = 0, x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  bool found = false;

  double page_x(double x) const { return left + (x - x0) / (x1 - x0) * width; }
  // Page y grows downwards, so y1 lands on the top edge: with top 10, height 100 and a range of 0
  // to 50, 50 maps to 10 and 0 to 110.
  double page_y(double y) const { return top + (y1 - y) / (y1 - y0) * height; }
};

inline PlotAxes plot_axes(const std::string& svg, const std::string& id) {
  PlotAxes axes;
  const std::size_t group = svg.find("<g id=\"" + id + "\">");
  // A missing plot or axes element returns with found still false, while an attribute missing from
  // the element throws.
  if (group == std::string::npos) return axes;
  const std::size_t start = svg.find("<axes ", group), end = svg.find("/>", start);
  if (start == std::string::npos || end == std::string::npos) return axes;
  const std::string element = svg.substr(start, end - start);
  auto attribute = [&](const char* name) {
    // The leading space makes the name match whole, not as the tail of a longer one.
    const std::regex pattern(std::string(" ") + name + "=\"([^\"]*)\"");
    std::smatch match;
    if (!std::regex_search(element, match, pattern)) throw std::runtime_error(std::string("no ") + name);
    return std::strtod(match[1].str().c_str(), nullptr);
  };
  axes.left = attribute("left");
  axes.top = attribute("top");
  axes.width = attribute("width");
  axes.height = attribute("height");
  axes.x0 = attribute("x0");
  axes.x1 = attribute("x1");
  axes.y0 = attribute("y0");
  axes.y1 = attribute("y1");
  axes.found = true;
  return axes;
}

}  // namespace rotchamp_test
