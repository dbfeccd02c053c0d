// The language of the run, end to end: the French goldens whatever the
// locale variables say unless they ask for English, the English goldens,
// which of --lang and the variables decides, and the picture's words.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "support/example_run.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"

namespace fs = std::filesystem;
using rotchamp_test::CLOSING;
using rotchamp_test::EXAMPLE;
using rotchamp_test::NAMED_OBJECT;
using rotchamp_test::NAMED_OBJECT_ERR;
using rotchamp_test::NAMED_OBJECT_OUT;
using rotchamp_test::SUMMARY;
using rotchamp_test::console;
using rotchamp_test::fault;
using rotchamp_test::golden;
using rotchamp_test::host_path;
using rotchamp_test::with;

namespace {

// Holds copies of everything a test looks at, because the directory is gone by the time run_with
// returns.
struct Outcome {
  rotchamp_test::ProgramRun run;
  std::map<std::string, std::string> files;  // left in the working directory
};

Outcome run_with(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
             const std::string& input = "", bool interface_language = false) {
  // Each call gets a new directory, so a file found afterwards can only come from this run.
  const fs::path root = fs::temp_directory_path() / ("rotchamp-language-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  // The braces fill the leading fields in order; the two settings about language are then set by
  // name.
  rotchamp_test::ProgramLaunch launch{host_path(ROTCHAMP_PROGRAM), arguments, input, root / "work", root / "scratch"};
  launch.environment = environment;
  launch.interface_language = interface_language;
  // Braced initialisers are evaluated from left to right, so the program has finished before its
  // directory is read. Swapping the two members, or building them as function arguments, would
  // lose that guarantee.
  Outcome run{rotchamp_test::run_program(launch), rotchamp_test::files_below(root / "work")};
  // A directory that can't be removed must not fail the test, hence the overload that doesn't
  // throw.
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return run;
}

// One line for each question, in the order they are asked. They lead to the same report and list
// as the example: 350 images at 5 per second last the 70.00 s of the summary.
const std::string SEVEN_ANSWERS = "49.5\n145.21\n61.7\n5\n350\n128\n128\n";
// Expected on the output ahead of the summary. The answers come from the input and are not echoed,
// so the questions follow one another directly.
const std::string QUESTIONS =
    "Latitude du lieu d'observation :\n"
    "Azimuth de l'objet :\n"
    "Hauteur de l'objet :\n"
    "Nombre d'images par secondes :\n"
    "Nombre total d'images :\n"
    "Abscisse du centre de l'image :\n"
    "Ordonnee du centre de l'image :\n";

// The English forms of the example's report.
const std::string ENGLISH_SUMMARY =
    "-> Field rotation rate: -16.920 deg/h (-0.005 deg/s)\n"
    "-> Rotation per image: -0.001 deg\n"
    "-> Estimated rotation: -0.329 deg over 70.00 s\n";
// Kept apart from the summary because a run with /S prints its list on the screen and has no such
// closing line.
const std::string ENGLISH_CLOSING = "File rot.lst written; use the Iris command: file_rot\n\n";
// Must keep the order of the French questions, since SEVEN_ANSWERS is fed to both.
const std::string ENGLISH_QUESTIONS =
    "Latitude of the observing site:\n"
    "Azimuth of the object:\n"
    "Altitude of the object:\n"
    "Images per second:\n"
    "Total number of images:\n"
    "Abscissa of the image centre:\n"
    "Ordinate of the image centre:\n";

// What a run is given and all it must produce, without saying how the language was chosen; that
// half of a case is in Asking.
struct Golden {
  std::string name;
  std::vector<std::string> arguments;
  std::string input;
  std::string out;  // "\n" breaks, UTF-8 micro sign
  std::string err;
  int status = 0;
  // The complete contents of the working directory, by relative name. An empty map therefore means
  // that the run may leave no file at all.
  std::map<std::string, std::string> files;
};

// Representative runs with their French bytes: these are the goldens of the
// other end-to-end tests.
std::vector<Golden> french_goldens() {
  // The statuses tell the endings apart: 0 for a finished run, 255 for the usage text when there
  // are no arguments, 2 for a refusal and 3 for a fault. The refused count, 16777217, is one above
  // the maximum. A division by zero in -i is a fault and not a refusal, and the same fault text is
  // expected in the English table.
  return {
      {"ExampleRun", EXAMPLE, "", SUMMARY + CLOSING, "", 0, {{"rot.lst", golden("typical_rot.lst")}}},
      {"UsageText", {}, "", golden("usage.txt"), "", 255, {}},
      {"Questions", {"hello"}, SEVEN_ANSWERS, QUESTIONS + SUMMARY + CLOSING, "Attention : argument \"hello\" ignore\n",
       0, {{"rot.lst", golden("typical_rot.lst")}}},
      {"Refusal", with(EXAMPLE, {"-n", "16777217"}), "", "", "Nombre total d'images trop grand (maximum 16777216)\n",
       2, {}},
      {"Fault", with(EXAMPLE, {"-i", "1/0"}), "", "", fault("Divide by 0"), 3, {}},
      {"NamedObject", NAMED_OBJECT, "", NAMED_OBJECT_OUT, NAMED_OBJECT_ERR, 0, {}},
  };
}

// The English goldens: the example run, the usage text, the questions, the
// notices, a refusal and a fault.
std::vector<Golden> english_goldens() {
  // The figures can be checked by hand. In OpticsAndOffset one image at 5 per second lasts 0.20 s,
  // and the 10 s offset turns the first angle into -16.920 * 10 / 3600 = -0.047. In LinearListOff
  // 4 images at 0.0053 per second last 754.72 s, which gives -6.941 * 754.72 / 3600 = -1.455, or
  // -0.364 per image; the list starts at 0, so its fourth line is three steps, -1.091. Notices are
  // expected on the error stream and figures on the output. The list in rot.lst is the same as in
  // French.
  return {
      {"ExampleRun", EXAMPLE, "", ENGLISH_SUMMARY + ENGLISH_CLOSING, "", 0, {{"rot.lst", golden("typical_rot.lst")}}},
      {"UsageText", {}, "", golden("usage_en.txt"), "", 255, {}},
      {"Questions", {"hello"}, SEVEN_ANSWERS, ENGLISH_QUESTIONS + ENGLISH_SUMMARY + ENGLISH_CLOSING,
       "Warning: argument \"hello\" ignored\n", 0, {{"rot.lst", golden("typical_rot.lst")}}},
      {"Refusal", with(EXAMPLE, {"-n", "16777217"}), "", "", "Total number of images too large (at most 16777216)\n",
       2, {}},
      {"UnknownObject", {"-l", "48.85", "/L", "2.35", "/C", "pluton", "/D", "2026-12-24T21:30:00", "-i", "1", "-n",
       "2", "-x", "1", "-y", "1"}, "", "",
       "Unknown object: \"pluton\" (sun, moon, mercury, venus, mars, jupiter, saturn, uranus, neptune, or RA DEC "
       "J2000)\n", 2, {}},
      {"Fault", with(EXAMPLE, {"-i", "1/0"}), "", "", fault("Divide by 0"), 3, {}},
      {"NamedObject", NAMED_OBJECT, "",
       "-> Computed position: azimuth 332.146 deg, altitude -60.766 deg on 2030-12-24 21:30:00 UTC\n"
       "-> Field rotation rate: 17.917 deg/h (0.005 deg/s)\n"
       "-> Rotation per image: 0.005 deg\n"
       "-> Estimated rotation: 0.010 deg over 2.00 s\n"
       "-> Exact rotation: 0.010 deg over 2.00 s\n"
       "-> Longest exposure for 1 pixel of rotation at the corner: 8144.589 s (radius 1 pixels)\n"
       "1.0 1.0 0.000\n1.0 1.0 0.005\n",
       "Warning: -a and -h ignored, position computed for the object /C\n"
       "Warning: altitude -60.76604 outside 0..90 degrees\n",
       0, {}},
      {"OpticsAndOffset", with(EXAMPLE, {"/FP", "1000", "9", "/O", "10", "/S", "-n", "1"}), "",
       "-> Field rotation rate: -16.920 deg/h (-0.005 deg/s)\n"
       "-> Rotation per image: -0.001 deg\n"
       "-> Estimated rotation: -0.001 deg over 0.20 s\n"
       "-> Longest exposure: 0.260 s per image\n"
       "-> Longest exposure for 1 pixel of rotation at the corner: 67.245 s (radius 181 pixels)\n"
       "-> A time of 10.000000 s is added to the sequence\n"
       "128.0 128.0 -0.047\n",
       "", 0, {}},
      // The figures of the French golden LinearNoticeComesAfterTheScreenList.
      {"LinearListOff", {"-l", "45", "-a", "120", "-h", "40", "-i", "0.0053", "-n", "4", "-x", "128", "-y", "128", "/S"},
       "",
       "-> Field rotation rate: -6.941 deg/h (-0.002 deg/s)\n"
       "-> Rotation per image: -0.364 deg\n"
       "-> Estimated rotation: -1.455 deg over 754.72 s\n"
       "128.0 128.0 0.000\n128.0 128.0 -0.364\n128.0 128.0 -0.728\n128.0 128.0 -1.091\n",
       "Warning: at the last image the linear list is 0.052 deg off the exact rotation; /E gives the exact list\n", 0,
       {}},
  };
}

// The ways a run is asked for its language: the variables set, and words
// added to the command line.
struct Asking {
  // First half of the test's name. French and English tables may share one, such as
  // OptionBeatsLang, because the suite prefix tells them apart.
  std::string name;
  // Settings in the form NAME=value, passed on as the environment of the launch.
  std::vector<std::string> environment;
  std::vector<std::string> words;  // at the front of the arguments
};

std::vector<Asking> asking_for_french() {
  // French is also the fallback: no variable, the C locale and a language that is neither French
  // nor English all lead to it. The remaining rows set sources against each other. --lang wins
  // over LANG, LANGUAGE and LC_ALL; LANGUAGE wins over LANG, and its first entry counts, so
  // "fr:en" means French; LC_MESSAGES wins over LANG.
  return {
      {"NoVariable", {}, {}},
      {"LangFrench", {"LANG=fr_FR.UTF-8"}, {}},
      {"LangC", {"LANG=C"}, {}},
      {"LangGerman", {"LANG=de_DE.UTF-8"}, {}},
      {"OptionBeatsLang", {"LANG=en_US.UTF-8"}, {"--lang", "fr"}},
      {"OptionBeatsLanguage", {"LANGUAGE=en", "LC_ALL=en_GB.UTF-8"}, {"--lang", "fr"}},
      {"LanguageBeatsLang", {"LANGUAGE=fr:en", "LANG=en_US.UTF-8"}, {}},
      {"LcMessagesBeatsLang", {"LC_MESSAGES=fr_FR.UTF-8", "LANG=en_US.UTF-8"}, {}},
  };
}

std::vector<Asking> asking_for_english() {
  // The country part of a locale makes no difference, so en_US and en_GB both ask for English.
  // When --lang is repeated the last one decides. An empty LANGUAGE counts as not set and leaves
  // the choice to LANG, while a list such as "en:fr" is settled by its first entry, even against a
  // French LANG.
  return {
      {"LangEnglish", {"LANG=en_US.UTF-8"}, {}},
      {"LangBritish", {"LANG=en_GB.UTF-8"}, {}},
      {"OptionBeatsLang", {"LANG=fr_FR.UTF-8"}, {"--lang", "en"}},
      {"OptionWithoutVariables", {}, {"--lang", "en"}},
      {"LastOptionDecides", {"LANG=en_US.UTF-8"}, {"--lang", "fr", "--lang", "en"}},
      {"LanguageBeatsLang", {"LANGUAGE=en", "LANG=fr_FR.UTF-8"}, {}},
      {"LanguageListFirstEntry", {"LANGUAGE=en:fr", "LANG=fr_FR.UTF-8"}, {}},
      {"EmptyLanguageIsSkipped", {"LANGUAGE=", "LANG=en_US.UTF-8"}, {}},
      {"LcAllBeatsLang", {"LC_ALL=en_GB.UTF-8", "LANG=fr_FR.UTF-8"}, {}},
  };
}

struct LanguageCase {
  Golden golden;
  Asking asking;
};

// Names the failing case by both halves, in place of a dump of its long expected texts.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.asking.name << "/" << c.golden.name; }

// Pairs every golden with every way of asking: 8 ways and 6 goldens make 48 French cases, 9 and 9
// make 81 English ones. A row added to either table is thus run against the whole of the other.
std::vector<LanguageCase> combined(const std::vector<Golden>& goldens, const std::vector<Asking>& askings) {
  std::vector<LanguageCase> all;
  for (const Asking& a : askings) {
    for (const Golden& g : goldens) all.push_back({g, a});
  }
  return all;
}

class LanguageRun : public ::testing::TestWithParam<LanguageCase> {};

// Compares everything a run leaves behind, so a choice of language that changed only the status,
// one stream or the list file would still be noticed.
TEST_P(LanguageRun, GivesTheGoldenBytes) {
  const LanguageCase& c = GetParam();
  // The asking's words go first. For UsageText they are then the whole command line, and the usage
  // text is still expected, so --lang on its own must not count as an argument.
  const Outcome run = run_with(with(c.asking.words, c.golden.arguments), c.asking.environment, c.golden.input);
  EXPECT_EQ(run.run.status, c.golden.status);
  // The goldens have one portable spelling; console() is applied to the expected text, and the
  // program's output is compared untouched.
  EXPECT_EQ(run.run.out, console(c.golden.out));
  EXPECT_EQ(run.run.err, console(c.golden.err));
  // File contents are compared as they are, without console().
  EXPECT_EQ(run.files, c.golden.files);
}

// Gives names such as LangC_ExampleRun. Both parts must stay free of characters that GoogleTest
// doesn't accept in a name, and each pair must be unique within its suite.
std::string case_name(const ::testing::TestParamInfo<LanguageCase>& info) {
  return info.param.asking.name + "_" + info.param.golden.name;
}

// The suites differ only in their tables; the prefix French or English keeps equal case names
// distinct.
INSTANTIATE_TEST_SUITE_P(French, LanguageRun, ::testing::ValuesIn(combined(french_goldens(), asking_for_french())),
                         case_name);
INSTANTIATE_TEST_SUITE_P(English, LanguageRun, ::testing::ValuesIn(combined(english_goldens(), asking_for_english())),
                         case_name);

// Only the language option's value decides, however the environment asks:
// any other is refused in French before anything else, and nothing is made.
TEST(LanguageOption, AnotherValueIsRefusedInFrench) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // The option takes exactly "fr" or "en": "EN" and "en_GB" are refused, although a variable may
  // hold en_GB. A wrong value is refused even when --help stands before it or a valid --lang
  // follows, so each value is checked and not just the one that would decide. A --lang at the end
  // of the line has no value and is reported as an empty one, which leaves two spaces in the
  // message.
  const Case cases[] = {
      {with(EXAMPLE, {"--lang", "de"}), "Langue inconnue : de (fr, en)\n"},
      {with({"--lang", "EN"}, EXAMPLE), "Langue inconnue : EN (fr, en)\n"},
      {with({"--help", "--lang", "en_GB"}, EXAMPLE), "Langue inconnue : en_GB (fr, en)\n"},
      {with({"--lang", "xx", "--lang", "en"}, EXAMPLE), "Langue inconnue : xx (fr, en)\n"},
      {with(EXAMPLE, {"--lang"}), "Langue inconnue :  (fr, en)\n"},
  };
  for (const Case& c : cases) {
    // The second environment asks for English twice over, which shows that the refusal stays in
    // French whatever the variables say.
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{}, std::vector<std::string>{"LANG=en_US.UTF-8", "LANGUAGE=en"}}) {
      const Outcome run = run_with(c.arguments, environment);
      // The message of the row is added because a failure inside the loops would not tell which
      // row it came from.
      EXPECT_EQ(run.run.status, 2) << c.err;
      EXPECT_EQ(run.run.out, "") << c.err;
      EXPECT_EQ(run.run.err, console(c.err));
      EXPECT_TRUE(run.files.empty()) << c.err;
    }
  }
}

