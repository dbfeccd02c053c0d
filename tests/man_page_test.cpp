// The manual pages, English and French, name every option of the option
// table and every exit status the program can end with, tell how the
// language is chosen, and quote the program's own texts as it prints them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "faults/faults.hpp"
#include "params/params.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"

namespace rotchamp {
namespace {

// One page as the build writes it, with the titles of its sections as they
// stand on their ".SH" lines.
struct Page {
  const char* name;
  const char* path;
  const char* exit_status;
  const char* environment;
  const char* open_quote;   // around a quoted text of the program, in the
  const char* close_quote;  // page's own typography
};

const Page ENGLISH = {"English", ROTCHAMP_MAN_PAGE, "EXIT STATUS", "ENVIRONMENT", "\\(lq", "\\(rq"};
const Page FRENCH = {"French", ROTCHAMP_MAN_PAGE_FR, "\"CODE DE RETOUR\"", "ENVIRONNEMENT",
                     "\xC2\xAB\\ ", "\\ \xC2\xBB"};

// Test names and failures name a page by its language.
void PrintTo(const Page& page, std::ostream* out) { *out << page.name; }

std::string read_page(const Page& page) { return rotchamp_test::read_file(rotchamp_test::host_path(page.path)); }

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

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The arguments of a macro line, as roff splits them: at spaces, a double
// quoted argument kept whole without its quotes.
std::vector<std::string> macro_arguments(const std::string& line) {
  std::vector<std::string> arguments;
  std::size_t at = line.find(' ');
  while (at != std::string::npos && at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size()) break;
    if (line[at] == '"') {
      const std::size_t end = line.find('"', at + 1);
      arguments.push_back(line.substr(at + 1, end - at - 1));
      at = end == std::string::npos ? end : end + 1;
    } else {
      const std::size_t end = line.find(' ', at);
      arguments.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end;
    }
  }
  return arguments;
}

// The literal part of every entry of the DIAGNOSTICS section: the bold
// pieces of each tag line (the line after .TP or .TQ), the italic ones,
// which name what varies, left out. ".BI a b c" gives "a|c".
std::vector<std::string> message_texts(const std::string& page) {
  std::vector<std::string> texts;
  const std::vector<std::string> lines = lines_of(section(page, "DIAGNOSTICS"));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i - 1] != ".TP" && lines[i - 1] != ".TQ") continue;
    const std::string& line = lines[i];
    const bool all_bold = line.rfind(".B ", 0) == 0;
    const bool alternating = line.rfind(".BI ", 0) == 0 || line.rfind(".BR ", 0) == 0;
    if (!all_bold && !alternating) continue;
    const std::vector<std::string> arguments = macro_arguments(line);
    std::string text;
    for (std::size_t k = 0; k < arguments.size(); k += all_bold ? 1 : 2) text += arguments[k] + "|";
    texts.push_back(text);
  }
  return texts;
}

// The texts quoted in a section between the page's quotation marks.
std::vector<std::string> quoted_texts(const Page& page, const std::string& text) {
  std::vector<std::string> quoted;
  const std::string open = page.open_quote;
  const std::string close = page.close_quote;
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    const std::size_t end = text.find(close, at + open.size());
    if (end == std::string::npos) break;
    quoted.push_back(text.substr(at + open.size(), end - at - open.size()));
    at = end + close.size();
  }
  return quoted;
}

class ManPage : public testing::TestWithParam<Page> {};

TEST_P(ManPage, DescribesEveryOption) {
  const std::string options = section(read_page(GetParam()), "OPTIONS");
  ASSERT_FALSE(options.empty());
  for (const char* option : OPTION_TABLE) EXPECT_TRUE(holds_word(options, roff(option))) << option;
  for (const char* option : {"--help", "-?", "/?", "--version", "--lang"}) {
    EXPECT_TRUE(holds_word(options, roff(option))) << option;
  }
}

TEST_P(ManPage, NamesEveryExitStatus) {
  const std::string statuses = section(read_page(GetParam()), GetParam().exit_status);
  ASSERT_FALSE(statuses.empty());
  for (int status : {EXIT_COMPLETE, EXIT_WRITE_ERROR, EXIT_REFUSED_COUNT, EXIT_ARITHMETIC_FAULT, EXIT_USAGE,
                     128 + 2, 128 + 15, 128 + 1}) {
    EXPECT_TRUE(holds_word(statuses, std::to_string(status))) << status;
  }
}

TEST_P(ManPage, CarriesTheVersionOfTheBuild) {
  EXPECT_NE(read_page(GetParam()).find("\"rotchamp " ROTCHAMP_VERSION_TEXT "\""), std::string::npos);
}

TEST_P(ManPage, NamesTheVariablesThatChooseTheLanguage) {
  const std::string environment = section(read_page(GetParam()), GetParam().environment);
  ASSERT_FALSE(environment.empty());
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "\\-\\-lang"}) {
    EXPECT_TRUE(holds_word(environment, name)) << name;
  }
}

// man and groff read a page as UTF-8 only when its first line says so.
TEST_P(ManPage, DeclaresItsCodingWhenItIsNotAscii) {
  const std::string page = read_page(GetParam());
  bool ascii = true;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(page[i]);
    if (c < 0x80) continue;
    ascii = false;
    // One well-formed UTF-8 sequence of two to four bytes.
    const int length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    ASSERT_NE(length, 0) << "byte " << i;
    ASSERT_LE(i + length, page.size()) << "byte " << i;
    for (int k = 1; k < length; ++k) {
      ASSERT_EQ(static_cast<unsigned char>(page[i + k]) & 0xC0, 0x80) << "byte " << i + k;
    }
    i += length - 1;
  }
  if (!ascii) {
    EXPECT_EQ(page.substr(0, page.find('\n')), ".\\\" -*- coding: UTF-8 -*-");
  }
}

// The questions are quoted as the program asks them when French is chosen
// (they are the same in both pages), in the order it asks them.
TEST_P(ManPage, QuotesTheQuestionsAsTheProgramAsksThem) {
  const rotchamp_test::ProgramRun run = rotchamp_test::run_in_new_directory({"--lang", "fr", "hello"});
  const std::vector<std::string> quoted = quoted_texts(GetParam(), section(read_page(GetParam()), "QUESTIONS"));
  std::vector<std::string> asked;
  for (const std::string& line : lines_of(run.out)) {
    std::string question = line;
    while (!question.empty() && question.back() == ' ') question.pop_back();
    asked.push_back(question);
  }
  EXPECT_EQ(quoted, asked);
}

INSTANTIATE_TEST_SUITE_P(Pages, ManPage, testing::Values(ENGLISH, FRENCH),
                         [](const testing::TestParamInfo<Page>& info) { return std::string(info.param.name); });

// The French page quotes the program's messages in the same words as the
// English page: both give them as the program prints them in French.
TEST(FrenchManPage, QuotesTheMessagesAsTheEnglishPageDoes) {
  const std::vector<std::string> english = message_texts(read_page(ENGLISH));
  ASSERT_GT(english.size(), 30u);
  EXPECT_EQ(message_texts(read_page(FRENCH)), english);
}

}  // namespace
}  // namespace rotchamp
