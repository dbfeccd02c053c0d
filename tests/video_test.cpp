// SER videos end to end: what each kind of file gives (counts, centres,
// times, rates) and what it gets (notices, refusals), and the exact list at
// each frame's own time. The files are made by the test support's writer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "rotation/exact.hpp"
#include "params/params.hpp"
#include "support/example_run.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"
#include "support/ser_writer.hpp"

namespace fs = std::filesystem;
using rotchamp_test::SerFile;
using rotchamp_test::ser_ticks;

namespace {

// Runs the real program on small SER files made on the spot and compares its exit status, both
// output streams and the files it leaves with fixed expectations. The table tests start from
// clip(), bend one property through with(), and go through run_with_video(), which owns the
// temporary directory of each run. The larger tests below the table build their own video, and the
// exact list is checked against the rotation library itself instead of fixed text. Nearly all the
// expected texts are tied to START and FRAME, so changing either one changes the dates, rates and
// angles written out by hand here.
const std::int64_t START = ser_ticks(2026, 12, 24, 21, 30, 0);
// The whole number of ticks is slightly short of a thirtieth of a second, which the printed three
// decimals hide: frame 2 lies 666666 ticks after the first, shown as .067, and the rate is shown
// as 30.000.
constexpr std::int64_t FRAME = 333333;  // ticks, 30 images a second

// Frame j gets first + j * step, so the last of n frames lies n - 1 steps after the first, not n.
// A step of 0 gives the all-equal times of one refusal case.
std::vector<std::int64_t> steady(std::int64_t first, int frames, std::int64_t step = FRAME) {
  std::vector<std::int64_t> t;
  for (int j = 0; j < frames; ++j) t.push_back(first + j * step);
  return t;
}

// The baseline is a video without any fault: the local and UTC header dates are equal, so no time
// zone shift applies, and there is one timestamp for each announced frame. A test that changes the
// frame count, or wants no trailer, has to change the timestamps itself.
SerFile clip(std::int32_t color_id, std::int32_t depth, int frames = 3) {
  SerFile f;
  f.color_id = color_id;
  f.depth = depth;
  f.frame_count = frames;
  f.date_time = START;
  f.date_time_utc = START;
  // The first timestamp equals the header date, so a run that falls back to the header and 30 a
  // second prints the same video line as one that used the trailer. The notices on the error
  // stream tell the two apart.
  f.timestamps = steady(START, frames);
  return f;
}

// A run in a directory of its own, with the video as clip.ser there.
struct VideoRun {
  // Exit status and captured streams; the tests compare these with text passed through console().
  rotchamp_test::ProgramRun run;
  std::map<std::string, std::string> files;  // left in the directory, the video aside
};

// A null file means that no video is written, which is how the missing file case is made. The
// input is what the program reads when it asks a question, such as the image rate. Files in
// existing are put in place before the run, so a test can see whether the program replaced them.
VideoRun run_with_video(const SerFile* file, const std::vector<std::string>& arguments, const std::string& input = "",
                        const std::map<std::string, std::string>& existing = {}) {
  // The random part keeps runs apart, so that tests running side by side do not see each other's
  // rot.lst or clip.ser.
  const fs::path root = fs::temp_directory_path() / ("rotchamp-video-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  if (file != nullptr) rotchamp_test::write_ser(root / "work" / "clip.ser", *file);
  for (const auto& [name, bytes] : existing) rotchamp_test::write_file(root / "work" / name, bytes);
  VideoRun result;
  result.run = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, input, root / "work", root / "scratch"});
  // The contents are read back before the directory is removed below. Any extra file the program
  // leaves lands in the map too, and so fails a comparison with the expected files.
  for (const auto& entry : fs::directory_iterator(root / "work")) {
    const std::string name = entry.path().filename().string();
    // The video is left out because the tests already know it, and because one of them is about 5
    // GB, far too much to read into a string.
    if (name != "clip.ser") result.files[name] = rotchamp_test::read_file(entry.path());
  }
  // The error_code form of remove_all does not throw for a file system error, so a directory that
  // cannot be deleted does not turn a good run into a failed test.
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return result;
}