// --lang and its value are no option's value and no ignored argument.
TEST(LanguageOption, IsNeitherAValueNorAnIgnoredArgument) {
  // --lang en stands between -l and its value, so the pair must be taken out before the options
  // read theirs; otherwise -l would get "--lang" as its latitude. No variable is set, so the
  // English output can only come from the option.
  const Outcome run = run_with({"-l", "--lang", "en", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5", "-n", "350", "-x",
                            "128", "-y", "128"},
                           {});
  EXPECT_EQ(run.run.status, 0);
  EXPECT_EQ(run.run.out, console(ENGLISH_SUMMARY + ENGLISH_CLOSING));
  EXPECT_EQ(run.run.err, "");
  // The extra parentheses are needed: braces don't shield commas from the preprocessor, which
  // would split the map into several macro arguments.
  EXPECT_EQ(run.files, (std::map<std::string, std::string>{{"rot.lst", golden("typical_rot.lst")}}));
}

TEST(LanguageOption, AloneGivesTheUsageTextInItsLanguage) {
  // LANG is set to the other language each time, so the right text proves that the option decided.
  const Outcome english = run_with({"--lang", "en"}, {"LANG=fr_FR.UTF-8"});
  EXPECT_EQ(english.run.status, 255);
  EXPECT_EQ(english.run.out, console(golden("usage_en.txt")));
  const Outcome french = run_with({"--lang", "fr"}, {"LANG=en_US.UTF-8"});
  EXPECT_EQ(french.run.status, 255);
  EXPECT_EQ(french.run.out, console(golden("usage.txt")));
  // Same text as a run without arguments, but asked for, hence status 0 in place of 255. Here the
  // variable picks the language.
  const Outcome help = run_with({"--help"}, {"LANG=en_US.UTF-8"});
  EXPECT_EQ(help.run.status, 0);
  EXPECT_EQ(help.run.out, console(golden("usage_en.txt")));
}

