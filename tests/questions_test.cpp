// Reading answer lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "params/questions.hpp"

namespace rotchamp {
namespace {

// The answers read from input, one read per expected answer.
std::vector<std::string> answers(const std::string& input, std::size_t count) {
  std::FILE* file = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), file);
  std::rewind(file);
  std::vector<std::string> read;
  for (std::size_t i = 0; i < count; ++i) read.push_back(read_answer_line(file));
  std::fclose(file);
  return read;
}

TEST(ReadAnswerLine, ReadsWholeLinesWithoutTheirBreaks) {
  struct Case {
    std::string input;
    std::vector<std::string> expected;
  };
  const std::string long_answer = "145.2134" + std::string(5000, '0') + "1";
  const Case cases[] = {
      {"49.5\n145.21\n", {"49.5", "145.21"}},
      {"49.5\r\n145.21\r\n", {"49.5", "145.21"}},  // a file written on Windows
      {"\n\n7\n", {"", "", "7"}},
      {"61.7", {"61.7", ""}},                        // no final line break, then end of input
      {"", {"", "", ""}},                            // end of input gives empty answers
      {"a\rb\n", {"a\rb"}},                          // only a carriage return before the line feed goes
      {long_answer + "\n5\n", {long_answer, "5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(answers(c.input, c.expected.size()), c.expected) << c.input.substr(0, 20);
}

}  // namespace
}  // namespace rotchamp
