// The manual page names every option of the option table and every exit
// status the program can end with.
#include <gtest/gtest.h>

#include <string>

#include "faults/faults.hpp"
#include "params/params.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"

namespace rotchamp {
namespace {

std::string man_page() { return rotchamp_test::read_file(rotchamp_test::host_path(ROTCHAMP_MAN_PAGE)); }

// The text of one section: from its ".SH" line to the next.
std::string section(const std::string& page, const std::string& name) {
  const std::size_t start = page.find(".SH " + name + "\n");
  if (start == std::string::npos) return "";
  const std::size_t end = page.find("\n.SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// An option as roff writes it: every "-" escaped.
std::string roff(const std::string& text) {
  std::string escaped;
  for (char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  return escaped;
}

// Whether text holds word, as a whole word of a roff line.
bool holds_word(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const char before = at == 0 ? '\n' : text[at - 1];
    const char after = at + word.size() < text.size() ? text[at + word.size()] : '\n';
    if ((before == ' ' || before == '\n' || before == '"') && (after == ' ' || after == '\n' || after == '"' ||
                                                               after == ',')) {
      return true;
    }
  }
  return false;
}

TEST(ManPage, DescribesEveryOption) {
  const std::string options = section(man_page(), "OPTIONS");
  ASSERT_FALSE(options.empty());
  for (const char* option : OPTION_TABLE) EXPECT_TRUE(holds_word(options, roff(option))) << option;
  for (const char* option : {"--help", "-?", "/?", "--version"}) {
    EXPECT_TRUE(holds_word(options, roff(option))) << option;
  }
}

TEST(ManPage, NamesEveryExitStatus) {
  const std::string statuses = section(man_page(), "EXIT STATUS");
  ASSERT_FALSE(statuses.empty());
  for (int status : {EXIT_COMPLETE, EXIT_WRITE_ERROR, EXIT_REFUSED_COUNT, EXIT_ARITHMETIC_FAULT, EXIT_USAGE,
                     128 + 2, 128 + 15, 128 + 1}) {
    EXPECT_TRUE(holds_word(statuses, std::to_string(status))) << status;
  }
}

TEST(ManPage, CarriesTheVersionOfTheBuild) {
  EXPECT_NE(man_page().find("\"rotchamp " ROTCHAMP_VERSION_TEXT "\""), std::string::npos);
}

}  // namespace
}  // namespace rotchamp