#ifdef _WIN32
// Without any variable, the user's interface language decides.
TEST(Language, WithoutVariablesFollowsTheWindowsInterface) {
  // PRIMARYLANGID drops the regional part, so American and British interfaces both count as
  // English. The expectation is worked out from the machine's own setting, which lets the test
  // pass on any Windows; an interface in another language should give French.
  const bool english = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_ENGLISH;
  // The only call that passes true for interface_language; with no variables given, that setting
  // is what remains to choose from.
  const Outcome run = run_with(EXAMPLE, {}, "", true);
  EXPECT_EQ(run.run.status, 0);
  EXPECT_EQ(run.run.out, console(english ? ENGLISH_SUMMARY + ENGLISH_CLOSING : SUMMARY + CLOSING));
}
#endif

// The words of a picture: the title and every text drawn that holds a
// letter (tick labels are numbers and times), in the order drawn.
std::vector<std::string> picture_words(const std::string& svg) {
  std::vector<std::string> words;
  // Matches elements that hold plain text only, with any attributes; the second group is that
  // text. Entities are not decoded, which is why the expected words contain "&gt;".
  const std::regex element(R"(<(title|text)[^>]*>([^<]*)</(title|text)>)");
  for (std::sregex_iterator it(svg.begin(), svg.end(), element), end; it != end; ++it) {
    const std::string inner = (*it)[2];
    // Drops labels such as "21:30" or "-12" that have no ASCII letter. They depend on the scale of
    // the axes and not on the language.
    if (std::regex_search(inner, std::regex("[A-Za-z]"))) words.push_back(inner);
  }
  return words;
}