// Each line of the list file ends in CR LF, the last one included, whatever the platform. An empty
// vector gives an empty string.
std::string list(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The same site and target for the whole table, so the hour angle line and the rate of about
// -0.0047 degrees a second are shared by its expected texts.
const std::vector<std::string> POSITION = {"-l", "49.5", "-a", "145.21", "-h", "61.7"};
// A marker that the program would not write itself: finding it again in rot.lst shows that a
// refused run, or a screen run, left an earlier list alone.
const std::string OLD = "old list\r\n";

// One row of the table. The rows are filled by position, so a new field must go at the end or
// every row has to be changed.
struct Case {
  std::string name;
  SerFile file;
  // When false, file is ignored and the program is given the name of a video that does not exist.
  bool write_file = true;
  std::vector<std::string> arguments;  // after the position
  // Standard input. A case that leaves it empty expects no question; the two that expect the rate
  // question supply an answer such as "10\n".
  std::string input;
  std::string out;
  std::string err;
  int status = 0;
  // Expected files after the run. Empty does not mean that no file is left: the test then expects
  // rot.lst to hold OLD still.
  std::map<std::string, std::string> files;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Takes the video by value and returns the changed copy, so it can be used inside the table's
// initialiser. The change is a plain function pointer, so the lambdas cannot capture; they can
// still use START, FRAME, SECOND and HOUR, which are not local variables.
SerFile with(SerFile f, void (*change)(SerFile&)) {
  change(f);
  return f;
}

// The line ends in a newline, which the tests that cut out the first line of the output rely on.
std::string video_line(const std::string& what) { return "-> Video clip.ser : " + what + "\n"; }

// The total covers three whole frame durations, 3 / 30 = 0.10 s, although the last frame starts
// after only 0.067 s. At -0.000157 degrees an image the total is -0.00047, which three decimals
// show as -0.000: the sign survives the rounding.
const std::string THREE_FRAMES_SUMMARY =
    "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
    "-> L'angle moyen est de : -0.000 Deg par image\n"
    "-> L'angle evalue est de : -0.000 Deg pour 0.10 sec.\n";

// Three frames of 640 x 480 at 30 a second from 21:30 UTC, and their screen form.
const std::string THREE_FRAMES_VIDEO_LINE = video_line(
    "3 images de 640x480, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:00.067 UTC (30.000 images par sec.)");
// The longest exposure follows from the radius of the corner: sqrt(320² + 240²) = 400 pixels,
// where one pixel is 1 / 400 radian or 0.143 degrees, and at about 0.0047 degrees a second that
// takes some 30.47 s. This string is built from THREE_FRAMES_SUMMARY, so it must stay after it,
// since the constants are initialised in order.
const std::string THREE_FRAMES_SCREEN = THREE_FRAMES_SUMMARY +
                                        "-> Pose max pour 1 pixel de rotation au coin : 30.474 sec. (rayon 400 pixels)\n"
                                        "320.0 240.0 0.000\n320.0 240.0 -0.000\n320.0 240.0 -0.000\n";

// Three frames at 10 a second, as a video with a count of 0 gives them.
const std::string TEN_A_SECOND_SCREEN =
    video_line("3 images de 640x480, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:00.200 UTC (10.000 images par "
               "sec.)") +
    "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
    "-> L'angle moyen est de : -0.000 Deg par image\n"
    "-> L'angle evalue est de : -0.001 Deg pour 0.30 sec.\n"
    "-> Pose max pour 1 pixel de rotation au coin : 30.473 sec. (rayon 400 pixels)\n"
    "320.0 240.0 0.000\n320.0 240.0 -0.000\n320.0 240.0 -0.001\n";
// The count of 3 comes from the whole frames found in the file. The same notice is expected
// whether or not a trailer can then be used.
const std::string COUNT_WAS_ZERO =
    "Attention : video clip.ser : nombre d'images 0 dans l'en-tete, 3 images completes comptees dans le fichier\n";

// One text for several faults: times that go backwards, a zero first time, times that are all
// equal, and times off the calendar, also after the shift to UTC. The cases that expect it type
// -i, which supplies the rate.
const std::string UNUSABLE_TIMESTAMPS =
    "Attention : video clip.ser : horodatages nuls, decroissants ou hors calendrier, date de l'en-tete et cadence -i "
    "utilisees\n";
// The shift is the header's UTC date minus its local one: with date_time at START + HOUR and
// date_time_utc at START it is -1 h.
const std::string LOCAL_TIMESTAMPS =
    "Attention : video clip.ser : horodatages en heure locale, decales de -1.00 h pour l'UTC\n";
// Also the edge of the rule for local timestamps: a first time 9999999 ticks from the local header
// date is shifted, one a full SECOND away is not.
constexpr std::int64_t SECOND = 10000000;  // ticks
// 36000000000 ticks do not fit in 32 bits; the product is right because SECOND is already a 64-bit
// value.
constexpr std::int64_t HOUR = 3600 * SECOND;

// One frame, and three frames a second apart.
const std::string ONE_FRAME_SCREEN =
    "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
    "-> L'angle moyen est de : -0.000 Deg par image\n"
    "-> L'angle evalue est de : -0.000 Deg pour 0.03 sec.\n"
    "-> Pose max pour 1 pixel de rotation au coin : 30.474 sec. (rayon 400 pixels)\n"
    "320.0 240.0 0.000\n";
const std::string ONE_A_SECOND_SCREEN =
    "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
    "-> L'angle moyen est de : -0.005 Deg par image\n"
    "-> L'angle evalue est de : -0.014 Deg pour 3.00 sec.\n"
    "-> Pose max pour 1 pixel de rotation au coin : 30.465 sec. (rayon 400 pixels)\n"
    "320.0 240.0 0.000\n320.0 240.0 -0.005\n320.0 240.0 -0.009\n";

// Each row changes as little as it can from clip(), so a failure points at one rule. Rows with /S
// expect the list on the screen and rot.lst untouched; rows without it that succeed expect the new
// list in rot.lst and CLOSING at the end of the output.
std::vector<Case> cases() {
  // Shared start of the refusals that concern the file itself. Each row adds its reason and the
  // closing bracket, and expects status 2, nothing on standard output and the earlier rot.lst
  // intact.
  const std::string refused = "Fichier SER illisible : clip.ser (";
  // Some numbers worth knowing before changing a row: the rate from timestamps is intervals over
  // span, so 4 frames over 3 * FRAME give 30.000 even with two equal times inside. A trailer of 3
  // frames is 24 bytes, so 23 makes the program ask for the rate. With width 301 and -x 150 the
  // farthest corner is 151 pixels across, and sqrt(151² + 240²) gives radius 284. A typed rate of
  // 10 replaces the 30 in the angles, -0.00047 an image, while the last frame's date still comes
  // from the trailer, .067.
  return {
      {"MonoFramesGiveCountCentreRateAndTimes", clip(0, 8), true, {"/V", "clip.ser"}, "",
       video_line("3 images de 640x480, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:00.067 UTC (30.000 images par "
                  "sec.)") +
           THREE_FRAMES_SUMMARY +
           "-> Pose max pour 1 pixel de rotation au coin : 30.474 sec. (rayon 400 pixels)\n" + rotchamp_test::CLOSING,
       "", 0, {{"rot.lst", list({"320 240 0", "320 240 -0.000157", "320 240 -0.000313"})}}},
      {"RgbFramesHaveThreePlanes", with(clip(100, 8), [](SerFile& f) { f.width = 1920; f.height = 1080; }), true,
       {"/V", "clip.ser", "/S"}, "",
       video_line("3 images de 1920x1080, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:00.067 UTC (30.000 images "
                  "par sec.)") +
           THREE_FRAMES_SUMMARY +
           "-> Pose max pour 1 pixel de rotation au coin : 11.067 sec. (rayon 1101 pixels)\n"
           "960.0 540.0 0.000\n960.0 540.0 -0.000\n960.0 540.0 -0.000\n",
       "", 0, {}},
      {"BgrSixteenBitFramesHaveThreePlanesOfTwoBytes", with(clip(101, 16), [](SerFile& f) { f.width = 301; }), true,
       {"/V", "clip.ser", "-x", "150", "/S"}, "",
       video_line("3 images de 301x480, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:00.067 UTC (30.000 images par "
                  "sec.)") +
           THREE_FRAMES_SUMMARY +
           "-> Pose max pour 1 pixel de rotation au coin : 42.988 sec. (rayon 284 pixels)\n"
           "150.0 240.0 0.000\n150.0 240.0 -0.000\n150.0 240.0 -0.000\n",
       "", 0, {}},
      {"BayerTwelveBitFramesHaveTwoBytes", clip(8, 12), true, {"/V", "clip.ser", "/S"}, "",
       THREE_FRAMES_VIDEO_LINE + THREE_FRAMES_SCREEN,
       "", 0, {}},
      {"LocalTimeTimestampsAreShiftedToUtc",
       with(clip(0, 8), [](SerFile& f) { f.date_time = START + 36000000000LL; f.timestamps = steady(START + 36000000000LL, 3); }),
       true, {"/V", "clip.ser", "/S"}, "",
       THREE_FRAMES_VIDEO_LINE + THREE_FRAMES_SCREEN,
       "Attention : video clip.ser : horodatages en heure locale, decales de -1.00 h pour l'UTC\n", 0, {}},
      {"CrashedCaptureCountsTheWholeFramesPresent",
       with(clip(0, 8), [](SerFile& f) { f.frame_count = 0; f.frames_written = 5; f.timestamps.clear(); }), true,
       {"/V", "clip.ser", "-i", "30", "/S"}, "",
       video_line("5 images de 640x480, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:00.133 UTC (30.000 images par "
                  "sec.)") +
           "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
           "-> L'angle moyen est de : -0.000 Deg par image\n"
           "-> L'angle evalue est de : -0.001 Deg pour 0.17 sec.\n"
           "-> Pose max pour 1 pixel de rotation au coin : 30.473 sec. (rayon 400 pixels)\n"
           "320.0 240.0 0.000\n320.0 240.0 -0.000\n320.0 240.0 -0.000\n320.0 240.0 -0.000\n320.0 240.0 -0.001\n",
       "Attention : video clip.ser : nombre d'images 0 dans l'en-tete, 5 images completes comptees dans le fichier\n",
       0, {}},
      // A capture that never wrote its count but wrote its trailer: exactly 8
      // bytes a frame after the whole frames are its times.
      {"CrashedCaptureWithItsTrailerUsesItsTimes",
       with(clip(0, 8), [](SerFile& f) { f.frame_count = 0; f.frames_written = 3; f.timestamps = steady(START, 3, 3 * FRAME + 1); }),
       true, {"/V", "clip.ser", "/S"}, "",
       TEN_A_SECOND_SCREEN, COUNT_WAS_ZERO, 0, {}},
      // Bytes after the frames that are not 8 a frame are no trailer.
      {"CrashedCaptureWithOddBytesAfterItsFramesAsksForTheRate",
       with(clip(0, 8), [](SerFile& f) { f.frame_count = 0; f.frames_written = 3; f.timestamps = steady(START, 3, 3 * FRAME + 1); f.trailer_bytes = 23; }),
       true, {"/V", "clip.ser", "/S"}, "10\n",
       "Nombre d'images par secondes :\n" + TEN_A_SECOND_SCREEN, COUNT_WAS_ZERO, 0, {}},
      {"InterruptedCopyListsTheWholeFramesPresent",
       with(clip(0, 8, 10), [](SerFile& f) { f.frames_written = 6; f.timestamps.clear(); }), true,
       {"/V", "clip.ser", "/S"}, "30\n",
       "Nombre d'images par secondes :\n" +
           video_line("6 images de 640x480, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:00.167 UTC (30.000 images "
                      "par sec.)") +
           "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
           "-> L'angle moyen est de : -0.000 Deg par image\n"
           "-> L'angle evalue est de : -0.001 Deg pour 0.20 sec.\n"
           "-> Pose max pour 1 pixel de rotation au coin : 30.473 sec. (rayon 400 pixels)\n"
           "320.0 240.0 0.000\n320.0 240.0 -0.000\n320.0 240.0 -0.000\n320.0 240.0 -0.000\n320.0 240.0 -0.001\n"
           "320.0 240.0 -0.001\n",
       "Attention : video clip.ser incomplete : 6 images completes sur 10, sans horodatage par image\n", 0, {}},
      {"CutTrailerFallsBackToTheHeaderAndTheRate", with(clip(0, 8), [](SerFile& f) { f.trailer_bytes = 20; }), true,
       {"/V", "clip.ser", "-i", "30", "/S"}, "",
       THREE_FRAMES_VIDEO_LINE + THREE_FRAMES_SCREEN,
       "Attention : video clip.ser : horodatages incomplets, date de l'en-tete et cadence -i utilisees\n", 0, {}},
      {"BackwardTimestampsFallBackToTheHeaderAndTheRate",
       with(clip(0, 8), [](SerFile& f) { f.timestamps = {START, START + 2 * FRAME, START + FRAME}; }), true,
       {"/V", "clip.ser", "-i", "30", "/S"}, "",
       THREE_FRAMES_VIDEO_LINE + THREE_FRAMES_SCREEN,
       "Attention : video clip.ser : horodatages nuls, decroissants ou hors calendrier, date de l'en-tete et cadence -i utilisees\n", 0,
       {}},
      {"TimestampsOffTheCalendarAreNotUsed",
       with(clip(0, 8), [](SerFile& f) { f.timestamps = {START, START + FRAME, 0x7FFFFFFFFFFFFFFFLL}; }), true,
       {"/V", "clip.ser", "-i", "30", "/S"}, "",
       THREE_FRAMES_VIDEO_LINE + THREE_FRAMES_SCREEN,
       "Attention : video clip.ser : horodatages nuls, decroissants ou hors calendrier, date de l'en-tete et cadence -i "
       "utilisees\n", 0, {}},
      {"ZeroFirstTimestampIsNoTime",
       with(clip(0, 8), [](SerFile& f) { f.timestamps = {0, START + FRAME, START + 2 * FRAME}; }), true,
       {"/V", "clip.ser", "-i", "30", "/S"}, "",
       THREE_FRAMES_VIDEO_LINE + THREE_FRAMES_SCREEN, UNUSABLE_TIMESTAMPS, 0, {}},
      // A coarse clock gives two frames the same time: jitter, not a fault.
      {"EqualNeighbourTimestampsAreUsed",
       with(clip(0, 8, 4), [](SerFile& f) { f.timestamps = {START, START + FRAME, START + FRAME, START + 3 * FRAME}; }),
       true, {"/V", "clip.ser", "/S"}, "",
       video_line("4 images de 640x480, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:00.100 UTC (30.000 images "
                  "par sec.)") +
           "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
           "-> L'angle moyen est de : -0.000 Deg par image\n"
           "-> L'angle evalue est de : -0.001 Deg pour 0.13 sec.\n"
           "-> Pose max pour 1 pixel de rotation au coin : 30.473 sec. (rayon 400 pixels)\n"
           "320.0 240.0 0.000\n320.0 240.0 -0.000\n320.0 240.0 -0.000\n320.0 240.0 -0.000\n",
       "", 0, {}},
      {"AllEqualTimestampsAreNotUsed", with(clip(0, 8), [](SerFile& f) { f.timestamps = steady(START, 3, 0); }), true,
       {"/V", "clip.ser", "-i", "30", "/S"}, "",
       THREE_FRAMES_VIDEO_LINE + THREE_FRAMES_SCREEN, UNUSABLE_TIMESTAMPS, 0, {}},
      // The local clock's shift is for timestamps that start at DateTime, to
      // within a second; ones that start at DateTime_UTC are UTC already.
      {"UtcTimestampsBesideALocalDateTimeAreNotShifted",
       with(clip(0, 8), [](SerFile& f) { f.date_time = START + HOUR; }), true, {"/V", "clip.ser", "/S"}, "",
       THREE_FRAMES_VIDEO_LINE + THREE_FRAMES_SCREEN, "", 0, {}},
      {"TimestampsJustAfterTheLocalDateTimeAreShifted",
       with(clip(0, 8), [](SerFile& f) { f.date_time = START + HOUR; f.timestamps = steady(START + HOUR + 9999999, 3); }),
       true, {"/V", "clip.ser", "/S"}, "",
       video_line("3 images de 640x480, du 2026-12-24 21:30:01.000 au 2026-12-24 21:30:01.067 UTC (30.000 images "
                  "par sec.)") + THREE_FRAMES_SCREEN,
       LOCAL_TIMESTAMPS, 0, {}},
      {"TimestampsJustBeforeTheLocalDateTimeAreShifted",
       with(clip(0, 8), [](SerFile& f) { f.date_time = START + HOUR; f.timestamps = steady(START + HOUR - 9999999, 3); }),
       true, {"/V", "clip.ser", "/S"}, "",
       video_line("3 images de 640x480, du 2026-12-24 21:29:59.000 au 2026-12-24 21:29:59.067 UTC (30.000 images "
                  "par sec.)") + THREE_FRAMES_SCREEN,
       LOCAL_TIMESTAMPS, 0, {}},
      {"TimestampsASecondFromTheLocalDateTimeAreUtc",
       with(clip(0, 8), [](SerFile& f) { f.date_time = START + HOUR; f.timestamps = steady(START + HOUR + SECOND, 3); }),
       true, {"/V", "clip.ser", "/S"}, "",
       video_line("3 images de 640x480, du 2026-12-24 22:30:01.000 au 2026-12-24 22:30:01.067 UTC (30.000 images "
                  "par sec.)") + THREE_FRAMES_SCREEN,
       "", 0, {}},
      // Local timestamps that the shift to UTC takes past 9999 are no times.
      {"TimestampsShiftedPastTheCalendarAreNotUsed",
       with(clip(0, 8), [](SerFile& f) {
         // The local date itself is well inside the calendar; only the shift to UTC can take a
         // frame out of it.
         f.date_time = ser_ticks(9999, 12, 31, 22, 0, 0);
         // Ahead of the local date by an hour and a half, so the shift is +1.50 h here and not the
         // -1.00 h of the other rows.
         f.date_time_utc = ser_ticks(9999, 12, 31, 23, 30, 0);
         // The times are 22:00, 22:20 and 22:40 local, which become 23:30, 23:50 and 00:10 the
         // next day. Only the last frame passes the end of 9999, so a check of the first one alone
         // would miss it.
         f.timestamps = steady(f.date_time, 3, 20 * 60 * SECOND);
       }),
       true, {"/V", "clip.ser", "-i", "30", "/S"}, "",
       video_line("3 images de 640x480, du 9999-12-31 23:30:00.000 au 9999-12-31 23:30:00.067 UTC (30.000 images "
                  "par sec.)") + THREE_FRAMES_SCREEN,
       UNUSABLE_TIMESTAMPS, 0, {}},
      {"StartIsTheFirstTimestamp", with(clip(0, 8), [](SerFile& f) { f.timestamps = steady(START + 5 * SECOND, 3); }),
       true, {"/V", "clip.ser", "/S"}, "",
       video_line("3 images de 640x480, du 2026-12-24 21:30:05.000 au 2026-12-24 21:30:05.067 UTC (30.000 images "
                  "par sec.)") + THREE_FRAMES_SCREEN,
       "", 0, {}},
      {"TypedCountIsListed", clip(0, 8), true, {"/V", "clip.ser", "-n", "2"}, "",
       THREE_FRAMES_VIDEO_LINE +
           "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
           "-> L'angle moyen est de : -0.000 Deg par image\n"
           "-> L'angle evalue est de : -0.000 Deg pour 0.07 sec.\n"
           "-> Pose max pour 1 pixel de rotation au coin : 30.474 sec. (rayon 400 pixels)\n" + rotchamp_test::CLOSING,
       "", 0, {{"rot.lst", list({"320 240 0", "320 240 -0.000157"})}}},
      {"TypedRateIsUsed", clip(0, 8), true, {"/V", "clip.ser", "-i", "10"}, "",
       video_line("3 images de 640x480, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:00.067 UTC (10.000 images "
                  "par sec.)") +
           "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
           "-> L'angle moyen est de : -0.000 Deg par image\n"
           "-> L'angle evalue est de : -0.001 Deg pour 0.30 sec.\n"
           "-> Pose max pour 1 pixel de rotation au coin : 30.474 sec. (rayon 400 pixels)\n" + rotchamp_test::CLOSING,
       "", 0, {{"rot.lst", list({"320 240 0", "320 240 -0.00047", "320 240 -0.00094"})}}},
      // The calendar ends with 9999: a header's date in its last half
      // millisecond is shown at its last one, and a last frame that the rate
      // puts past it is unknown.
      {"HeaderDateAtTheCalendarsEndIsShownWithinIt",
       with(clip(0, 8, 1), [](SerFile& f) { f.date_time = f.date_time_utc = 3155378975999999999; f.timestamps.clear(); }),
       true, {"/V", "clip.ser", "-i", "30", "/S"}, "",
       video_line("1 images de 640x480, du 9999-12-31 23:59:59.999 au 9999-12-31 23:59:59.999 UTC (30.000 images "
                  "par sec.)") + ONE_FRAME_SCREEN,
       "", 0, {}},
      {"LastFrameWithinTheCalendarIsShown",
       with(clip(0, 8), [](SerFile& f) { f.date_time = f.date_time_utc = ser_ticks(9999, 12, 31, 23, 59, 57); f.timestamps.clear(); }),
       true, {"/V", "clip.ser", "-i", "1", "/S"}, "",
       video_line("3 images de 640x480, du 9999-12-31 23:59:57.000 au 9999-12-31 23:59:59.000 UTC (1.000 images "
                  "par sec.)") + ONE_A_SECOND_SCREEN,
       "", 0, {}},
      {"LastFramePastTheCalendarIsUnknown",
       with(clip(0, 8), [](SerFile& f) { f.date_time = f.date_time_utc = ser_ticks(9999, 12, 31, 23, 59, 58); f.timestamps.clear(); }),
       true, {"/V", "clip.ser", "-i", "1", "/S"}, "",
       video_line("3 images de 640x480, du 9999-12-31 23:59:58.000 au ? UTC (1.000 images par sec.)") +
           ONE_A_SECOND_SCREEN,
       "", 0, {}},
      {"WithoutAnyTimeTheDateIsUnknown", with(clip(0, 8), [](SerFile& f) { f.date_time_utc = 0; f.timestamps.clear(); }),
       true, {"/V", "clip.ser", "-i", "30", "/S"}, "",
       video_line("3 images de 640x480, date inconnue (30.000 images par sec.)") + THREE_FRAMES_SCREEN,
       "", 0, {}},
      {"NamedObjectWithoutAnyTimeNeedsTheDate",
       with(clip(0, 8), [](SerFile& f) { f.date_time_utc = 0; f.timestamps.clear(); }), true,
       {"/V", "clip.ser", "/C", "jupiter", "/L", "2.35", "-i", "30"}, "", "",
       "L'objet /C demande /D (date et heure UTC) et /L (longitude du lieu)\n", 2, {{"rot.lst", OLD}}},
      {"WrongMagicIsRefused", with(clip(0, 8), [](SerFile& f) { f.magic = "LUCAM-RECORDEX"; }), true,
       {"/V", "clip.ser"}, "", "", refused + "signature LUCAM-RECORDER absente)\n", 2, {{"rot.lst", OLD}}},
      {"ShortHeaderIsRefused", with(clip(0, 8), [](SerFile& f) { f.header_bytes = 100; }), true, {"/V", "clip.ser"},
       "", "", refused + "en-tete de 100 octets, 178 attendus)\n", 2, {{"rot.lst", OLD}}},
      {"ZeroWidthIsRefused", with(clip(0, 8), [](SerFile& f) { f.width = 0; }), true, {"/V", "clip.ser"}, "", "",
       refused + "largeur 0)\n", 2, {{"rot.lst", OLD}}},
      {"ZeroHeightIsRefused", with(clip(0, 8), [](SerFile& f) { f.height = 0; }), true, {"/V", "clip.ser"}, "", "",
       refused + "hauteur 0)\n", 2, {{"rot.lst", OLD}}},
      {"DepthBeyondSixteenBitsIsRefused", with(clip(0, 8), [](SerFile& f) { f.depth = 17; }), true, {"/V", "clip.ser"},
       "", "", refused + "profondeur 17 hors de 1..16)\n", 2, {{"rot.lst", OLD}}},
      {"HeaderWithoutAnyWholeFrameIsRefused", with(clip(0, 8), [](SerFile& f) { f.frames_written = 0; f.timestamps.clear(); }),
       true, {"/V", "clip.ser"}, "", "", refused + "aucune image complete)\n", 2, {{"rot.lst", OLD}}},
      {"MissingFileIsRefused", clip(0, 8), false, {"/V", "clip.ser"}, "", "", refused + "No such file or directory)\n",
       2, {{"rot.lst", OLD}}},
  };
}

// Adds nothing to the fixture, because each case gets its directory and its cleanup from
// run_with_video().
class Videos : public ::testing::TestWithParam<Case> {};

// Uses EXPECT throughout, so one failing run shows its status, both streams and the files
// together.
TEST_P(Videos, Run) {
  const Case& c = GetParam();
  std::vector<std::string> arguments = POSITION;
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  // The old list is there before every run, including those that are expected to replace it, so a
  // successful case also shows that nothing of the old content remains.
  const VideoRun result = run_with_video(c.write_file ? &c.file : nullptr, arguments, c.input, {{"rot.lst", OLD}});
  EXPECT_EQ(result.run.status, c.status);
  EXPECT_EQ(result.run.out, rotchamp_test::console(c.out));
  EXPECT_EQ(result.run.err, rotchamp_test::console(c.err));
  std::map<std::string, std::string> expected = c.files;
  if (expected.empty()) expected["rot.lst"] = OLD;  // the screen form leaves it as it was
  // The whole map is compared, so a missing file, a changed one and an unexpected one all fail.
  EXPECT_EQ(result.files, expected);
}

// The case name becomes part of the test name, so names have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, Videos, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Dropped frames, a pause and jitter: the exact list takes each image's
// angle at its own frame's time, next to the zenith where time matters most.
TEST(VideoFrameTimes, GiveEachImageItsOwnAngle) {
  // Gives the 400 timestamps their place in the vector; the loop below overwrites them by index.
  SerFile file = clip(0, 8, 400);
  // A fixed seed repeats the same draws from run to run. The distribution may map them differently
  // in another standard library, which does no harm, as the expected angles are computed from the
  // times actually drawn.
  std::mt19937 draw(18);
  std::uniform_int_distribution<std::int64_t> jitter(-30000, 30000);  // up to 3 ms
  std::int64_t t = START;
  for (int j = 0; j < 400; ++j) {
    file.timestamps[j] = t;
    // The step stays between 303333 and 363333 ticks, so the times always increase and the trailer
    // is not rejected. The time is stored before the step is added, so the two gaps below fall
    // between frames 99 and 100 and between 249 and 250.
    t += FRAME + jitter(draw);
    if (j == 99) t += 20 * FRAME;          // 20 frames dropped
    if (j == 249) t += 2 * 10000000LL;     // a pause of two seconds
  }
  // No -i is typed, so the rate and the times have to come from the trailer.
  const std::vector<std::string> arguments = {"-l", "45", "-a", "178", "-h", "89.8", "/V", "clip.ser", "/E", "/S"};
  const VideoRun result = run_with_video(&file, arguments);
  // Nothing below makes sense without a list, so the test stops here and shows what the program
  // complained about.
  ASSERT_EQ(result.run.status, 0) << result.run.err;
  std::vector<std::string> lines;
  std::stringstream out(result.run.out);
  for (std::string line; std::getline(out, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Summary lines start with "->"; whatever is left is one list line per frame. With a start
    // position of 0, rfind looks only at the beginning of the line.
    if (line.rfind("->", 0) != 0) lines.push_back(line);
  }
  // Must hold before the loop below indexes lines by frame number.
  ASSERT_EQ(lines.size(), 400u);

  rotchamp::ObservationParams params;
  // Has to describe the same observation as the typed arguments: 45, 178 and 89.8 are the values
  // of -l, -a and -h, and 400 is the number of frames.
  params.typed = {45, 178, 89.8, 0, 0, 400};
  // 400 frames have 399 intervals, so this is the mean rate over the span. With the two gaps it is
  // about 25 a second instead of 30.
  params.typed.images_per_second = 399 / (static_cast<double>(file.timestamps.back() - START) / 1e7);
  rotchamp::ExactRotation exact = rotchamp::prepare_exact_rotation(params);
  // Largest gap between the listed angles and those of evenly spaced frames. Around frame 249 the
  // true time is about 9.0 s, where the mean rate would say 10.0 s.
  double steady_difference = 0;  // degrees, from a list at the mean rate
  for (int j = 0; j < 400; ++j) {
    const double seconds = static_cast<double>(file.timestamps[j] - START) / 1e7;
    const double expected = rotchamp::exact_angle_at(exact, seconds);
    // Skips the fixed "320.0 240.0 " in front, 12 characters, to read only the angle.
    const double angle = std::strtod(lines[j].c_str() + std::string("320.0 240.0 ").size(), nullptr);
    // The list shows three decimals, so the rounding alone can cost 0.0005 degrees; the extra 1e-9
    // is for floating-point error at exactly half a digit. It is an ASSERT so that a wrong time
    // base reports the first bad frame and not hundreds.
    ASSERT_NEAR(angle, expected, 0.0005 + 1e-9) << "frame " << j << ": " << lines[j];
    steady_difference = std::max(steady_difference, std::fabs(angle - rotchamp::exact_angle_at(exact, j / params.typed.images_per_second)));
  }
  // A thousand times the tolerance above. Without this check the test could pass for a program
  // that ignores the frames' times, should the sky position ever be changed to one where they
  // hardly matter.
  EXPECT_GT(steady_difference, 0.5);  // the frames' own times made a difference
}

// A typed /D is the one used, but a video whose first image says otherwise
// is named, with a hint where the two are a time zone apart.
TEST(VideoStart, ATypedDateThatDiffersIsNamed) {
  SerFile without_timestamps = clip(0, 8);
  // Leaves the header's dates as the only start time in the file.
  without_timestamps.timestamps.clear();
  // The rows mark the edges of two rules. A difference of exactly 1 s is silent, 1.1 s is named.
  // The time zone hint needs a difference within about a second of a whole, non-zero number of
  // half hours: 5 h 30 min 00.4 s and 2 h 00 min 01 s get it, 29 min 58 s and 25 h 07 min 03 s do
  // not.
  const struct {
    const char* date;
    // Null stands for the ordinary video with timestamps, chosen in the loop below.
    const SerFile* file;
    // The complete error output, so an empty string means that no notice at all may appear.
    std::string err;
  } cases[] = {
      {"2026-12-24T22:30:00", nullptr,
       "Attention : /D differe de +1 h 00 min 00 s de la premiere image de la video (2026-12-24 21:30:00.000 UTC) ; /D "
       "est pris (decalage horaire ?)\n"},
      {"2026-12-24T22:30:00+01:00", nullptr, ""},  // the same instant, written with its offset
      {"2026-12-24T21:30:01", nullptr, ""},        // within a second
      {"2026-12-24T21:29:58.9", nullptr,  // no whole half hour: 0 is no time zone
       "Attention : /D differe de -0 h 00 min 01 s de la premiere image de la video (2026-12-24 21:30:00.000 UTC) ; /D "
       "est pris\n"},
      {"2026-12-25T03:00:00.4", nullptr,
       "Attention : /D differe de +5 h 30 min 00 s de la premiere image de la video (2026-12-24 21:30:00.000 UTC) ; /D "
       "est pris (decalage horaire ?)\n"},
      {"2026-12-24T19:29:59", nullptr,
       "Attention : /D differe de -2 h 00 min 01 s de la premiere image de la video (2026-12-24 21:30:00.000 UTC) ; /D "
       "est pris (decalage horaire ?)\n"},
      {"2026-12-24T21:00:02", nullptr,
       "Attention : /D differe de -0 h 29 min 58 s de la premiere image de la video (2026-12-24 21:30:00.000 UTC) ; /D "
       "est pris\n"},
      {"2026-12-25T22:37:03", nullptr,
       "Attention : /D differe de +25 h 07 min 03 s de la premiere image de la video (2026-12-24 21:30:00.000 UTC) ; /D "
       "est pris\n"},
      // The header's start counts as the video's when it has no timestamps.
      {"2026-12-24T23:30:00", &without_timestamps,
       "Attention : /D differe de +2 h 00 min 00 s de la premiere image de la video (2026-12-24 21:30:00.000 UTC) ; /D "
       "est pris (decalage horaire ?)\n"},
  };
  const SerFile with_timestamps = clip(0, 8);
  for (const auto& c : cases) {
    // The rate is typed for every row because the video without timestamps would otherwise make
    // the program ask for it.
    const VideoRun result = run_with_video(c.file != nullptr ? c.file : &with_timestamps,
                                           {"-l", "48.85", "/L", "2.35", "/C", "lune", "/V", "clip.ser", "/D", c.date,
                                            "-i", "30", "/S"});
    EXPECT_EQ(result.run.status, 0) << c.date;
    EXPECT_EQ(result.run.err, rotchamp_test::console(c.err)) << c.date;
  }
  // The date used is the typed one: the list is that of the typed time.
  const VideoRun typed = run_with_video(&with_timestamps, {"-l", "48.85", "/L", "2.35", "/C", "lune", "/V", "clip.ser",
                                                            "/D", "2026-12-24T22:30:00", "/S"});
  // The typed hour differs from the video's 21:30, so this text cannot come from the video's own
  // start.
  EXPECT_NE(typed.run.out.find("le 2026-12-24 22:30:00 UTC"), std::string::npos) << typed.run.out;
}

// A video beyond 4 GiB (a hole in the file where it can be one): the trailer
// is found past the 32-bit offsets.
TEST(VideoFrameTimes, AreReadBeyondFourGigabytes) {
  // The 300 times span 299 * FRAME, or 9.967 s, which gives the 21:30:09.967 expected below.
  SerFile file = clip(0, 8, 300);
  file.width = 4096;
  // 4096 * 4096 * 300 is 5033164800 bytes, past 2^32 = 4294967296, so an offset cut to 32 bits
  // would land inside the frames and not on the trailer.
  file.height = 4096;  // 16 MiB a frame, 5 GB in all
  const VideoRun result = run_with_video(&file, {"-l", "49.5", "-a", "145.21", "-h", "61.7", "/V", "clip.ser", "/S"});
  ASSERT_EQ(result.run.status, 0) << result.run.err;
  std::string first_line = result.run.out.substr(0, result.run.out.find('\n'));
  if (!first_line.empty() && first_line.back() == '\r') first_line.pop_back();
  // Without -i the rate in this line can only come from the trailer; a video with no usable times
  // would first ask for it.
  EXPECT_EQ(first_line,
            "-> Video clip.ser : 300 images de 4096x4096, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:09.967 UTC "
            "(30.000 images par sec.)");
}

// Counts beyond 16 bits and beyond 2^20 frames, in tiny frames: the count is
// read whole and the trailer's times are the ones used (their 25 a second
// and their last time, 0.04 s a frame after the first).
TEST(VideoFrameCounts, LargeCountsUseTheirTrailer) {
  // The last time is (frames - 1) * 0.04 s after the start: 69999 * 0.04 = 2799.96 s, or 46 min
  // 39.96 s, hence 22:16:39.960. A count cut to 16 bits would show 4464 images instead of 70000.
  const struct {
    int frames;
    std::string line;
  } cases[] = {
      {70000, "70000 images de 1x1, du 2026-12-24 21:30:00.000 au 2026-12-24 22:16:39.960 UTC (25.000 images par sec.)"},
      {1100000,
       "1100000 images de 1x1, du 2026-12-24 21:30:00.000 au 2026-12-25 09:43:19.960 UTC (25.000 images par sec.)"},
  };
  for (const auto& c : cases) {
    SerFile file = clip(0, 8, c.frames);
    // One byte a frame at 8 bits, so the trailer of 8 bytes a frame makes up nearly the whole
    // file.
    file.width = file.height = 1;
    file.timestamps = steady(START, c.frames, 400000);
    // Limiting the list to 3 images keeps the output short, while the video line still gives the
    // full count.
    const VideoRun result = run_with_video(&file, {"-l", "49.5", "-a", "145.21", "-h", "61.7", "/V", "clip.ser", "-n",
                                                   "3", "/S"});
    EXPECT_EQ(result.run.status, 0) << c.frames;
    EXPECT_EQ(result.run.err, "") << c.frames;
    // The newline is part of the comparison. If the output has none, find() gives npos, adding 1
    // wraps to 0, and the empty string fails against the expected line.
    EXPECT_EQ(result.run.out.substr(0, result.run.out.find('\n') + 1), rotchamp_test::console(video_line(c.line)))
        << c.frames;
  }
}

// A /V that is not a regular file is refused before anything is read from
// it: a directory, and a FIFO that no one writes (a blocking open would wait
// for ever; here a writer comes and goes until the run ends, so a program
// that waits gets an empty file instead of hanging the test).
TEST(VideoInput, ThatIsNotARegularFileIsRefusedAtOnce) {
  // Sets up its own directory, since run_with_video() can only supply an ordinary file named
  // clip.ser.
  const fs::path root = fs::temp_directory_path() / ("rotchamp-video-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  rotchamp_test::write_file(root / "work" / "rot.lst", OLD);
  fs::create_directory(root / "work" / "folder.ser");
  std::vector<std::string> names = {"folder.ser"};
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((root / "work" / "pipe.ser").c_str(), 0600), 0);
  names.push_back("pipe.ser");
#endif
  for (const std::string& name : names) {
    // Made anew for each name, so the writer of the second run does not start with the flag
    // already set.
    std::atomic<bool> done{false};
    // The thread refers to done and root, so it has to be joined before the loop body ends. On
    // Windows it has nothing to do and ends at once.
    std::thread writer([&] {
#ifndef _WIN32
      while (!done) {
        // With O_NONBLOCK, opening a FIFO for writing fails at once when no reader has it open, so
        // the writer itself cannot get stuck. When a reader is waiting, the open succeeds and
        // releases it, and the close that follows gives it an end of file.
        const int held = ::open((root / "work" / "pipe.ser").c_str(), O_WRONLY | O_NONBLOCK);
        if (held >= 0) ::close(held);  // a reader was there: let it go
        // Sets how long a waiting reader may be held up, and keeps the loop from using a whole
        // processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
#endif
    });
    std::vector<std::string> arguments = POSITION;
    arguments.insert(arguments.end(), {"/V", name});
    const rotchamp_test::ProgramRun run = rotchamp_test::run_program(
        {rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work", root / "scratch"});
    // Must come before the join, since the writer's loop ends only when it sees the flag.
    done = true;
    writer.join();
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_EQ(run.out, "") << name;
    // The exact reason matters: a program that opened the FIFO and then read an empty file would
    // not be refusing it for its kind.
    EXPECT_EQ(run.err, rotchamp_test::console("Fichier SER illisible : " + name + " (pas un fichier ordinaire)\n"))
        << name;
    EXPECT_EQ(rotchamp_test::read_file(root / "work" / "rot.lst"), OLD) << name;
  }
  // Removes the directory and the FIFO in it; as above, a failure here is not the test's concern.
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
