// The table of texts as a whole, the choice of the language and the option
// that sets it.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/params.hpp"
#include "texts/text_table.hpp"
#include "texts/texts.hpp"

namespace rotchamp {
namespace {

// The printf specifiers of a text, in order, each as written ("%.3f", "%s",
// "%%"): flags, width, precision and length included.
std::vector<std::string> specifiers(std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    std::size_t end = i + 1;
    while (end < text.size() && std::string_view("-+ #0123456789.*hlLqjzt").find(text[end]) != std::string_view::npos) {
      ++end;
    }
    found.emplace_back(text.substr(i, end + 1 - i));
    i = end;
  }
  return found;
}

TEST(TextSpecifiers, ExtractorReadsEachSpecifierWhole) {
  EXPECT_EQ(specifiers("-> %.3f Deg (%.3f Deg par sec.)"), (std::vector<std::string>{"%.3f", "%.3f"}));
  EXPECT_EQ(specifiers("%u / %u images (%u %%), %s"), (std::vector<std::string>{"%u", "%u", "%u", "%%", "%s"}));
  EXPECT_EQ(specifiers("%02lld:%-5d"), (std::vector<std::string>{"%02lld", "%-5d"}));
  EXPECT_EQ(specifiers("no specifier"), std::vector<std::string>{});
}

TEST(TextTable, EveryKeyHasBothFormsWithTheSameSpecifiersInTheSameOrder) {
  for (const TextForms& forms : TEXT_TABLE) {
    const int key = static_cast<int>(forms.key);
    ASSERT_NE(forms.french, nullptr) << key;
    ASSERT_NE(forms.english, nullptr) << key;
    EXPECT_NE(std::string_view(forms.french), "") << key << ": " << forms.english;
    EXPECT_NE(std::string_view(forms.english), "") << key << ": " << forms.french;
    EXPECT_EQ(specifiers(forms.french), specifiers(forms.english)) << key << ": " << forms.french;
  }
}

// The values go where the specifiers are, as printf would put them in the C
// locale, on every platform.
TEST(TextFill, PutsTheValuesInTheirFormats) {
  EXPECT_EQ(fill_in(Language::FRENCH, Text::SUMMARY_CORNER, {66.6915, 180.9}),
            "-> Pose max pour 1 pixel de rotation au coin : 66.692 sec. (rayon 181 pixels)");
  EXPECT_EQ(fill_in(Language::ENGLISH, Text::SUMMARY_CORNER, {66.6915, 180.9}),
            "-> Longest exposure for 1 pixel of rotation at the corner: 66.692 s (radius 181 pixels)");
  EXPECT_EQ(fill_in(Language::ENGLISH, Text::SUMMARY_RATE, {-16.9204f, -0.0047}),
            "-> Field rotation rate: -16.920 deg/h (-0.005 deg/s)");
  // Far beyond 17 digits, every digit of the exact value.
  EXPECT_EQ(fill_in(Language::FRENCH, Text::SUMMARY_ANGLE_PER_IMAGE, {-0x1.1aa728p+126f}),
            "-> L'angle moyen est de : -93927554920776434609913785444022091776.000 Deg par image");
  EXPECT_EQ(fill_in(Language::FRENCH, Text::PROGRESS_DEROTATION, {7u, 60u, 11u, 3u}),
            "Derotation : 7 / 60 images (11 %), 3 s restantes");
  EXPECT_EQ(fill_in(Language::ENGLISH, Text::REFUSAL_MOSAIC_NOT_DEROTATED, {"clip.ser", -3}),
            "Derotation does not handle the mosaic of clip.ser (ColorID -3)");
  EXPECT_EQ(fill_in(Language::FRENCH, Text::REFUSAL_UNKNOWN_LANGUAGE, {""}), "Langue inconnue :  (fr, en)");
}

TEST(TextLanguage, TheFirstVariableSetAndNotEmptyDecides) {
  struct Case {
    std::array<const char*, 4> values;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    bool interface_is_english;
    Language expected;
  };
  constexpr Language FR = Language::FRENCH, EN = Language::ENGLISH;
  const Case cases[] = {
      {{nullptr, nullptr, nullptr, nullptr}, false, FR},
      {{nullptr, nullptr, nullptr, nullptr}, true, EN},  // none set: the interface (Windows)
      {{nullptr, nullptr, nullptr, "en_US.UTF-8"}, false, EN},
      {{nullptr, nullptr, nullptr, "en"}, false, EN},
      {{nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, true, FR},
      {{nullptr, nullptr, nullptr, "C"}, true, FR},  // a variable set decides, not the interface
      {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, false, FR},
      {{"en:fr", nullptr, nullptr, "fr_FR.UTF-8"}, false, EN},
      {{"fr:en", nullptr, nullptr, "en_GB.UTF-8"}, false, FR},
      {{"", nullptr, nullptr, "en_GB.UTF-8"}, false, EN},  // empty: skipped
      {{"", "", "", ""}, true, EN},
      {{"", "", "", ""}, false, FR},
      {{nullptr, "en_GB.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8"}, false, EN},
      {{nullptr, nullptr, "fr_FR.UTF-8", "en_US.UTF-8"}, false, FR},
      {{nullptr, "", "en_US.UTF-8", "fr_FR.UTF-8"}, false, EN},
      {{"EN", nullptr, nullptr, nullptr}, false, FR},  // the names are lower case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(language_asked(c.values, c.interface_is_english), c.expected)
        << (c.values[0] ? c.values[0] : "-") << " " << (c.values[1] ? c.values[1] : "-") << " "
        << (c.values[2] ? c.values[2] : "-") << " " << (c.values[3] ? c.values[3] : "-") << " "
        << c.interface_is_english;
  }
}

TEST(LanguageOption, IsTakenOutOfTheCommandLineWhereverItStands) {
  struct Case {
    std::vector<const char*> arguments;  // after the program name
    std::optional<Language> language;
    std::optional<std::string> unknown;
    std::vector<std::string> rest;
  };
  constexpr Language FR = Language::FRENCH, EN = Language::ENGLISH;
  const Case cases[] = {
      {{"-l", "49.5"}, std::nullopt, std::nullopt, {"-l", "49.5"}},
      {{"--lang", "en", "-l", "49.5"}, EN, std::nullopt, {"-l", "49.5"}},
      {{"-l", "49.5", "--lang", "fr"}, FR, std::nullopt, {"-l", "49.5"}},
      // Never the value of the option before it: -l reads 49.5.
      {{"-l", "--lang", "en", "49.5"}, EN, std::nullopt, {"-l", "49.5"}},
      {{"/FP", "1000", "--lang", "en", "9"}, EN, std::nullopt, {"/FP", "1000", "9"}},
      {{"--lang", "en", "--lang", "fr"}, FR, std::nullopt, {}},  // the last decides
      {{"--lang", "en"}, EN, std::nullopt, {}},
      {{"--lang", "de", "-l", "1"}, std::nullopt, "de", {"-l", "1"}},
      {{"--lang", "EN"}, std::nullopt, "EN", {}},
      {{"--lang", "en_GB"}, std::nullopt, "en_GB", {}},
      {{"-l", "1", "--lang"}, std::nullopt, "", {"-l", "1"}},  // no value at the end
      {{"--lang", "de", "--lang", "xx"}, std::nullopt, "de", {}},  // the first unknown is named
      {{"--lang", "--help"}, std::nullopt, "--help", {}},          // the next argument is the value, always
      {{"--lang=en"}, std::nullopt, std::nullopt, {"--lang=en"}},  // not the option
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"rotchamp"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const LanguageOption option = take_language_option(static_cast<int>(argv.size()), argv.data());
    std::string shown;
    for (const char* a : c.arguments) shown += std::string(a) + " ";
    EXPECT_EQ(option.language, c.language) << shown;
    EXPECT_EQ(option.unknown, c.unknown) << shown;
    std::vector<std::string> rest;
    for (const char* a : option.arguments) rest.emplace_back(a);
    std::vector<std::string> expected = {"rotchamp"};
    expected.insert(expected.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(rest, expected) << shown;
  }
}

}  // namespace
}  // namespace rotchamp