// A night of Jupiter, and a pass near the zenith without a clock: every
// plot, legend and axis, in the language of the run.
TEST(PictureWords, AreInTheLanguageOfTheRun) {
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::vector<std::string> words;
  };
  // With a place, an object and a date the picture has a UTC axis and the two plots of the whole
  // night. 540 images at 30 per second make a sequence of 18 s.
  const std::vector<std::string> night = {"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D", "2026-12-24T21:30:00",
                                          "-i", "30", "-n", "540", "-x", "320", "-y", "240", "/S", "/G", "night.svg"};
  // Without a date the axis counts seconds from the first image and no night plots are expected.
  // -i 1/30 is one image every 30 s, and the start at altitude 89.8 is 0.2 degrees from the
  // zenith, so the closest approach falls early, at t = 59 s.
  const std::vector<std::string> zenith = {"-l", "45", "-a", "120", "-h", "89.8", "-i", "1/30", "-n", "400",
                                           "-x", "128", "-y", "128", "/S", "/G", "night.svg"};
  // The heading is expected twice, once as the title element and once as drawn text. Some plain
  // letters are written as \x61 or \x63 because a hexadecimal escape takes in every hexadecimal
  // digit that follows: "\xA9" directly before an "a" would be read as one longer escape. Letters
  // such as "q", "r" and "s" end the escape and can stay as they are.
  const Case cases[] = {
      {"EnglishNight", night, {"LANG=en_US.UTF-8"},
       {"Field rotation: Jupiter", "Field rotation: Jupiter",
        "Latitude 48.85\xC2\xB0, longitude 2.35\xC2\xB0 \xE2\x80\x94 first image on 2026-12-24 21:30:00 UTC "
        "\xE2\x80\x94 540 images, 30 images per second",
        "Field rotation angle during the sequence", "exact angle", "linear list",
        "linear list off by &gt; 0.05\xC2\xB0", "angle (degrees)", "Time (UTC)", "Field rotation rate",
        "rotation rate (degrees per minute)", "degrees per minute", "Time (UTC)",
        "The night: altitude of the object, 12 hours before and after the first image", "altitude", "sequence",
        "night (Sun below -12\xC2\xB0)", "meridian", "altitude (degrees)", "Time (UTC)",
        "The night: field rotation rate", "rotation rate (degrees per minute)", "sequence", "night", "meridian",
        "degrees per minute", "Time (UTC)"}},
      {"FrenchNight", night, {"LANG=C"},
       {"Rotation de champ : Jupiter", "Rotation de champ : Jupiter",
        "Latitude 48.85\xC2\xB0, longitude 2.35\xC2\xB0 \xE2\x80\x94 premi\xC3\xA8re image le 2026-12-24 21:30:00 "
        "UTC \xE2\x80\x94 540 images, 30 images par seconde",
        "Angle de rotation du champ pendant la s\xC3\xA9quence", "angle exact", "liste lin\xC3\xA9\x61ire",
        "\xC3\xA9\x63\x61rt de la liste lin\xC3\xA9\x61ire &gt; 0.05\xC2\xB0", "angle (degr\xC3\xA9s)",
        "Heure (UTC)", "Vitesse de rotation du champ", "vitesse (degr\xC3\xA9s par minute)",
        "degr\xC3\xA9s par minute", "Heure (UTC)",
        "La nuit : hauteur de l'objet, 12 heures avant et apr\xC3\xA8s la premi\xC3\xA8re image", "hauteur",
        "s\xC3\xA9quence", "nuit (Soleil sous -12\xC2\xB0)", "m\xC3\xA9ridien", "hauteur (degr\xC3\xA9s)",
        "Heure (UTC)", "La nuit : vitesse de rotation du champ", "vitesse (degr\xC3\xA9s par minute)",
        "s\xC3\xA9quence", "nuit", "m\xC3\xA9ridien", "degr\xC3\xA9s par minute", "Heure (UTC)"}},
      {"EnglishZenithPass", zenith, {"LANGUAGE=en"},
       {"Field rotation: object at azimuth 120\xC2\xB0, altitude 89.8\xC2\xB0",
        "Field rotation: object at azimuth 120\xC2\xB0, altitude 89.8\xC2\xB0",
        "Latitude 45\xC2\xB0 \xE2\x80\x94 400 images, 1 image every 30 s", "Field rotation angle during the sequence",
        "exact angle", "linear list", "linear list off by &gt; 0.05\xC2\xB0", "angle (degrees)",
        "Time since the first image (seconds)", "Field rotation rate", "rotation rate (degrees per minute)",
        "closest to the zenith: z = 0.10\xC2\xB0 at t = 59 s", "degrees per minute",
        "Time since the first image (seconds)"}},
  };
  for (const Case& c : cases) {
    const fs::path root = fs::temp_directory_path() / ("rotchamp-language-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "work");
    fs::create_directories(root / "scratch");
    rotchamp_test::ProgramLaunch launch{host_path(ROTCHAMP_PROGRAM), c.arguments, "", root / "work", root / "scratch"};
    launch.environment = c.environment;
    const rotchamp_test::ProgramRun run = rotchamp_test::run_program(launch);
    // Read before the directory is removed. run_with is not used here because only the picture
    // matters.
    const std::string svg = rotchamp_test::read_file(root / "work" / "night.svg");
    std::error_code ignored;
    fs::remove_all(root, ignored);
    EXPECT_EQ(run.status, 0) << c.name << run.err;
    // Compares order and repeats too, so a label that is missing, left in the other language or
    // drawn in another place fails.
    EXPECT_EQ(picture_words(svg), c.words) << c.name;
  }
}

}  // namespace
