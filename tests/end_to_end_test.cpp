// Runs the built program in a fresh working directory and compares the exact
// bytes of standard output, standard error, the exit status and every file
// left in the directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "support/example_run.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"

namespace fs = std::filesystem;
using rotchamp_test::ProgramLaunch;
using rotchamp_test::ProgramRun;
using rotchamp_test::CLOSING;
using rotchamp_test::EXAMPLE;
using rotchamp_test::NAMED_OBJECT;
using rotchamp_test::NAMED_OBJECT_ERR;
using rotchamp_test::NAMED_OBJECT_OUT;
using rotchamp_test::SUMMARY;
using rotchamp_test::fault;
using rotchamp_test::golden;
using rotchamp_test::linear_notice;
using rotchamp_test::with;
using rotchamp_test::console;
using rotchamp_test::host_path;
using rotchamp_test::list_path_text;
using rotchamp_test::long_path_form;
using Output = rotchamp_test::ProgramLaunch::Output;

namespace {

// List file lines, CR LF ended.
std::string list(const std::vector<std::string>& lines) {
  // Starts empty, so a call without lines would give an empty file and not one blank line. The
  // result is the raw content of a list file: the table puts it in Case::files, where it is
  // compared byte for byte with no conversion of line breaks on the way.
  std::string bytes;
  // The last line gets its CR LF like the others: list({"0 0 0", "0 0 -0.00094"}) gives "0 0
  // 0\r\n0 0 -0.00094\r\n". A list written with bare \n, or without a break after its last image,
  // therefore fails its case. List lines expected on the screen are spelt with \n instead and go
  // through console() with the rest of standard output.
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The three summary lines of the example run with /T. The hourly figure keeps its minus sign; the
// per-image and total angles are the ones that come out positive. The figures hang together:
// 16.920 degrees an hour is 0.0047 a second, at 5 images a second that is 0.00094 per image (shown
// as 0.001), and 350 images make 0.329 degree over 350 / 5 = 70 seconds.
const std::string COUNTERCLOCKWISE_SUMMARY =
    "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
    "-> L'angle moyen est de : 0.001 Deg par image\n"
    "-> L'angle evalue est de : 0.329 Deg pour 70.00 sec.\n";
// The exposure the example's field rotation allows at the corner of a
// 256 x 256 image (0.0047 degree per second at 181 pixels).
const std::string CORNER_LINE = "-> Pose max pour 1 pixel de rotation au coin : 66.692 sec. (rayon 181 pixels)\n";
// Expected for /O 10 only, since the time is part of the text, with six decimals; runs with
// another offset spell out their own line, as the one with -10 does. It stands after the summary
// and after any exact-angle or exposure line, and before the list or the closing message. The same
// text serves clockwise and counterclockwise runs, because the direction changes the angles and
// not the time.
const std::string OFFSET_LINE = "-> Un Temps de 10.000000 sec. est ajoute a la sequence\n";
// Goes to standard error with status 2. It covers a negative count (minus infinity included), a
// negative rate, a count answered as 0 and a rate answered as NaN. Standard output then holds at
// most the question that was asked, with no summary, and an earlier rot.lst stays as it was. A
// rate of 0 is a different case: it ends with status 3 and the division fault, even beside a
// negative count.
const std::string NO_IMAGES =
    "Aucune image a lister : le nombre d'images et la cadence doivent etre positifs\n";
// The seven questions in the order they are asked, one line each. Runs that ask for everything
// expect the whole text; a run that gives some values expects only the remaining lines, in the
// same order. The run with just a latitude cuts the first line off with substr and find, so the
// latitude must stay first here. The answers do not appear in the expected output, as nothing
// echoes standard input.
const std::string QUESTIONS =
    "Latitude du lieu d'observation :\n"
    "Azimuth de l'objet :\n"
    "Hauteur de l'objet :\n"
    "Nombre d'images par secondes :\n"
    "Nombre total d'images :\n"
    "Abscisse du centre de l'image :\n"
    "Ordonnee du centre de l'image :\n";
// Longer than any fixed path buffer: two components of 200 characters.
const std::string LONG_DIRECTORY = std::string(200, 'd') + "/" + std::string(200, 'e');
// One answer per line, in the order of QUESTIONS: latitude, azimuth, altitude, rate, count and the
// two centre coordinates. Typed this way the values must give the same summary and list as EXAMPLE
// gives on the command line. The text is also fed to runs that should only print the usage text:
// if such a run went on to ask and compute, the questions and the report would show up in its
// output and fail the case.
const std::string SEVEN_ANSWERS = "49.5\n145.21\n61.7\n5\n350\n128\n128\n";

// Belongs to the runs with altitude 89.8 at latitude 45: 90 - 89.8 = 0.20 degree from the zenith,
// and the 0.846 degree per second of their summary rounds to 0.85. A run at another altitude needs
// its own text, as the one at 89.6 has with 0.40 and 0.42. When the linear list also strays too
// far, this notice comes first and linear_notice() follows it.
const std::string ZENITH_NOTICE =
    "Attention : l'objet passe a 0.20 Deg du zenith ; la rotation de champ y atteint 0.85 Deg par seconde\n";

// An object at the zenith at the position reading, seen from 45 degrees
// north, three images a second apart, with /FP 1000 9.
const std::string ZENITH_SUMMARY =
    "-> L'angle horaire est de : -5925069312.000 Deg (-1645852.587 Deg par sec.)\n"
    "-> L'angle moyen est de : -1645852.625 Deg par image\n"
    "-> L'angle evalue est de : -4937557.875 Deg pour 3.00 sec.\n"
    "-> La pose maximum est de : 68767048.000 sec. par image\n";

// A run whose images are so far apart that no hour angle of the sequence
// has a sine: the linear list overflows after the report.
const std::vector<std::string> FAULTING_RUN = {"-i", "1e-41", "-h", "1e-41", "/T", "-l", "-67.339701890", "-y",
                                               "2882", "-a", "3.057e+02", "-n", "2926.00000001", "-x", "39"};
// Shared by the two runs of FAULTING_RUN, with and without /FP, so that both must report the same
// before the same fault. The duration is 2926 images over a rate of 1e-41. The printed digits,
// about 2.92610e44 and not 2.926e44, are those of the rate held as a subnormal float, about
// 9.99967e-42. Reading or storing the rate in another precision would change this text. The count
// is typed as 2926.00000001 and used as 2926, which adds a notice on standard error.
const std::string FAULTING_REPORT =
    "-> L'angle horaire est de : 3.381 Deg (0.001 Deg par sec.)\n"
    "-> L'angle moyen est de : -93927554920776434609913785444022091776.000 Deg par image\n"
    "-> L'angle evalue est de : -274832025698191847668607736209208640536576.000 Deg pour "
    "292609777806729165676945344304411688407400448.00 sec.\n";

// A deep-sky object at 40 degrees of altitude, four images at the given rate:
// the last linear angle strays by about 0.05 degree.
std::vector<std::string> DEEP_SKY_4_IMAGES_AT(const std::string& images_per_second) {
  // The rate is passed as text so that it reaches the program exactly as written, and it alone
  // decides the duration: 4 / 0.0054 = 740.74 seconds, 4 / 0.0053 = 754.72. At 0.0053 the last
  // linear angle is -1.091 and the exact one -1.143, so the notice names 0.052 degree; at 0.0054
  // no notice may appear. The two rates thus hold the tolerance between them, and changing another
  // argument here moves both runs off that edge.
  return {"-l", "45", "-a", "120", "-h", "40", "-i", images_per_second, "-n", "4", "-x", "128", "-y", "128"};
}

// One run of the program: what it is given and all that it must leave behind. The table fills it
// by position, so a member inserted or moved here silently shifts the values of the entries
// wherever the types happen to fit; new members belong at the end, with a default. Entries may
// stop after files, and the remaining members then take their defaults. To set a later one, those
// before it must be written out, which is why {} often stands for directories.
struct Case {
  // Becomes the test's name and a part of its temporary directory's name. GoogleTest takes only
  // letters, digits and underscores here and wants each name once within the suite, so minus signs
  // are spelt out, as in AtAzimuthMinus180. The names of meridian_cases() count too, since both
  // lists end up in one suite.
  std::string name;
  // The arguments after the program's name, each passed as one argument with its spaces,
  // backslashes or emptiness kept. An empty vector and a vector holding one empty string are
  // different runs: the first prints the usage text and ends with 255, the second is noted as an
  // ignored argument and goes on to ask for the values.
  std::vector<std::string> arguments;
  // One line per question, in the order asked, ended by \n or by CR LF. When the text runs out,
  // the remaining questions get empty answers instead of waiting: with "3\n" and three questions
  // left, the count becomes 3 and both centre coordinates 0. An empty string is thus a run whose
  // input is at its end from the start.
  std::string input;                          // standard input
  // The complete text and not an excerpt, questions included. The table writes its breaks as \n
  // and Run passes it through console() before comparing. For runs whose standard output is full,
  // closed or a broken pipe it is empty, because there is nothing captured to compare.
  std::string out;                            // expected standard output ("\n" breaks)
  // Compared in full like standard output, so an empty string says that the run must print no
  // notice whatever. A new notice in the program therefore breaks every entry whose input sets it
  // off, even where the list itself stays the same. Several messages are expected in a fixed
  // order, for instance the notice on a text read in part before the fault that ends the run.
  std::string err;                            // expected standard error
  // The statuses the table expects: 0 for a finished run, help and version included; 1 when the
  // list or standard output could not be written where it was asked for; 2 for input that is
  // refused; 3 for an arithmetic fault; 255 for the usage text printed because there was no
  // argument. A list shown on the screen because its directory does not exist still counts as 1.
  int status = 0;
  // The exact set, so a file too many fails a run as surely as one too few, and {} means that none
  // may be left. A file put there through existing must be listed again with its old bytes if the
  // run should leave it alone: a refused run has "old list\r\n" in both places. Keys are relative
  // to the working directory and use "/" on every platform, even where the run was given a path
  // with backslashes.
  std::map<std::string, std::string> files;   // every file expected afterwards, by relative path
  // Paths relative to the working directory, made with their parents, so "sub/dir" makes both
  // levels. A run with /P into a directory that should work has to list it here. The runs given
  // "nowhere" leave it out on purpose of the case: they expect the message on standard error, the
  // list on the screen and status 1, and no new directory with a list in it.
  std::vector<std::string> directories = {};  // made before the run
  // Bytes written before the program starts, by the same kind of path as in files. An old rot.lst
  // shows which of two things happened to it: a good run must replace it completely, while a run
  // that is refused, stopped by a fault while computing the list or unable to finish writing must
  // leave the old bytes in place.
  std::map<std::string, std::string> existing = {};  // files present before the run
  // With 0 there is no limit. The limit holds for captured standard output as well as for the
  // list: the long screen list is expected to stop after exactly 1000 bytes. A case that is meant
  // to fail on the list file must therefore keep its report below the limit, as the summary of
  // FailedWriteKeepsThePreviousList does, or it would fail on standard output instead.
  long file_size_limit = 0;                   // bytes; the case is skipped where no limit can be set
  // Anything but CAPTURED gives the program a standard output it cannot write to. The status,
  // standard error and the files are still checked, and that is the substance of these cases: the
  // message has to carry the system's own reason, and rot.lst has to be written all the same when
  // the run has a list file to write.
  Output output = Output::CAPTURED;           // where standard output goes; skipped on Windows unless captured
};

// The runs written out by hand. Each entry stands alone, since every run gets a directory of its
// own, so entries can be added or moved without touching their neighbours. The texts they share
// are the risk: an edit to SUMMARY, CLOSING or one of the constants above changes what every entry
// using it expects. Runs that differ only by the sign or the way of giving an azimuth are built in
// meridian_cases() instead.
std::vector<Case> cases() {
  // The list of the example, loaded once and expected by many entries that reach it by different
  // ways: from arguments, from typed answers, with decimal commas, or in another directory. If
  // only one of these entries fails, look at how that run reads its input or finds its path; if
  // all fail together, the angles or the format of the list have changed.
  const std::string typical_list = golden("typical_rot.lst");
  // The same images in the form that /S prints. It goes into the expected standard output and
  // never into files, since the two forms differ: for an image of the example the screen shows
  // "128.0 128.0 -0.001" where the linear list file has "128 128 -0.00094" and CR LF.
  const std::string screen_lines = golden("typical_screen_lines.txt");
  // Read an entry as name, arguments, input, output, errors, status, files, then the optional
  // members. In with(EXAMPLE, {"-n", "-5"}) the added -5 must be the count in force, or the
  // refusal expected there would not come. The figures can be checked by hand: 10.5 images at 5 a
  // second last 2.10 seconds, and the count is rounded up to 11 lines, whose angles run from 0 to
  // 10 x -0.00094 = -0.0094. Linear list files keep three significant digits, so a centre of 1024
  // reads 1.02e+03; exact lists write 1024.
  return {
      // The run from the command line to the list.
      {"TypicalRunWritesTheListAndTheClosingMessage", EXAMPLE, "", SUMMARY + CLOSING, "", 0,
       {{"rot.lst", typical_list}}},
      {"CounterclockwiseWithOffsetStartsAtThePositiveOffsetRotation", with(EXAMPLE, {"/T", "/O", "10"}), "",
       COUNTERCLOCKWISE_SUMMARY + OFFSET_LINE + CLOSING, "", 0,
       {{"rot.lst", golden("counterclockwise_offset_rot.lst")}}},
      {"OffsetStartsAtTheRotationDuringThatTime", with(EXAMPLE, {"/O", "-10"}), "",
       SUMMARY + "-> Un Temps de -10.000000 sec. est ajoute a la sequence\n" + CLOSING, "", 0,
       {{"rot.lst", golden("offset_rot.lst")}}},
      {"OpticsAddTheMaximumExposureLine", with(EXAMPLE, {"/FP", "1000", "9"}), "",
       SUMMARY + "-> La pose maximum est de : 0.260 sec. par image\n" + CORNER_LINE + CLOSING, "", 0,
       {{"rot.lst", typical_list}}},
      {"OpticsWithoutPixelSizePrintOnlyTheCornerExposure", with(EXAMPLE, {"/FP", "1000"}), "",
       SUMMARY + CORNER_LINE + CLOSING, "", 0, {{"rot.lst", typical_list}}},
      {"ScreenFormWritesNoFile", with(EXAMPLE, {"/S"}), "", SUMMARY + screen_lines, "", 0, {}},
      {"ValueEqualToAnOptionNameIsBothValueAndOption", with(EXAMPLE, {"/P", "/S"}), "", SUMMARY + screen_lines, "",
       0, {}},
      {"FractionalCountGivesCeilingLines", {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5", "-n", "10.5",
       "-x", "1024", "-y", "-0.5"}, "",
       "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.001 Deg par image\n"
       "-> L'angle evalue est de : -0.010 Deg pour 2.10 sec.\n" + CLOSING,
       "", 0,
       {{"rot.lst", list({"1.02e+03 -0.5 0", "1.02e+03 -0.5 -0.00094", "1.02e+03 -0.5 -0.00188",
                          "1.02e+03 -0.5 -0.00282", "1.02e+03 -0.5 -0.00376", "1.02e+03 -0.5 -0.0047",
                          "1.02e+03 -0.5 -0.00564", "1.02e+03 -0.5 -0.00658", "1.02e+03 -0.5 -0.00752",
                          "1.02e+03 -0.5 -0.00846", "1.02e+03 -0.5 -0.0094"})}}},
      // Counts and rates that give no list are refused before the summary and
      // leave rot.lst as it was; a rate of 0 still divides by zero.
      {"NegativeCountIsRefusedAndKeepsTheList", with(EXAMPLE, {"-n", "-5"}), "", "", NO_IMAGES, 2,
       {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},
      {"NegativeCountOnScreenIsRefused", with(EXAMPLE, {"-n", "-5", "/S"}), "", "", NO_IMAGES, 2, {}},
      {"NegativeInfiniteCountIsRefused", with(EXAMPLE, {"-n", "-INF"}), "", "", NO_IMAGES, 2, {}},
      {"NegativeRateIsRefusedAndKeepsTheList", with(EXAMPLE, {"-i", "-5"}), "", "", NO_IMAGES, 2,
       {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},
      {"ZeroCountAnswerIsRefused", with(EXAMPLE, {"-n", "0"}), "0\n", "Nombre total d'images :\n", NO_IMAGES, 2,
       {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},
      {"NanRateAnswerIsRefused", with(EXAMPLE, {"-i", "+NAN"}), "-NAN\n", "Nombre d'images par secondes :\n",
       NO_IMAGES, 2, {}},
      {"ZeroRateDividesByZeroWhateverTheCount", with(EXAMPLE, {"-i", "0", "-n", "-5"}), "-0\n",
       "Nombre d'images par secondes :\n", fault("Divide by 0"), 3, {}},
      {"ExistingListIsReplaced", EXAMPLE, "", SUMMARY + CLOSING, "", 0, {{"rot.lst", typical_list}}, {},
       {{"rot.lst", "old list\r\n"}}},
      {"WorkingDirectoryReceivesTheList", with(EXAMPLE, {"/P", "wks"}), "", SUMMARY + CLOSING, "", 0,
       {{"wks/rot.lst", typical_list}}, {"wks"}},
      {"BackslashEndedWorkingDirectoryReceivesTheList", with(EXAMPLE, {"/P", "wks\\"}), "", SUMMARY + CLOSING, "",
       0, {{"wks/rot.lst", typical_list}}, {"wks"}},
      {"BackslashDirectoryReceivesTheList", with(EXAMPLE, {"/P", "sub\\dir"}), "", SUMMARY + CLOSING, "", 0,
       {{"sub/dir/rot.lst", typical_list}}, {"sub/dir"}},
      {"BackslashEndedBackslashDirectoryReceivesTheList", with(EXAMPLE, {"/P", "sub\\dir\\"}), "", SUMMARY + CLOSING,
       "", 0, {{"sub/dir/rot.lst", typical_list}}, {"sub/dir"}},
      {"WorkingDirectoryOfAnyLengthReceivesTheList", with(EXAMPLE, {"/P", LONG_DIRECTORY}), "", SUMMARY + CLOSING,
       "", 0, {{LONG_DIRECTORY + "/rot.lst", typical_list}}, {LONG_DIRECTORY}},
      {"MissingDirectorySendsTheListToTheScreenAndSaysSo", with(EXAMPLE, {"-n", "3", "/P", "nowhere"}), "",
       "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.001 Deg par image\n"
       "-> L'angle evalue est de : -0.003 Deg pour 0.60 sec.\n"
       "128.0 128.0 0.000\n128.0 128.0 -0.001\n128.0 128.0 -0.002\n",
       "Impossible de creer " + list_path_text("nowhere") + " : No such file or directory. Liste affichee a l'ecran.\n",
       1, {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},
      {"FailedWriteKeepsThePreviousList", EXAMPLE, "", SUMMARY, "Erreur d'ecriture de rot.lst : File too large\n", 1,
       {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}, 1000},

      // Faults and refusals.
      {"OverflowingArgumentStopsTheScan", {"-l", "1e39", "-a", "abc"}, "", "", fault("Overflow"), 3, {}},
      {"ZeroRateAnswerDividesByZero", {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-n", "350", "-x", "128", "-y",
       "128"}, "0\n", "Nombre d'images par secondes :\n", fault("Divide by 0"), 3, {}},
      {"InfiniteLatitudeIsOutOfTheCosineDomain", with(EXAMPLE, {"-l", "+INF"}), "", "",
       "Attention : latitude +INF hors de -90..90 degres\n" + fault("Domain"), 3, {}},
      {"TinyRateOverflowsThePerImageAngle", with(EXAMPLE, {"-i", "1e-45"}), "", "", fault("Overflow"), 3, {}},
      {"OverflowingAngleSumKeepsThePreviousList",
       with(EXAMPLE, {"-h", "90", "-i", "1e-30", "-n", "1000", "/O", "2.6e32"}), "",
       "-> L'angle horaire est de : -4469177856.000 Deg (-1241438.293 Deg par sec.)\n"
       "-> L'angle moyen est de : -1241438279573035102461229563583135744.000 Deg par image\n"
       "-> L'angle evalue est de : -1241438279573035102461229563583135744000.000 Deg pour "
       "999999996828923214223296205684736.00 sec.\n"
       "-> Un Temps de 260000000890026668131366165544960.000000 sec. est ajoute a la sequence\n",
       fault("Overflow"), 3, {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},
      {"OverflowingAngleSumOnScreenKeepsTheShownLines",
       with(EXAMPLE, {"-h", "90", "-i", "1e-30", "-n", "1000", "/O", "2.6e32", "/S"}), "",
       golden("overflowing_sum_screen.txt"),
       fault("Overflow"), 3, {}},
      {"OverflowingAnswerStopsAfterItsQuestion", with(EXAMPLE, {"-h", "x"}), "1e39x\n", "Hauteur de l'objet :\n",
       "Attention : \"x\" lu comme 0\n" + fault("Overflow"), 3, {}},
      {"HugeCountIsRefusedBeforeTheComputation", with(EXAMPLE, {"-n", "16777218"}), "", "",
       "Nombre total d'images trop grand (maximum 16777216)\n", 2, {}},
      {"InfiniteCountIsRefused", with(EXAMPLE, {"-n", "+INF"}), "", "",
       "Nombre total d'images trop grand (maximum 16777216)\n", 2, {}},

      // Usage text and questions.
      {"NoArgumentPrintsTheUsageText", {}, SEVEN_ANSWERS, golden("usage.txt"), "", 255, {}},
      {"UnknownArgumentAsksEveryValue", {"hello"}, SEVEN_ANSWERS, QUESTIONS + SUMMARY + CLOSING,
       "Attention : argument \"hello\" ignore\n", 0,
       {{"rot.lst", typical_list}}},
      {"EmptyArgumentSuppressesTheUsageText", {""}, "49.5\r\n145.21\r\n61.7\r\n5\r\n350\r\n128\r\n128\r\n",
       QUESTIONS + SUMMARY + CLOSING, "Attention : argument \"\" ignore\n", 0, {{"rot.lst", typical_list}}},
      {"OnlyMissingValuesAreAsked", {"-l", "45"}, "145.21\n61.7\n5\n350\n128\n128\n",
       "Azimuth de l'objet :\nHauteur de l'objet :\nNombre d'images par secondes :\nNombre total d'images :\n"
       "Abscisse du centre de l'image :\nOrdonnee du centre de l'image :\n"
       "-> L'angle horaire est de : -18.422 Deg (-0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.001 Deg par image\n"
       "-> L'angle evalue est de : -0.358 Deg pour 70.00 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", golden("latitude_45_rot.lst")}}},
      {"NanZeroAndUpperCaseValuesAreAsked", with(EXAMPLE, {"-l", "+NAN", "-a", "0", "-H", "5"}), "49.5\n145.21\n",
       "Latitude du lieu d'observation :\nAzimuth de l'objet :\n" + SUMMARY + CLOSING,
       "Attention : argument \"-H\" ignore\nAttention : argument \"5\" ignore\n", 0,
       {{"rot.lst", typical_list}}},
      {"LongAnswerIsReadWhole", with(EXAMPLE, {"-a", "x"}), "145.2100000000000000000000000000000000001\n",
       "Azimuth de l'objet :\n" + SUMMARY + CLOSING, "Attention : \"x\" lu comme 0\n", 0, {{"rot.lst", typical_list}}},
      {"EndOfInputGivesEmptyAnswers", {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5"}, "3\n",
       "Nombre total d'images :\nAbscisse du centre de l'image :\nOrdonnee du centre de l'image :\n"
       "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.001 Deg par image\n"
       "-> L'angle evalue est de : -0.003 Deg pour 0.60 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"0 0 0", "0 0 -0.00094", "0 0 -0.00188"})}}},
      {"EmptyAbscissaAnswerWritesZeroCentres", with(EXAMPLE, {"-n", "2", "-x", "0"}), "\n",
       "Abscisse du centre de l'image :\n"
       "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.001 Deg par image\n"
       "-> L'angle evalue est de : -0.002 Deg pour 0.40 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"0 128 0", "0 128 -0.00094"})}}},
      // What users get wrong.
      {"DecimalCommaIsReadAsAPoint", with(EXAMPLE, {"-l", "49,5", "-a", "145,21", "-h", "61,7"}), "",
       SUMMARY + CLOSING, "", 0, {{"rot.lst", typical_list}}},
      {"TextsReadInPartAreNamedWhenRead", with(EXAMPLE, {"-l", "quarante-neuf", "-x", "128px"}), "49,5abc\n",
       "Latitude du lieu d'observation :\n" + SUMMARY + CLOSING,
       "Attention : \"quarante-neuf\" lu comme 0\nAttention : \"128px\" lu comme 128\n"
       "Attention : \"49,5abc\" lu comme 49.5\n",
       0, {{"rot.lst", typical_list}}},
      {"IgnoredArgumentsAreNamed", with(EXAMPLE, {"/T", "abc", "/p", "/tmp/wks", "-L", "49.5", "/P", "/S"}), "",
       COUNTERCLOCKWISE_SUMMARY + golden("counterclockwise_screen_lines.txt"),
       "Attention : argument \"abc\" ignore\nAttention : argument \"/p\" ignore\n"
       "Attention : argument \"/tmp/wks\" ignore\nAttention : argument \"-L\" ignore\n"
       "Attention : argument \"49.5\" ignore\n",
       0, {}},
      {"HelpPrintsTheUsageTextAndDoesNothingElse", with(EXAMPLE, {"--help", "-l", "abc"}), "", golden("usage.txt"),
       "", 0, {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},
      {"QuestionMarkPrintsTheUsageText", {"-?"}, SEVEN_ANSWERS, golden("usage.txt"), "", 0, {}},
      {"SlashQuestionMarkPrintsTheUsageText", {"hello", "/?", "--version"}, "", golden("usage.txt"), "", 0, {}},
      {"VersionPrintsTheVersion", {"-l", "45", "--version", "--help"}, "", "rotchamp 0.6a\n", "", 0, {}},
      {"CounterclockwiseFlipsAPositiveRate", with(EXAMPLE, {"-a", "20", "-n", "4", "/T"}), "",
       "-> L'angle horaire est de : 19.361 Deg (0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.001 Deg par image\n"
       "-> L'angle evalue est de : -0.004 Deg pour 0.80 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"128 128 0", "128 128 -0.00108", "128 128 -0.00215", "128 128 -0.00323"})}}},
      {"ClockwiseKeepsAPositiveRate", with(EXAMPLE, {"-a", "20", "-n", "4"}), "",
       "-> L'angle horaire est de : 19.361 Deg (0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : 0.001 Deg par image\n"
       "-> L'angle evalue est de : 0.004 Deg pour 0.80 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"128 128 0", "128 128 0.00108", "128 128 0.00215", "128 128 0.00323"})}}},
      {"CounterclockwiseFlipsAPositiveRateOnScreen", with(EXAMPLE, {"-a", "20", "-n", "4", "/T", "/S"}), "",
       "-> L'angle horaire est de : 19.361 Deg (0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.001 Deg par image\n"
       "-> L'angle evalue est de : -0.004 Deg pour 0.80 sec.\n"
       "128.0 128.0 0.000\n128.0 128.0 -0.001\n128.0 128.0 -0.002\n128.0 128.0 -0.003\n",
       "", 0, {}},
      {"CounterclockwiseFlipsTheOffsetOfAPositiveRate", with(EXAMPLE, {"-a", "20", "-n", "4", "/T", "/O", "10"}), "",
       "-> L'angle horaire est de : 19.361 Deg (0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.001 Deg par image\n"
       "-> L'angle evalue est de : -0.004 Deg pour 0.80 sec.\n" + OFFSET_LINE + CLOSING,
       "", 0, {{"rot.lst", list({"128 128 -0.0538", "128 128 -0.0549", "128 128 -0.0559", "128 128 -0.057"})}}},
      {"CounterclockwiseOnScreenForASouthernObject", with(EXAMPLE, {"/T", "/S"}), "",
       COUNTERCLOCKWISE_SUMMARY + golden("counterclockwise_screen_lines.txt"), "", 0, {}},
      {"PositionsOutOfRangeAreNoticed", with(EXAMPLE, {"-l", "95", "-h", "-5", "-n", "2"}), "",
       "-> L'angle horaire est de : 1.081 Deg (0.000 Deg par sec.)\n"
       "-> L'angle moyen est de : 0.000 Deg par image\n"
       "-> L'angle evalue est de : 0.000 Deg pour 0.40 sec.\n" + CLOSING,
       "Attention : latitude 95 hors de -90..90 degres\nAttention : hauteur -5 hors de 0..90 degres\n", 0,
       {{"rot.lst", list({"128 128 0", "128 128 6e-05"})}}},
      {"LatitudeEdgeIsNotNoticed", with(EXAMPLE, {"-l", "-90", "-h", "45", "-n", "1"}), "",
       "-> L'angle horaire est de : -0.000 Deg (-0.000 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.000 Deg par image\n"
       "-> L'angle evalue est de : -0.000 Deg pour 0.20 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"128 128 0"})}}},
      // The exact list.
      {"ExactListCarriesEachImagesOwnAngle", with(EXAMPLE, {"/E"}), "",
       SUMMARY + "-> L'angle exact est de : -0.331 Deg pour 70.00 sec.\n" + CLOSING, "", 0,
       {{"rot.lst", golden("exact_rot.lst")}}},
      {"ExactListOnScreen", with(EXAMPLE, {"-n", "3", "-x", "1024", "-y", "768.25", "/E", "/S"}), "",
       "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.001 Deg par image\n"
       "-> L'angle evalue est de : -0.003 Deg pour 0.60 sec.\n"
       "-> L'angle exact est de : -0.003 Deg pour 0.60 sec.\n"
       "1024.0 768.2 0.000\n1024.0 768.2 -0.001\n1024.0 768.2 -0.002\n",
       "", 0, {}},
      {"ExactListWithOffsetStartsAtTheRotationOfThatTime",
       {"-l", "45", "-a", "150", "-h", "40", "-i", "0.05", "-n", "3", "-x", "1024", "-y", "768", "/O", "3600", "/E"},
       "",
       "-> L'angle horaire est de : -12.023 Deg (-0.003 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.067 Deg par image\n"
       "-> L'angle evalue est de : -0.200 Deg pour 60.00 sec.\n"
       "-> L'angle exact est de : -0.241 Deg pour 60.00 sec.\n"
       "-> Un Temps de 3600.000000 sec. est ajoute a la sequence\n" + CLOSING,
       "", 0, {{"rot.lst", list({"1024 768 -13.391", "1024 768 -13.472", "1024 768 -13.552"})}}},
      {"ExactListCounterclockwiseWithOffset",
       {"-l", "45", "-a", "150", "-h", "40", "-i", "0.05", "-n", "3", "-x", "1024", "-y", "768", "/O", "3600", "/T",
        "/E"},
       "",
       "-> L'angle horaire est de : -12.023 Deg (-0.003 Deg par sec.)\n"
       "-> L'angle moyen est de : 0.067 Deg par image\n"
       "-> L'angle evalue est de : 0.200 Deg pour 60.00 sec.\n"
       "-> L'angle exact est de : 0.241 Deg pour 60.00 sec.\n"
       "-> Un Temps de 3600.000000 sec. est ajoute a la sequence\n" + CLOSING,
       "", 0, {{"rot.lst", list({"1024 768 13.391", "1024 768 13.472", "1024 768 13.552"})}}},
      {"ExactListCounterclockwiseInTheSouth",
       {"-l", "-31.3", "-a", "330", "-h", "40", "-i", "0.05", "-n", "3", "-x", "128", "-y", "128", "/T", "/E", "/S"},
       "",
       "-> L'angle horaire est de : 14.528 Deg (0.004 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.081 Deg par image\n"
       "-> L'angle evalue est de : -0.242 Deg pour 60.00 sec.\n"
       "-> L'angle exact est de : -0.242 Deg pour 60.00 sec.\n"
       "128.0 128.0 0.000\n128.0 128.0 -0.081\n128.0 128.0 -0.161\n",
       "", 0, {}},
      {"ExactListForAnAnsweredAzimuthOfZero", {"-l", "45", "-h", "70", "-i", "1", "-n", "3", "-x", "128", "-y", "128",
       "/E"}, "0\n",
       "Azimuth de l'objet :\n"
       "-> L'angle horaire est de : 31.094 Deg (0.009 Deg par sec.)\n"
       "-> L'angle moyen est de : 0.009 Deg par image\n"
       "-> L'angle evalue est de : 0.026 Deg pour 3.00 sec.\n"
       "-> L'angle exact est de : 0.026 Deg pour 3.00 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"128 128 0.000", "128 128 0.009", "128 128 0.017"})}}},
      {"ExactListAtThePrimeVertical", {"-l", "45", "-a", "270", "-h", "30", "-i", "1", "-n", "2", "-x", "128", "-y",
       "128", "/E"}, "",
       "-> L'angle horaire est de : -0.000 Deg (-0.000 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.000 Deg par image\n"
       "-> L'angle evalue est de : -0.000 Deg pour 2.00 sec.\n"
       "-> L'angle exact est de : 0.000 Deg pour 2.00 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"128 128 0.000", "128 128 0.000"})}}},

      {"ExactListOfAnInfiniteOffsetIsOutOfTheSinesDomain", with(EXAMPLE, {"/O", "+INF", "/E"}), "", "",
       fault("Domain"), 3, {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},

      // Notices on the accuracy of the list, once it is out.
      {"ZenithPassIsNoticedAfterTheList", with(EXAMPLE, {"-l", "45", "-a", "178", "-h", "89.8", "-i", "0.1", "-n", "3",
       "/E"}), "",
       "-> L'angle horaire est de : -3044.865 Deg (-0.846 Deg par sec.)\n"
       "-> L'angle moyen est de : -8.458 Deg par image\n"
       "-> L'angle evalue est de : -25.374 Deg pour 30.00 sec.\n"
       "-> L'angle exact est de : -24.213 Deg pour 30.00 sec.\n" + CLOSING,
       ZENITH_NOTICE, 0, {{"rot.lst", list({"128 128 0.000", "128 128 -8.440", "128 128 -16.609"})}}},
      {"ZenithPassIsNoticedAfterTheScreenFallback", with(EXAMPLE, {"-l", "45", "-a", "178", "-h", "89.8", "-i", "0.1",
       "-n", "3", "/E", "/P", "nowhere"}), "",
       "-> L'angle horaire est de : -3044.865 Deg (-0.846 Deg par sec.)\n"
       "-> L'angle moyen est de : -8.458 Deg par image\n"
       "-> L'angle evalue est de : -25.374 Deg pour 30.00 sec.\n"
       "-> L'angle exact est de : -24.213 Deg pour 30.00 sec.\n"
       "128.0 128.0 0.000\n128.0 128.0 -8.440\n128.0 128.0 -16.609\n",
       "Impossible de creer " + list_path_text("nowhere") + " : No such file or directory. Liste affichee a l'ecran.\n" +
           ZENITH_NOTICE,
       1, {}},
      {"ZenithPassComesBeforeTheLinearNotice", with(EXAMPLE, {"-l", "45", "-a", "178", "-h", "89.8", "-i", "0.1",
       "-n", "3"}), "",
       "-> L'angle horaire est de : -3044.865 Deg (-0.846 Deg par sec.)\n"
       "-> L'angle moyen est de : -8.458 Deg par image\n"
       "-> L'angle evalue est de : -25.374 Deg pour 30.00 sec.\n" + CLOSING,
       ZENITH_NOTICE + linear_notice("0.307"), 0, {{"rot.lst", list({"128 128 0", "128 128 -8.46", "128 128 -16.9"})}}},
      {"PassFartherThanHalfADegreeIsNotNoticed", {"-l", "45", "-a", "103.3372", "-h", "87.2351", "-i", "0.1", "-n",
       "180", "-x", "128", "-y", "128", "/E", "/S"}, "",
       "-> L'angle horaire est de : -50.858 Deg (-0.014 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.141 Deg par image\n"
       "-> L'angle evalue est de : -25.429 Deg pour 1800.00 sec.\n"
       "-> L'angle exact est de : -148.039 Deg pour 1800.00 sec.\n" + golden("zenith_pass_exact_screen_lines.txt"),
       "", 0, {}},
      {"LinearListJustBelowTheToleranceIsNotNoticed", DEEP_SKY_4_IMAGES_AT("0.0054"), "",
       "-> L'angle horaire est de : -6.941 Deg (-0.002 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.357 Deg par image\n"
       "-> L'angle evalue est de : -1.428 Deg pour 740.74 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"128 128 0", "128 128 -0.357", "128 128 -0.714", "128 128 -1.07"})}}},
      {"LinearListJustAboveTheToleranceIsNoticed", DEEP_SKY_4_IMAGES_AT("0.0053"), "",
       "-> L'angle horaire est de : -6.941 Deg (-0.002 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.364 Deg par image\n"
       "-> L'angle evalue est de : -1.455 Deg pour 754.72 sec.\n" + CLOSING,
       linear_notice("0.052"), 0, {{"rot.lst", list({"128 128 0", "128 128 -0.364", "128 128 -0.728", "128 128 -1.09"})}}},
      {"ExactListHasNoLinearNotice", with(DEEP_SKY_4_IMAGES_AT("0.0053"), {"/E"}), "",
       "-> L'angle horaire est de : -6.941 Deg (-0.002 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.364 Deg par image\n"
       "-> L'angle evalue est de : -1.455 Deg pour 754.72 sec.\n"
       "-> L'angle exact est de : -1.548 Deg pour 754.72 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"128 128 0.000", "128 128 -0.370", "128 128 -0.750", "128 128 -1.143"})}}},
      {"LinearNoticeComesAfterTheScreenList", with(DEEP_SKY_4_IMAGES_AT("0.0053"), {"/S"}), "",
       "-> L'angle horaire est de : -6.941 Deg (-0.002 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.364 Deg par image\n"
       "-> L'angle evalue est de : -1.455 Deg pour 754.72 sec.\n"
       "128.0 128.0 0.000\n128.0 128.0 -0.364\n128.0 128.0 -0.728\n128.0 128.0 -1.091\n",
       linear_notice("0.052"), 0, {}},
      {"LinearNoticeIsReducedToLessThanAHalfTurn", {"-l", "45", "-a", "180", "-h", "80", "-i", "0.001", "-n", "1000",
       "-x", "1", "-y", "1", "/S"}, "", golden("linear_error_beyond_a_turn_screen.txt"), linear_notice("98.236"), 0,
       {}},
      {"ZenithPassJustInsideTheThresholdIsNoticed", {"-l", "45", "-a", "180", "-h", "89.6", "-i", "1", "-n", "3", "-x",
       "1", "-y", "1", "/S", "/E"}, "",
       "-> L'angle horaire est de : -1523.341 Deg (-0.423 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.423 Deg par image\n"
       "-> L'angle evalue est de : -1.269 Deg pour 3.00 sec.\n"
       "-> L'angle exact est de : -1.269 Deg pour 3.00 sec.\n"
       "1.0 1.0 0.000\n1.0 1.0 -0.423\n1.0 1.0 -0.846\n",
       "Attention : l'objet passe a 0.40 Deg du zenith ; la rotation de champ y atteint 0.42 Deg par seconde\n", 0, {}},
      {"ExponentBeyondEveryIntegerStillOverflows", with(EXAMPLE, {"-l", "1e9223372036854775808"}), "", "",
       fault("Overflow"), 3, {}},

      // Standard output that cannot be written: the run fails and says why;
      // the list file is written all the same.
      {"FullStandardOutputFailsTheScreenList", with(EXAMPLE, {"/S"}), "", "",
       "Erreur d'ecriture sur la sortie standard : No space left on device\n", 1, {}, {}, {}, 0, Output::FULL},
      {"ClosedStandardOutputFailsTheScreenList", with(EXAMPLE, {"/S"}), "", "",
       "Erreur d'ecriture sur la sortie standard : Bad file descriptor\n", 1, {}, {}, {}, 0, Output::CLOSED},
      {"BrokenPipeFailsTheScreenList", with(EXAMPLE, {"/S"}), "", "",
       "Erreur d'ecriture sur la sortie standard : Broken pipe\n", 1, {}, {}, {}, 0, Output::BROKEN_PIPE},
      {"FullStandardOutputStillWritesTheList", EXAMPLE, "", "",
       "Erreur d'ecriture sur la sortie standard : No space left on device\n", 1, {{"rot.lst", typical_list}}, {},
       {{"rot.lst", "old list\r\n"}}, 0, Output::FULL},
      // The list file must not take the closed descriptor's number.
      {"ClosedStandardOutputStillWritesTheList", EXAMPLE, "", "",
       "Erreur d'ecriture sur la sortie standard : Bad file descriptor\n", 1, {{"rot.lst", typical_list}}, {}, {}, 0,
       Output::CLOSED},
      {"ScreenListPastTheFileSizeLimitFails", with(EXAMPLE, {"/S"}), "", (SUMMARY + screen_lines).substr(0, 1000),
       "Erreur d'ecriture sur la sortie standard : File too large\n", 1, {}, {}, {}, 1000},
      // The exposure the field rotation allows at the corner: the rate is the
      // fastest over the sequence, so a zenith pass counts.
      {"CornerExposureDueEastWhereTheFieldHardlyTurns",
       {"-l", "45", "-a", "90", "-h", "30", "-i", "0.1", "-n", "3", "-x", "1024", "-y", "768", "/FP", "1000", "9"}, "",
       "-> L'angle horaire est de : 0.000 Deg (0.000 Deg par sec.)\n"
       "-> L'angle moyen est de : 0.000 Deg par image\n"
       "-> L'angle evalue est de : 0.000 Deg pour 30.00 sec.\n"
       "-> La pose maximum est de : 0.143 sec. par image\n"
       "-> Pose max pour 1 pixel de rotation au coin : 12712.335 sec. (rayon 1280 pixels)\n" + CLOSING,
       "", 0, {{"rot.lst", list({"1.02e+03 768 0", "1.02e+03 768 6.12e-11", "1.02e+03 768 1.22e-10"})}}},
      {"CornerExposureDueSouth",
       {"-l", "45", "-a", "180", "-h", "30", "-i", "0.1", "-n", "3", "-x", "1024", "-y", "768", "/FP", "1000", "9"}, "",
       "-> L'angle horaire est de : -12.280 Deg (-0.003 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.034 Deg par image\n"
       "-> L'angle evalue est de : -0.102 Deg pour 30.00 sec.\n"
       "-> La pose maximum est de : 0.143 sec. par image\n"
       "-> Pose max pour 1 pixel de rotation au coin : 13.121 sec. (rayon 1280 pixels)\n" + CLOSING,
       "", 0, {{"rot.lst", list({"1.02e+03 768 0", "1.02e+03 768 -0.0341", "1.02e+03 768 -0.0682"})}}},
      {"CornerExposureOfAZenithPass",
       {"-l", "45", "-a", "178", "-h", "89.8", "-i", "0.1", "-n", "3", "-x", "1024", "-y", "768", "/FP", "1000", "9"},
       "",
       "-> L'angle horaire est de : -3044.865 Deg (-0.846 Deg par sec.)\n"
       "-> L'angle moyen est de : -8.458 Deg par image\n"
       "-> L'angle evalue est de : -25.374 Deg pour 30.00 sec.\n"
       "-> La pose maximum est de : 35.361 sec. par image\n"
       "-> Pose max pour 1 pixel de rotation au coin : 0.053 sec. (rayon 1280 pixels)\n" + CLOSING,
       ZENITH_NOTICE + linear_notice("0.307"), 0,
       {{"rot.lst", list({"1.02e+03 768 0", "1.02e+03 768 -8.46", "1.02e+03 768 -16.9"})}}},

      // Where the field hardly turns (at the pole), the exposure is unlimited;
      // through the zenith itself (an altitude of 90 typed, the reading within
      // the sequence) the field turns half a turn at once.
      {"CornerExposureAtThePoleIsUnlimited",
       {"-l", "90", "-a", "100", "-h", "30", "-i", "1", "-n", "3", "-x", "640", "-y", "480", "/FP", "2000", "2.9",
        "/S"}, "",
       "-> L'angle horaire est de : -0.000 Deg (-0.000 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.000 Deg par image\n"
       "-> L'angle evalue est de : -0.000 Deg pour 3.00 sec.\n"
       "-> La pose maximum est de : 0.023 sec. par image\n"
       "-> Pose max pour 1 pixel de rotation au coin : illimitee (rayon 800 pixels)\n"
       "640.0 480.0 0.000\n640.0 480.0 -0.000\n640.0 480.0 -0.000\n",
       "", 0, {}},
      {"CornerExposureAtTheZenithIsNone",
       {"-l", "45", "-a", "180", "-h", "90", "-i", "1", "-n", "3", "-x", "1", "-y", "1", "/FP", "1000", "9", "/S"}, "",
       ZENITH_SUMMARY + "-> Pose max pour 1 pixel de rotation au coin : 0.000 sec. (rayon 1 pixels)\n"
       "1.0 1.0 0.000\n1.0 1.0 -1645852.625\n1.0 1.0 -3291705.250\n",
       "Attention : l'objet passe a 0.00 Deg du zenith ; la rotation de champ y atteint inf Deg par seconde\n" +
           linear_notice("45.253"),
       0, {}},
      {"CornerExposureThroughTheZenithIsNone",
       {"-l", "20", "-a", "90", "-h", "90", "-i", "1", "-n", "3", "-x", "1", "-y", "1", "/FP", "1000", "9", "/S", "/O",
        "-1"}, "",
       "-> L'angle horaire est de : 14.133 Deg (0.004 Deg par sec.)\n"
       "-> L'angle moyen est de : 0.004 Deg par image\n"
       "-> L'angle evalue est de : 0.012 Deg pour 3.00 sec.\n"
       "-> La pose maximum est de : 68767048.000 sec. par image\n"
       "-> Pose max pour 1 pixel de rotation au coin : 0.000 sec. (rayon 1 pixels)\n"
       "-> Un Temps de -1.000000 sec. est ajoute a la sequence\n"
       "1.0 1.0 -0.004\n1.0 1.0 0.000\n1.0 1.0 0.004\n",
       "Attention : l'objet passe a 0.00 Deg du zenith ; la rotation de champ y atteint inf Deg par seconde\n" +
           linear_notice("179.997"),
       0, {}},
      // Once past the zenith, the field of an object that went right through
      // it turns at half the Earth's rate times sin(latitude): 1 / (sqrt 2 x
      // 0.0014772 degree per second).
      {"CornerExposureAfterTheZenith",
       {"-l", "45", "-a", "180", "-h", "90", "-i", "1", "-n", "3", "-x", "1", "-y", "1", "/FP", "1000", "9", "/S", "/O",
        "1"}, "",
       ZENITH_SUMMARY + "-> Pose max pour 1 pixel de rotation au coin : 27426.883 sec. (rayon 1 pixels)\n"
       "-> Un Temps de 1.000000 sec. est ajoute a la sequence\n"
       "1.0 1.0 -1645852.625\n1.0 1.0 -3291705.250\n1.0 1.0 -4937558.000\n",
       "Attention : l'objet passe a 0.00 Deg du zenith ; la rotation de champ y atteint 57.30 Deg par seconde\n" +
           linear_notice("21.996"),
       0, {}},
      // A corner figure that cannot be computed says so, and the run goes on
      // as it does without it: the same report, then the same fault.
      {"CornerExposureThatCannotBeComputed", with(FAULTING_RUN, {"/FP", "2717", "19.9"}), "",
       FAULTING_REPORT + "-> La pose maximum est de : 0.100 sec. par image\n"
       "-> Pose max pour 1 pixel de rotation au coin : incalculable\n",
       "Attention : \"2926.00000001\" lu comme 2926\n" + fault("Overflow"), 3, {}},
      {"CornerExposureThatCannotBeComputedWithoutTheOptics", FAULTING_RUN, "", FAULTING_REPORT,
       "Attention : \"2926.00000001\" lu comme 2926\n" + fault("Overflow"), 3, {}},
      // The exact list: the values as typed, the centre exactly, and a sky
      // to follow.
      {"ExactListFollowsTheAltitudeAsTyped", {"-l", "45", "-a", "180", "-h", "89.99", "-i", "1", "-n", "1", "-x", "1",
       "-y", "1", "/O", "20", "/S", "/E"}, "",
       "-> L'angle horaire est de : -60919.770 Deg (-16.922 Deg par sec.)\n"
       "-> L'angle moyen est de : -16.922 Deg par image\n"
       "-> L'angle evalue est de : -16.922 Deg pour 1.00 sec.\n"
       "-> L'angle exact est de : -0.448 Deg pour 1.00 sec.\n"
       "-> Un Temps de 20.000000 sec. est ajoute a la sequence\n"
       "1.0 1.0 -80.365\n",
       "Attention : l'objet passe a 0.06 Deg du zenith ; la rotation de champ y atteint 2.82 Deg par seconde\n", 0, {}},
      {"ExactListWithANegativeOffsetStartsBeforeThePositionReading",
       {"-l", "45", "-a", "150", "-h", "40", "-i", "0.05", "-n", "3", "-x", "3124.5", "-y", "2088", "/O", "-3600",
        "/E"}, "",
       "-> L'angle horaire est de : -12.023 Deg (-0.003 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.067 Deg par image\n"
       "-> L'angle evalue est de : -0.200 Deg pour 60.00 sec.\n"
       "-> L'angle exact est de : -0.146 Deg pour 60.00 sec.\n"
       "-> Un Temps de -3600.000000 sec. est ajoute a la sequence\n" + CLOSING,
       "", 0, {{"rot.lst", list({"3124.5 2088 10.372", "3124.5 2088 10.324", "3124.5 2088 10.275"})}}},
      {"ExactListWritesFractionalCentresExactly", {"-l", "45", "-a", "150", "-h", "5", "-i", "1/30", "-n", "2", "-x",
       "127.5", "-y", "0,1", "/E"}, "",
       "-> L'angle horaire est de : -9.245 Deg (-0.003 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.077 Deg par image\n"
       "-> L'angle evalue est de : -0.154 Deg pour 60.00 sec.\n"
       "-> L'angle exact est de : -0.154 Deg pour 60.00 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"127.5 0.1 0.000", "127.5 0.1 -0.077"})}}},
      // A culmination on the middle image of five: the images on either side
      // have their own angles, not those of a cubic that only meets the
      // middle one.
      {"ExactListAroundACulminationOnAnImageNorth", {"-l", "20", "-a", "180", "-h", "60", "-i", "1/3600", "-n", "5",
       "-x", "1024", "-y", "768", "/E", "/S", "/O", "-7200"}, "",
       "-> L'angle horaire est de : -28.266 Deg (-0.008 Deg par sec.)\n"
       "-> L'angle moyen est de : -28.266 Deg par image\n"
       "-> L'angle evalue est de : -141.330 Deg pour 18000.00 sec.\n"
       "-> L'angle exact est de : -100.411 Deg pour 18000.00 sec.\n"
       "-> Un Temps de -7200.000000 sec. est ajoute a la sequence\n"
       "1024.0 768.0 44.577\n1024.0 768.0 26.254\n1024.0 768.0 0.000\n1024.0 768.0 -26.254\n"
       "1024.0 768.0 -44.577\n",
       "", 0, {}},
      {"ExactListAroundACulminationOnAnImageSouth", {"-l", "-35", "-a", "0", "-h", "50", "-i", "1/3600", "-n", "5",
       "-x", "1024", "-y", "768", "/E", "/S", "/O", "-7200"}, "0\n",
       "Azimuth de l'objet :\n"
       "-> L'angle horaire est de : 19.167 Deg (0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : 19.167 Deg par image\n"
       "-> L'angle evalue est de : 95.833 Deg pour 18000.00 sec.\n"
       "-> L'angle exact est de : 75.995 Deg pour 18000.00 sec.\n"
       "-> Un Temps de -7200.000000 sec. est ajoute a la sequence\n"
       "1024.0 768.0 -32.962\n1024.0 768.0 -18.365\n1024.0 768.0 0.000\n1024.0 768.0 18.365\n"
       "1024.0 768.0 32.962\n",
       "", 0, {}},
      {"ExactListBeyondTheLatitudeRangeIsRefused", with(EXAMPLE, {"-l", "95", "/E"}), "", "",
       "La liste exacte demande une latitude et une hauteur entre -90 et 90\n", 2, {{"rot.lst", "old list\r\n"}}, {},
       {{"rot.lst", "old list\r\n"}}},
      {"ExactListBeyondTheAltitudeRangeIsRefused", with(EXAMPLE, {"-h", "-90.5", "/E", "/S"}), "", "",
       "La liste exacte demande une latitude et une hauteur entre -90 et 90\n", 2, {}},
      {"ExactListOfATypedAltitudeJustAboveTheZenithIsRefused", with(EXAMPLE, {"-h", "90.000001", "/E"}), "", "",
       "La liste exacte demande une latitude et une hauteur entre -90 et 90\n", 2, {}},

      // Fractions and counts as typed.
      {"FractionIsOneImageEveryThirtySeconds", with(EXAMPLE, {"-i", "1/30", "-n", "3"}), "",
       "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.141 Deg par image\n"
       "-> L'angle evalue est de : -0.423 Deg pour 90.00 sec.\n" + CLOSING,
       "", 0, {{"rot.lst", list({"128 128 0", "128 128 -0.141", "128 128 -0.282"})}}},
      {"FractionOverZeroDividesByZero", with(EXAMPLE, {"-i", "1/0"}), "", "", fault("Divide by 0"), 3, {}},
      {"CountJustAboveTheLargestIsRefused", with(EXAMPLE, {"-n", "16777216.5"}), "", "",
       "Nombre total d'images trop grand (maximum 16777216)\n", 2, {}},
      {"CountTheStoreWouldRoundDownIsRefused", with(EXAMPLE, {"-n", "16777217"}), "", "",
       "Nombre total d'images trop grand (maximum 16777216)\n", 2, {}},
      // An object named with /C: refusals that leave every file as it was,
      // and the notices.
      {"NamedObjectNeedsDateAndLongitude", {"-l", "48.85", "/C", "jupiter", "/D", "2026-12-24T21:30:00", "-i", "1",
       "-n", "2", "-x", "1", "-y", "1"}, "", "",
       "L'objet /C demande /D (date et heure UTC) et /L (longitude du lieu)\n", 2, {{"rot.lst", "old list\r\n"}}, {},
       {{"rot.lst", "old list\r\n"}}},
      {"UnknownObjectIsRefused", {"-l", "48.85", "/L", "2.35", "/C", "pluton", "/D", "2026-12-24T21:30:00", "-i", "1",
       "-n", "2", "-x", "1", "-y", "1"}, "", "",
       "Objet inconnu : \"pluton\" (soleil, lune, mercure, venus, mars, jupiter, saturne, uranus, neptune, ou AD DEC "
       "J2000)\n", 2, {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},
      {"CoordinatesOutOfRangeAreRefused", {"-l", "48.85", "/L", "2.35", "/C", "5:34:31.9", "+92:00", "/D",
       "2026-12-24T21:30:00", "-i", "1", "-n", "2", "-x", "1", "-y", "1"}, "", "",
       "Coordonnees hors limites : \"5:34:31.9 +92:00\"\n", 2, {{"rot.lst", "old list\r\n"}}, {},
       {{"rot.lst", "old list\r\n"}}},
      {"DayThatDoesNotExistIsRefused", {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-02-30T21:30:00", "-i",
       "1", "-n", "2", "-x", "1", "-y", "1"}, "", "",
       "Date invalide : \"2026-02-30T21:30:00\" (attendu par exemple 2026-12-24T21:30:00, en UTC)\n", 2,
       {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},
      {"TimeThatDoesNotExistIsRefused", {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24 24:61", "-i",
       "1", "-n", "2", "-x", "1", "-y", "1", "/S"}, "", "",
       "Date invalide : \"2026-12-24 24:61\" (attendu par exemple 2026-12-24T21:30:00, en UTC)\n", 2, {}},
      {"DeclinationThatIsNotOneIsRefused", {"-l", "48.85", "/L", "2.35", "/C", "5:34:31.9", "x22", "/D",
       "2026-12-24T21:30:00", "-i", "1", "-n", "2", "-x", "1", "-y", "1"}, "", "",
       "Objet inconnu : \"5:34:31.9 x22\" (soleil, lune, mercure, venus, mars, jupiter, saturne, uranus, neptune, ou "
       "AD DEC J2000)\n", 2, {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},
      // The calendar's years are 0001 to 9999 in UTC, whatever the offset typed.
      {"DateWhoseUtcFallsBeforeTheYearOneIsRefused", {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D",
       "0000-01-01T11:30+20", "-i", "1", "-n", "2", "-x", "1", "-y", "1"}, "", "",
       "Date invalide : \"0000-01-01T11:30+20\" (attendu par exemple 2026-12-24T21:30:00, en UTC)\n", 2,
       {{"rot.lst", "old list\r\n"}}, {}, {{"rot.lst", "old list\r\n"}}},
      {"DateWhoseUtcFallsAfterTheYear9999IsRefused", {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D",
       "9999-12-31T23:30-01:00", "-i", "1", "-n", "2", "-x", "1", "-y", "1", "/S"}, "", "",
       "Date invalide : \"9999-12-31T23:30-01:00\" (attendu par exemple 2026-12-24T21:30:00, en UTC)\n", 2, {}},
      // A leap second is 23:59:60 UTC: typed with an offset, at that time only.
      {"LeapSecondThatIsNotTheLastOfTheUtcDayIsRefused", {"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D",
       "2016-12-31T23:59:60+01:00", "-i", "1", "-n", "2", "-x", "1", "-y", "1", "/S"}, "", "",
       "Date invalide : \"2016-12-31T23:59:60+01:00\" (attendu par exemple 2026-12-24T21:30:00, en UTC)\n", 2, {}},
      {"LeapSecondOnADayThatHadNoneIsRefused", {"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D",
       "2026-12-24T23:59:60.5", "-i", "1", "-n", "2", "-x", "1", "-y", "1", "/S"}, "", "",
       "Date invalide : \"2026-12-24T23:59:60.5\" (attendu par exemple 2026-12-24T21:30:00, en UTC)\n", 2, {}},
      {"LeapSecondTypedInLocalTimeIsTheLastOfTheUtcDay", {"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D",
       "2017-01-01T00:59:60+01:00", "-i", "1", "-n", "2", "-x", "1", "-y", "1", "/S"}, "",
       "-> Position calculee : azimuth 89.530 Deg, hauteur -9.807 Deg le 2016-12-31 23:59:60 UTC\n"
       "-> L'angle horaire est de : 0.082 Deg (0.000 Deg par sec.)\n"
       "-> L'angle moyen est de : 0.000 Deg par image\n"
       "-> L'angle evalue est de : 0.000 Deg pour 2.00 sec.\n"
       "-> L'angle exact est de : 0.000 Deg pour 2.00 sec.\n"
       "-> Pose max pour 1 pixel de rotation au coin : 1767862.104 sec. (rayon 1 pixels)\n"
       "1.0 1.0 0.000\n1.0 1.0 0.000\n",
       "Attention : hauteur -9.807204 hors de 0..90 degres\n", 0, {}},
      // Seconds typed with more decimals than a double holds are the number
      // they make, still within their second, shown with every decimal.
      {"SecondsWithMoreDecimalsThanADoubleHoldsStayInTheirSecond", {"-l", "48.85", "/L", "2.35", "/C", "jupiter",
       "/D", "2026-12-24T21:30:59.99999999999999999", "-i", "1", "-n", "2", "-x", "1", "-y", "1", "/S"}, "",
       "-> Position calculee : azimuth 80.482 Deg, hauteur 9.551 Deg le 2026-12-24 21:30:59.99999999999999289 UTC\n"
       "-> L'angle horaire est de : 1.660 Deg (0.000 Deg par sec.)\n"
       "-> L'angle moyen est de : 0.000 Deg par image\n"
       "-> L'angle evalue est de : 0.001 Deg pour 2.00 sec.\n"
       "-> L'angle exact est de : 0.001 Deg pour 2.00 sec.\n"
       "-> Pose max pour 1 pixel de rotation au coin : 87865.028 sec. (rayon 1 pixels)\n"
       "1.0 1.0 0.000\n1.0 1.0 0.000\n",
       "", 0, {}},
      {"DateAndLongitudeWithoutAnObjectAreIgnored", {"-l", "48.85", "/D", "2026-12-24T21:30:00", "/L", "2.35", "-a",
       "100", "-h", "20", "-i", "1", "-n", "2", "-x", "1", "-y", "1", "/S"}, "",
       "-> L'angle horaire est de : -1.829 Deg (-0.001 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.001 Deg par image\n"
       "-> L'angle evalue est de : -0.001 Deg pour 2.00 sec.\n"
       "1.0 1.0 0.000\n1.0 1.0 -0.001\n",
       "Attention : /D et /L ne servent qu'avec /C\n", 0, {}},
      // 2030 is past the leap-second table: no notice, the last offset carries on.
      {"NamedObjectIgnoresTheTypedPositionAndIsComputedBelowTheHorizon", NAMED_OBJECT, "", NAMED_OBJECT_OUT,
       NAMED_OBJECT_ERR, 0, {}},
      // UTC begins in 1960: before, the time is taken as TT - 32.184 s, and said so.
      {"NamedObjectInTheLastSecondBefore1960IsTakenAsTimeBeforeUtc",
       {"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D", "1959-12-31T23:59:59", "-i", "1", "-n", "2", "-x", "1",
        "-y", "1", "/S"}, "",
       "-> Position calculee : azimuth 44.704 Deg, hauteur -57.414 Deg le 1959-12-31 23:59:59 UTC\n"
       "-> L'angle horaire est de : 13.061 Deg (0.004 Deg par sec.)\n"
       "-> L'angle moyen est de : 0.004 Deg par image\n"
       "-> L'angle evalue est de : 0.007 Deg pour 2.00 sec.\n"
       "-> L'angle exact est de : 0.007 Deg pour 2.00 sec.\n"
       "-> Pose max pour 1 pixel de rotation au coin : 11175.145 sec. (rayon 1 pixels)\n"
       "1.0 1.0 0.000\n1.0 1.0 0.004\n",
       "Attention : le 1959-12-31 23:59:59 est avant 1960 : UTC n'existe pas encore, le temps est pris comme TT - "
       "32.184 s\n"
       "Attention : hauteur -57.414146 hors de 0..90 degres\n",
       0, {}},
      {"NamedObjectAtTheStartOf1960IsInUtc",
       {"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D", "1960-01-01T00:00:00", "-i", "1", "-n", "2", "-x", "1",
        "-y", "1", "/S"}, "",
       "-> Position calculee : azimuth 44.711 Deg, hauteur -57.412 Deg le 1960-01-01 00:00:00 UTC\n"
       "-> L'angle horaire est de : 13.059 Deg (0.004 Deg par sec.)\n"
       "-> L'angle moyen est de : 0.004 Deg par image\n"
       "-> L'angle evalue est de : 0.007 Deg pour 2.00 sec.\n"
       "-> L'angle exact est de : 0.007 Deg pour 2.00 sec.\n"
       "-> Pose max pour 1 pixel de rotation au coin : 11176.344 sec. (rayon 1 pixels)\n"
       "1.0 1.0 0.000\n1.0 1.0 0.004\n",
       "Attention : hauteur -57.412216 hors de 0..90 degres\n",
       0, {}},
      {"NamedObjectAsksForTheLatitudeButNotThePosition", {"/L", "2.35", "/C", "5.588139h", "-5.391111", "/D",
       "2026-12-24T23:00:00Z", "-i", "1/60", "-n", "3", "-x", "3124.5", "-y", "2088"}, "48.85\n",
       "Latitude du lieu d'observation :\n"
       "-> Position calculee : azimuth 175.919 Deg, hauteur 35.698 Deg le 2026-12-24 23:00:00 UTC\n"
       "-> L'angle horaire est de : -12.156 Deg (-0.003 Deg par sec.)\n"
       "-> L'angle moyen est de : -0.203 Deg par image\n"
       "-> L'angle evalue est de : -0.608 Deg pour 180.00 sec.\n"
       "-> L'angle exact est de : -0.608 Deg pour 180.00 sec.\n"
       "-> Pose max pour 1 pixel de rotation au coin : 4.511 sec. (rayon 3758 pixels)\n" + CLOSING,
       "", 0, {{"rot.lst", list({"3124.5 2088 0.000", "3124.5 2088 -0.203", "3124.5 2088 -0.405"})}}},
      {"NoInputAtAllNeverWaits", {"-l", "49.5"}, "", QUESTIONS.substr(QUESTIONS.find('\n') + 1),
       fault("Divide by 0"), 3, {}},
  };
}

// An object on the meridian, typed with either sign of its azimuth (0 only as
// an answer, since 0 means missing on the command line), at a northern and a
// southern site: the exact list and its summary line must not depend on the
// sign. Both sites give the same angles, of opposite sign north and south.
std::vector<Case> meridian_cases() {
  // Builds the whole report and screen list of a meridian run from the sign alone. The magnitudes
  // are fixed for the arguments in base below: latitude 44.5 north or south, altitude 10, three
  // images 100 seconds apart. Changing one of those means working out every figure here again.
  auto run = [](const std::string& s) {  // s: the sign of the angles, "" or "-"
    const std::string other = s.empty() ? "-" : "";
    // The sign goes in front of each angle except the first image's, which is 0.000 in both
    // directions as there is no offset. The rest follows from 10.893 degrees an hour: 100 seconds
    // between images give 10.893 / 36 = 0.3026, printed as 0.303; the third image has twice that,
    // 0.605, and the whole 300 seconds three times, 0.908. The exact total equals the linear one
    // to three decimals, so so close to the meridian the two lines carry the same number.
    return "-> L'angle horaire est de : " + s + "10.893 Deg (" + s + "0.003 Deg par sec.)\n" +
           "-> L'angle moyen est de : " + s + "0.303 Deg par image\n" +
           "-> L'angle evalue est de : " + s + "0.908 Deg pour 300.00 sec.\n" +
           "-> L'angle exact est de : " + s + "0.908 Deg pour 300.00 sec.\n" +
           "1.0 1.0 0.000\n1.0 1.0 " + s + "0.303\n1.0 1.0 " + s + "0.605\n";
  };
  // Filled with twelve runs: for each of the two sites, four azimuths typed as arguments and two
  // given as answers.
  std::vector<Case> all;
  // The latitude stays text because it is passed on as an argument, and the site's name begins the
  // test's name. Both sites expect the same output from run(): what decides the sign of the angles
  // is the azimuth, not the hemisphere.
  for (const auto& [site, latitude] : {std::pair{"Northern", "44.5"}, std::pair{"Southern", "-44.5"}}) {
    // Leaves -a out on purpose of the two loops below: the first adds it, the second relies on its
    // absence to have the question asked. With an azimuth in here the typed "0\n" would never be
    // read. The rate of 0.01 puts the images 100 seconds apart, /E asks for the exact list, and /S
    // sends it to the screen, so these runs expect no file.
    const std::vector<std::string> base = {"-l", latitude, "-h", "10", "-i", "0.01", "-n", "3", "-x", "1", "-y", "1",
                                           "/E", "/S"};
    // A std::string and not a literal, because the tuples of the loop below must all have one type
    // for the braced list to compile, and the others hold std::string() in this place.
    const std::string south = "-";  // the sign of the angles at azimuth 180; at 0 they are positive
    // 180 and -180 are the same direction, and so are 360 and -360, which stand for an azimuth of
    // 0 without being 0: a typed 0 would count as not given and bring up the question. Each pair
    // must give the same text, so an angle that is not brought back to one turn, or a sign lost on
    // the way, shows up as a difference in the list.
    for (const auto& [name, azimuth, sign] : {std::tuple{"180", "180", south}, std::tuple{"Minus180", "-180", south},
                                              std::tuple{"360", "360", std::string()},
                                              std::tuple{"Minus360", "-360", std::string()}}) {
      // Sets the first seven members; the rest keep their defaults, so no directory or file is
      // made beforehand and output is captured. The input is empty because nothing should be
      // asked. A name reads, for example, NorthernSiteAtAzimuthMinus180GivesTheSameExactList.
      all.push_back({std::string(site) + "SiteAtAzimuth" + name + "GivesTheSameExactList",
                     with(base, {"-a", azimuth}), "", run(sign), "", 0, {}});
    }
    // Zero and minus zero compare equal but are different floating-point values, and a function
    // such as atan2 can return results of opposite sign for them. Both answers must lead to the
    // same positive angles as the typed 360.
    for (const auto& [name, answer] : {std::pair{"Zero", "0\n"}, std::pair{"MinusZero", "-0\n"}}) {
      // Runs base as it is, so the azimuth is the one value asked for. Its question comes first in
      // the expected output, directly followed by the report, and run("") gives the angles without
      // a minus sign.
      all.push_back({std::string(site) + "SiteAtAnsweredAzimuth" + name + "GivesTheSameExactList", base, answer,
                     "Azimuth de l'objet :\n" + run(""), "", 0, {}});
    }
  }
  return all;
}

// Joins the two sources into the one list that the suite is instantiated from. A further group of
// generated runs has to be appended here, or its tests will not exist; its names must differ from
// all those already in the list.
std::vector<Case> all_cases() {
  std::vector<Case> all = cases();
  // The temporary vector lives until the loop ends, so the reference stays good while each element
  // is copied into the list.
  for (Case& c : meridian_cases()) all.push_back(c);
  return all;
}

// Test output names the case, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Holds no state and needs no set-up: it gives TEST_P a suite whose parameter is a Case. The
// directories are made in the test's body, after the checks that may skip it.
class EndToEnd : public ::testing::TestWithParam<Case> {};

// Goes through one Case in a fixed order: skip what the platform cannot do, make the directories,
// put the existing files in place, run the program, read back what it left, delete everything, and
// only then compare. The comparisons work on values held in memory, so a failed one leaves no
// directory behind.
TEST_P(EndToEnd, Run) {
  const Case& c = GetParam();
  // Checked before anything is created, so a skipped case has nothing to clean up. Cases with a
  // limit of 0 never depend on the platform's answer.
  if (c.file_size_limit > 0 && !rotchamp_test::supports_file_size_limit()) {
    // GTEST_SKIP returns from the test's body at once, so nothing below it runs and the case is
    // reported as skipped, with this reason, and not as passed.
    GTEST_SKIP() << "no file size limit can be set on this platform";
  }
  // One question to the platform decides for the full, the closed and the broken output alike,
  // although only the broken pipe has to do with a signal. A platform that could offer just some
  // of the three would need a finer check here.
  if (c.output != Output::CAPTURED && !rotchamp_test::supports_signals()) {
    GTEST_SKIP() << "standard output is always a file here";
  }
  // A directory of its own, so that runs of several builds at once never meet.
  const fs::path root =
      fs::temp_directory_path() / ("rotchamp-e2e-" + c.name + "-" + std::to_string(std::random_device{}()));
  // The test's own file operations use a form that takes paths of any length.
  const fs::path files = long_path_form(root);
  // Becomes the program's working directory, and the only place searched for files afterwards.
  // create_directories makes the root above it in the same call. The path is in the long form
  // because one case goes on to put more than 400 characters of directories below it.
  fs::create_directories(files / "work");
  // Lies beside the working directory and not in it, so that nothing kept there during the run can
  // be counted among the files the program left.
  fs::create_directories(files / "scratch");
  // Case paths use "/"; the long form takes only the platform's separator.
  auto in_work = [&](const std::string& relative) { return (files / "work" / relative).make_preferred(); };
  // Comes before the existing files are written, so that one of them may lie in a directory listed
  // here.
  for (const std::string& d : c.directories) fs::create_directories(in_work(d));
  // Has to be done before the launch, since what these files test is how the run treats a list
  // that is already there.
  for (const auto& [path, bytes] : c.existing) rotchamp_test::write_file(in_work(path), bytes);

  // Filled by position, so the order must match the members of ProgramLaunch. The program gets its
  // directories from root, in their ordinary form, while the test reaches the same places through
  // files. Handing over the long form instead would change the conditions under which the program
  // opens its list. ROTCHAMP_PROGRAM is a macro that has to be defined when the test is compiled.
  ProgramLaunch launch{host_path(ROTCHAMP_PROGRAM), c.arguments, c.input, root / "work", root / "scratch",
                       c.file_size_limit};
  // Set by name after the positional members, and before the launch is used; without it the cases
  // for a full, closed or broken output would run with whatever output a ProgramLaunch starts
  // with.
  launch.output = c.output;
  ProgramRun run = rotchamp_test::run_program(launch);
  // Read before the directory is deleted, as a map from relative path to content that can be
  // compared with Case::files directly. After the deletion it would be empty, and each case that
  // expects a file would fail. Only the working directory is searched, not the scratch one beside
  // it.
  const auto left = rotchamp_test::files_below(files / "work");
  std::error_code ignored;  // a leftover temporary directory fails no case
  // Uses the long form again, since the tree may hold the path of more than 400 characters. Given
  // an error code, this overload reports a failed deletion there and does not throw a filesystem
  // error, so the comparisons below still run.
  fs::remove_all(files, ignored);

  // These four checks are EXPECT and not ASSERT, so one run shows every difference together. That
  // matters most when the status is wrong, because the text on standard error then usually tells
  // why.
  EXPECT_EQ(run.status, c.status);
  // The conversion is applied to the expected text and not to what the program wrote, so the
  // comparison still sees the program's exact bytes. Converting the other side would hide a wrong
  // line break.
  EXPECT_EQ(run.out, console(c.out));
  // Standard error is captured apart from standard output, so this fixes the order of the messages
  // among themselves, such as the zenith notice before the linear one, but not their place between
  // the lines of the report.
  EXPECT_EQ(run.err, console(c.err));
  // Comparing whole maps finds a file that is absent, one too many and one with other bytes in a
  // single check. The content is not passed through console(): the list has CR LF line ends on
  // every platform.
  EXPECT_EQ(left, c.files);
}

// Makes one test per Case, named like Cases/EndToEnd.Run/ScreenFormWritesNoFile, so a single run
// can be picked with a test filter. The lambda supplies the last part; without it the tests would
// be numbered, and adding an entry in the middle would rename those after it. GoogleTest calls
// all_cases() while it is being initialised from main, when the constants at namespace scope
// already exist.
INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
