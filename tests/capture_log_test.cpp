// The capture logs beside a video: each log's text read into its first and
// last images' UTC ticks and its count, across midnight and in each date
// order; each refusal with its whole reason; and the logs found beside a
// video on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "capture_log/capture_log.hpp"
#include "support/run_program.hpp"
#include "support/ser_writer.hpp"

namespace rotchamp {
namespace {

namespace fs = std::filesystem;
using rotchamp_test::ser_ticks;

// A .txt log from its lines, each ended by CR LF as the capture computer writes them.
std::string txt_log(const std::string& date, const std::string& format, const std::string& start,
                    const std::string& end, const std::string& offset, const std::string& frames = "64") {
  // The keys sit on lines of their own after the heading, so example_with can find one as a line
  // end, the key and "=". The "=" matters: it keeps "Date" from matching the "Date_format" line.
  return "FireCapture v2.6  Settings\r\n------------------------------------\r\nProfile=Jupiter\r\n"
         "Date=" + date + "\r\nDate_format=" + format + "\r\nStart(UT)=" + start + "\r\nEnd(UT)=" + end +
         "\r\nLT=" + offset + "\r\nFrames captured=" + frames + "\r\nFPS (avg.)=2\r\n";
}

// The example lines of a capture of Jupiter.
const std::string EXAMPLE = txt_log("080619", "ddMMyy", "174126.410", "174156.435", "UT -5h");

// One text that must be accepted, with the values it must give. The cases are brace-initialised in
// this member order, so a new member belongs at the end or every table must change with it.
struct LogCase {
  const char* name;
  // The whole log as the reader gets it, line ends included; no file is involved until the
  // FindCaptureLog tests.
  std::string text;
  // A tick is 100 ns, counted from the start of year 1: a fraction of .4101234 s is 4101234 ticks,
  // and 0001-01-01T00:00:00.0000001Z is tick 1. Both ends are exact whole numbers, compared
  // without tolerance.
  std::int64_t first, last;  // ticks, UTC
  // 32 bits wide, which is where the readers' upper limit of 4294967295 images comes from.
  std::uint32_t frames;
};

using LogReader = bool (*)(std::string_view text, rotchamp::CaptureLog& log, std::string& reason);

// Each case read whole: its first and last images and its count.
template <std::size_t N>
void expect_read(LogReader read, const LogCase (&cases)[N]) {
  // Shared by both log formats, since the two readers have the same signature and fill the same
  // CaptureLog.
  for (const LogCase& c : cases) {
    // A new log and reason for each case, so a field that the reader leaves unset cannot pass on
    // the value of the case before.
    rotchamp::CaptureLog log;
    std::string reason;
    // A refused text ends this helper at once, because the fields of a refused log mean nothing;
    // the cases after it are then not run. A wrong value below is only noted and the loop goes on.
    ASSERT_TRUE(read(c.text, log, reason)) << c.name << ": " << reason;
    EXPECT_EQ(log.first, c.first) << c.name;
    EXPECT_EQ(log.last, c.last) << c.name;
    EXPECT_EQ(log.frames, c.frames) << c.name;
  }
}

TEST(TxtLog, GivesTheUtcOfTheFirstAndLastImages) {
  // The log holds a local date but UT times, so the UT date has to be worked out: start plus
  // offset tells which local day the date names. "Across both midnights" starts at 23:59:50 UT,
  // which at +1h is 00:59:50 local on the 8th, so the start is on the 7th in UT and the end,
  // earlier in the day, is on the 8th. "Quarter-hour zone" is 18:14 + 5:45 = 23:59, still the 9th;
  // an offset rounded to 6 h would give 00:14 and move the start back to the 8th.
  const LogCase cases[] = {
      {"example", EXAMPLE, ser_ticks(2019, 6, 8, 17, 41, 26.41), ser_ticks(2019, 6, 8, 17, 41, 56.435), 64},
      // The local date is the one at the first image: 21:30 local on the
      // 8th, west of Greenwich, is 02:30 UT on the 9th; 01:00 local on the
      // 9th, east of it, is 23:00 UT on the 8th.
      {"local evening, UT next day", txt_log("080619", "ddMMyy", "023000", "023030", "UT -5h"),
       ser_ticks(2019, 6, 9, 2, 30, 0), ser_ticks(2019, 6, 9, 2, 30, 30), 64},
      {"local morning, UT day before", txt_log("090619", "ddMMyy", "230000", "230030", "UT +2h"),
       ser_ticks(2019, 6, 8, 23, 0, 0), ser_ticks(2019, 6, 8, 23, 0, 30), 64},
      {"local midnight is the next day", txt_log("090619", "ddMMyy", "220000", "220030", "UT +2h"),
       ser_ticks(2019, 6, 8, 22, 0, 0), ser_ticks(2019, 6, 8, 22, 0, 30), 64},
      {"just before local midnight", txt_log("080619", "ddMMyy", "215959.999", "220030", "UT +2h"),
       ser_ticks(2019, 6, 8, 21, 59, 59.999), ser_ticks(2019, 6, 8, 22, 0, 30), 64},
      {"local new year, UT next year", txt_log("311219", "ddMMyy", "033000", "033030", "UT -5h"),
       ser_ticks(2020, 1, 1, 3, 30, 0), ser_ticks(2020, 1, 1, 3, 30, 30), 64},
      {"half-hour zone", txt_log("090619", "ddMMyy", "200000", "200030", "UT +5.5h"),
       ser_ticks(2019, 6, 8, 20, 0, 0), ser_ticks(2019, 6, 8, 20, 0, 30), 64},
      {"quarter-hour zone, comma", txt_log("090619", "ddMMyy", "181400", "181430", "UT +5,75h"),
       ser_ticks(2019, 6, 9, 18, 14, 0), ser_ticks(2019, 6, 9, 18, 14, 30), 64},
      {"UT alone", txt_log("080619", "ddMMyy", "174126.410", "174156.435", "UT"),
       ser_ticks(2019, 6, 8, 17, 41, 26.41), ser_ticks(2019, 6, 8, 17, 41, 56.435), 64},
      // The last image before the first one's time of day is past UT midnight.
      {"across UT midnight", txt_log("080619", "ddMMyy", "235950.000", "000020.000", "UT +0h"),
       ser_ticks(2019, 6, 8, 23, 59, 50), ser_ticks(2019, 6, 9, 0, 0, 20), 64},
      {"across both midnights", txt_log("080619", "ddMMyy", "235950", "000020", "UT +1h"),
       ser_ticks(2019, 6, 7, 23, 59, 50), ser_ticks(2019, 6, 8, 0, 0, 20), 64},
      {"across UT midnight, local evening", txt_log("080619", "ddMMyy", "235950", "000020", "UT -5h"),
       ser_ticks(2019, 6, 8, 23, 59, 50), ser_ticks(2019, 6, 9, 0, 0, 20), 64},
      // The three orders of the date, and the one order they differ by.
      {"MMddyy", txt_log("060819", "MMddyy", "174126.410", "174156.435", "UT -5h"),
       ser_ticks(2019, 6, 8, 17, 41, 26.41), ser_ticks(2019, 6, 8, 17, 41, 56.435), 64},
      {"yyMMdd", txt_log("190608", "yyMMdd", "174126.410", "174156.435", "UT -5h"),
       ser_ticks(2019, 6, 8, 17, 41, 26.41), ser_ticks(2019, 6, 8, 17, 41, 56.435), 64},
      {"ddMMyy of 05/06", txt_log("050619", "ddMMyy", "120000", "120030", "UT +0h"),
       ser_ticks(2019, 6, 5, 12, 0, 0), ser_ticks(2019, 6, 5, 12, 0, 30), 64},
      {"MMddyy of 05/06", txt_log("050619", "MMddyy", "120000", "120030", "UT +0h"),
       ser_ticks(2019, 5, 6, 12, 0, 0), ser_ticks(2019, 5, 6, 12, 0, 30), 64},
      {"leap day", txt_log("290224", "ddMMyy", "120000", "120030", "UT +0h"), ser_ticks(2024, 2, 29, 12, 0, 0),
       ser_ticks(2024, 2, 29, 12, 0, 30), 64},
      {"seven decimals", txt_log("080619", "ddMMyy", "174126.4101234", "174156,4", "UT -5h"),
       ser_ticks(2019, 6, 8, 17, 41, 26) + 4101234, ser_ticks(2019, 6, 8, 17, 41, 56.4), 64},
      {"one image", txt_log("080619", "ddMMyy", "174126.410", "174126.410", "UT -5h", "1"),
       ser_ticks(2019, 6, 8, 17, 41, 26.41), ser_ticks(2019, 6, 8, 17, 41, 26.41), 1},
      {"largest count", txt_log("080619", "ddMMyy", "174126.410", "174156.435", "UT -5h", "4294967295"),
       ser_ticks(2019, 6, 8, 17, 41, 26.41), ser_ticks(2019, 6, 8, 17, 41, 56.435), 4294967295u},
      // LF line ends, a UTF-8 BOM, blanks around "=" and at the ends, tabs,
      // and a key given twice (its first line is read).
      {"LF, BOM and blanks",
       "\xEF\xBB\xBF  Date = 080619\nDate_format\t=\tddMMyy\nStart(UT)=  174126.410  \nEnd(UT) =174156.435\n"
       "LT = UT -5 h \nFrames captured = 64\nStart(UT)=000000\n\n",
       ser_ticks(2019, 6, 8, 17, 41, 26.41), ser_ticks(2019, 6, 8, 17, 41, 56.435), 64},
  };
  expect_read(read_txt_log, cases);
}

// One text that must be refused and the reason to expect. There is no name here: the reason itself
// labels the case in a failure message.
struct Refusal {
  std::string text;
  // Compared as a whole string, so the wording, the quoted value and the spacing are all fixed by
  // these tables; rewording a message in a reader means changing them here.
  std::string reason;
};

// The example with one line replaced (or taken away, for an empty line).
std::string example_with(const std::string& key, const std::string& line) {
  // The search starts at the line end before the key and the + 1 steps over it, so the position is
  // the key's first character. The key must be one the example holds: for a key not found, npos +
  // 1 wraps to 0 and the first line would be replaced instead.
  const std::size_t at = EXAMPLE.find("\n" + key + "=") + 1;
  // The cut runs through the old line's LF and so takes its CR too; a replacement must therefore
  // bring its own "\r\n", or it would run into the next line.
  return EXAMPLE.substr(0, at) + line + EXAMPLE.substr(EXAMPLE.find('\n', at) + 1);
}

// Each text has a single field wrong, apart from the empty one, which shows that Date is the first
// field reported when several are absent.
TEST(TxtLog, RefusesEachFieldOutOfItsRangeWithItsReason) {
  // Many cases stand just past a limit that the accepting test reaches: eight decimals against
  // seven, 4294967296 images against 4294967295. For the offset, form is told apart from range:
  // +5.125 has one decimal too many and fails the form, while -14.01 is well formed but beyond 14
  // h. An empty frame count leaves two blanks in its reason, one on each side of the missing
  // value. Equal start and end times are refused for 64 images, though accepted above for one.
  const Refusal cases[] = {
      {example_with("Date", ""), "Date absent"},
      {example_with("Date_format", ""), "Date_format absent"},
      {example_with("Start(UT)", ""), "Start(UT) absent"},
      {example_with("End(UT)", ""), "End(UT) absent"},
      {example_with("LT", ""), "LT absent"},
      {example_with("Frames captured", ""), "Frames captured absent"},
      {"", "Date absent"},
      {example_with("Date", "Date=08619\r\n"), "Date 08619 : 6 chiffres attendus"},
      {example_with("Date", "Date=08-06-19\r\n"), "Date 08-06-19 : 6 chiffres attendus"},
      {example_with("Date_format", "Date_format=dd.MM.yy\r\n"),
       "Date_format dd.MM.yy inconnu (ddMMyy, MMddyy ou yyMMdd)"},
      {example_with("Date", "Date=290219\r\n"), "Date 290219 : pas une date au format ddMMyy"},
      {example_with("Date", "Date=310619\r\n"), "Date 310619 : pas une date au format ddMMyy"},
      {example_with("Date", "Date=001219\r\n"), "Date 001219 : pas une date au format ddMMyy"},
      {txt_log("130619", "MMddyy", "174126.410", "174156.435", "UT -5h"),
       "Date 130619 : pas une date au format MMddyy"},
      {txt_log("081319", "yyMMdd", "174126.410", "174156.435", "UT -5h"),
       "Date 081319 : pas une date au format yyMMdd"},
      {example_with("Start(UT)", "Start(UT)=240000\r\n"), "Start(UT) 240000 : pas une heure hhmmss.sss"},
      {example_with("Start(UT)", "Start(UT)=176000\r\n"), "Start(UT) 176000 : pas une heure hhmmss.sss"},
      {example_with("Start(UT)", "Start(UT)=174160\r\n"), "Start(UT) 174160 : pas une heure hhmmss.sss"},
      {example_with("Start(UT)", "Start(UT)=17:41:26\r\n"), "Start(UT) 17:41:26 : pas une heure hhmmss.sss"},
      {example_with("Start(UT)", "Start(UT)=174126.\r\n"), "Start(UT) 174126. : pas une heure hhmmss.sss"},
      {example_with("Start(UT)", "Start(UT)=174126.41012345\r\n"),
       "Start(UT) 174126.41012345 : pas une heure hhmmss.sss"},
      {example_with("End(UT)", "End(UT)=17415\r\n"), "End(UT) 17415 : pas une heure hhmmss.sss"},
      {example_with("End(UT)", "End(UT)=174156.435s\r\n"), "End(UT) 174156.435s : pas une heure hhmmss.sss"},
      {example_with("LT", "LT=UT -5 heures\r\n"), "LT UT -5 heures : pas de la forme UT -5h"},
      {example_with("LT", "LT=-5h\r\n"), "LT -5h : pas de la forme UT -5h"},
      {example_with("LT", "LT=UT 5h\r\n"), "LT UT 5h : pas de la forme UT -5h"},
      {example_with("LT", "LT=UT +5.h\r\n"), "LT UT +5.h : pas de la forme UT -5h"},
      {example_with("LT", "LT=UT +5.125h\r\n"), "LT UT +5.125h : pas de la forme UT -5h"},
      {example_with("LT", "LT=UT -14.01h\r\n"), "LT UT -14.01h hors de -14..14 h"},
      {example_with("LT", "LT=UT +15h\r\n"), "LT UT +15h hors de -14..14 h"},
      {example_with("Frames captured", "Frames captured=64 images\r\n"),
       "Frames captured 64 images : pas un nombre d'images"},
      {example_with("Frames captured", "Frames captured=-1\r\n"), "Frames captured -1 : pas un nombre d'images"},
      {example_with("Frames captured", "Frames captured=\r\n"), "Frames captured  : pas un nombre d'images"},
      {example_with("Frames captured", "Frames captured=0\r\n"), "Frames captured 0 hors de 1..4294967295"},
      {example_with("Frames captured", "Frames captured=4294967296\r\n"),
       "Frames captured 4294967296 hors de 1..4294967295"},
      {txt_log("080619", "ddMMyy", "174126.410", "174126.410", "UT -5h"), "End(UT) egal a Start(UT) pour 64 images"},
  };
  // Both checks are EXPECTs, so one wrong message does not hide the ones after it.
  for (const Refusal& c : cases) {
    CaptureLog log;
    std::string reason;
    EXPECT_FALSE(read_txt_log(c.text, log, reason)) << c.reason;
    EXPECT_EQ(reason, c.reason);
  }
}

// A log of the camera's settings, under its section.
std::string settings_log(const std::string& start, const std::string& end, const std::string& frames = "1801") {
  // MidCapture, Duration and ActualFrameRate stay the same whatever the arguments, so they often
  // disagree with the start and end given. The accepting test reads such texts, for example a
  // capture of 2024 with a middle in 2026, and so shows that these lines are not checked against
  // the others.
  return "[ZWO ASI224MC]\r\nOutput Format=SER file (*.ser)\r\nGain=300\r\nStartCapture=" + start +
         "\r\nMidCapture=2026-12-24T21:30:30.1234567Z\r\nEndCapture=" + end + "\r\nDuration=60.000s\r\nFrameCount=" +
         frames + "\r\nActualFrameRate=30.000fps\r\n";
}

// The figures agree with one another: 1801 images make 1800 intervals, and 1800 over 60 s is the
// 30 images per second in the text. The disk test below uses the same text.
const std::string SETTINGS = settings_log("2026-12-24T21:30:00.1234567Z", "2026-12-24T21:31:00.1234567Z");

// Here each end carries its own date and is already UTC, so no day is worked out from an offset as
// in the other format.
TEST(CameraSettingsLog, GivesTheUtcOfTheFirstAndLastImages) {
  // "Calendar's ends" covers the widest range accepted, from tick 1 to the last tick of year 9999.
  // In the last case a FrameCount of 5 before the section and a StartCapture in 2000 after it
  // would both show in the result if sections were ignored.
  const LogCase cases[] = {
      {"example", SETTINGS, ser_ticks(2026, 12, 24, 21, 30, 0) + 1234567, ser_ticks(2026, 12, 24, 21, 31, 0) + 1234567,
       1801},
      {"across midnight and the year", settings_log("2026-12-31T23:59:59Z", "2027-01-01T00:00:29.5Z"),
       ser_ticks(2026, 12, 31, 23, 59, 59), ser_ticks(2027, 1, 1, 0, 0, 29.5), 1801},
      {"calendar's ends", settings_log("0001-01-01T00:00:00.0000001Z", "9999-12-31T23:59:59.9999999Z"), 1,
       3155378975999999999, 1801},
      {"one image", settings_log("2024-02-29T12:00:00Z", "2024-02-29T12:00:00Z", "1"),
       ser_ticks(2024, 2, 29, 12, 0, 0), ser_ticks(2024, 2, 29, 12, 0, 0), 1},
      // Keys before the section, and those of a later section, are not the camera's.
      {"keys outside the camera's section",
       "\xEF\xBB\xBF; written by the capture\nFrameCount=5\n[Camera]\nStartCapture = 2026-12-24T21:30:00Z\n"
       "EndCapture = 2026-12-24T21:31:00Z\nFrameCount = 1801\n[Other]\nStartCapture=2000-01-01T00:00:00Z\n",
       ser_ticks(2026, 12, 24, 21, 30, 0), ser_ticks(2026, 12, 24, 21, 31, 0), 1801},
  };
  expect_read(read_camera_settings_log, cases);
}

TEST(CameraSettingsLog, RefusesEachFieldOutOfItsRangeWithItsReason) {
  // A valid start, for the cases where the end or the count must be the field refused.
  const std::string start = "2026-12-24T21:30:00Z";
  // The shared tail of the reasons for a bad time; the field's name and the value as written come
  // before it.
  const std::string no_utc = " : pas une heure UTC AAAA-MM-JJThh:mm:ss.sssssssZ";
  // The section's name is free, as both "[ZWO ASI224MC]" and "[Camera]" are accepted, but it is
  // the first section that counts: with an empty [Camera], the complete keys under [Other] are not
  // used. Midnight of 0001-01-01 would be tick 0 and is refused, one tick below the earliest
  // accepted. An end one tick before the start is refused too, where the other format would take
  // it for the next day.
  const Refusal cases[] = {
      {"StartCapture=2026-12-24T21:30:00Z\nEndCapture=2026-12-24T21:31:00Z\nFrameCount=1801\n",
       "section de la camera absente"},
      {"[Camera]\nEndCapture=2026-12-24T21:31:00Z\nFrameCount=1801\n", "StartCapture absent"},
      {"[Camera]\nStartCapture=2026-12-24T21:30:00Z\nFrameCount=1801\n", "EndCapture absent"},
      {"[Camera]\nStartCapture=2026-12-24T21:30:00Z\nEndCapture=2026-12-24T21:31:00Z\n", "FrameCount absent"},
      {"[Camera]\n[Other]\nStartCapture=2026-12-24T21:30:00Z\nEndCapture=2026-12-24T21:31:00Z\nFrameCount=1801\n",
       "StartCapture absent"},
      {settings_log("2026-12-24T21:30:00", "2026-12-24T21:31:00Z"), "StartCapture 2026-12-24T21:30:00" + no_utc},
      {settings_log("2026-12-24T21:30:00+01:00", "2026-12-24T21:31:00Z"),
       "StartCapture 2026-12-24T21:30:00+01:00" + no_utc},
      {settings_log("2026-12-24 21:30:00Z", "2026-12-24T21:31:00Z"), "StartCapture 2026-12-24 21:30:00Z" + no_utc},
      {settings_log("2026-02-29T21:30:00Z", "2026-12-24T21:31:00Z"), "StartCapture 2026-02-29T21:30:00Z" + no_utc},
      {settings_log("0000-12-24T21:30:00Z", "2026-12-24T21:31:00Z"), "StartCapture 0000-12-24T21:30:00Z" + no_utc},
      {settings_log("2026-12-24T24:00:00Z", "2026-12-24T21:31:00Z"), "StartCapture 2026-12-24T24:00:00Z" + no_utc},
      {settings_log("0001-01-01T00:00:00Z", "2026-12-24T21:31:00Z"), "StartCapture 0001-01-01T00:00:00Z" + no_utc},
      {settings_log("2026-12-24T21:30:00.12345678Z", "2026-12-24T21:31:00Z"),
       "StartCapture 2026-12-24T21:30:00.12345678Z" + no_utc},
      {settings_log(start, "2026-12-24T21:31Z"), "EndCapture 2026-12-24T21:31Z" + no_utc},
      {settings_log(start, "2026-12-24T21:31:00Z", "1801.0"), "FrameCount 1801.0 : pas un nombre d'images"},
      {settings_log(start, "2026-12-24T21:31:00Z", "0"), "FrameCount 0 hors de 1..4294967295"},
      {settings_log(start, "2026-12-24T21:29:59.9999999Z"),
       "EndCapture 2026-12-24T21:29:59.9999999Z avant StartCapture 2026-12-24T21:30:00Z"},
      {settings_log(start, start), "EndCapture egal a StartCapture pour 1801 images"},
  };
  for (const Refusal& c : cases) {
    CaptureLog log;
    std::string reason;
    // The log is not looked at after a refusal; only the reason is.
    EXPECT_FALSE(read_camera_settings_log(c.text, log, reason)) << c.reason;
    EXPECT_EQ(reason, c.reason);
  }
}

TEST(CaptureLogRate, IsTheImagesAfterTheFirstOverTheDuration) {
  // The members are path, first, last and frames. 300250000 ticks are 30.025 s, and 64 images have
  // 63 intervals between them; dividing 64 instead would give a rate too high.
  EXPECT_EQ(capture_log_rate({"", 0, 300250000, 64}), 63 / 30.025);
  EXPECT_EQ(capture_log_rate({"", 0, 300000000, 64}), 2.1);  // 63 / 30, rounded once
  // First and last are the same tick, so the duration is zero and the division would be 0 / 0; the
  // rate must be 0, not NaN.
  EXPECT_EQ(capture_log_rate({"", 5, 5, 1}), 0);              // one image: no rate
}

TEST(CaptureLogPaths, AreTheVideosNameWithoutItsSerEnding) {
  // The settings log comes first in each list, which is also the order in which find_capture_log
  // prefers them. The ending is dropped in upper, lower or mixed case, but only ".ser" with its
  // dot: "ser" and "clip.avi" keep their whole name, and the dot in the folder "a.b" is left
  // alone.
  const struct {
    std::string video;
    std::vector<std::string> logs;
  } cases[] = {
      {"clip.ser", {"clip.CameraSettings.txt", "clip.txt"}},
      {"nuit/JUPITER.SER", {"nuit/JUPITER.CameraSettings.txt", "nuit/JUPITER.txt"}},
      {"a.b/clip.Ser", {"a.b/clip.CameraSettings.txt", "a.b/clip.txt"}},
      {"clip.avi", {"clip.avi.CameraSettings.txt", "clip.avi.txt"}},
      {"ser", {"ser.CameraSettings.txt", "ser.txt"}},
  };
  for (const auto& c : cases) EXPECT_EQ(capture_log_paths(c.video), c.logs) << c.video;
}

// A directory of its own, removed at the end.
struct Folder {
  // The random number keeps test programs running at the same time out of each other's files.
  fs::path root = fs::temp_directory_path() / ("rotchamp-log-" + std::to_string(std::random_device{}()));
  Folder() { fs::create_directories(root); }
  // Runs also when an ASSERT leaves the test early, so a failed test still removes its files.
  ~Folder() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing, since an
    // exception leaving a destructor would end the program.
    fs::remove_all(root, ignored);
  }
  std::string path(const std::string& name) const { return (root / name).string(); }
};

TEST(FindCaptureLog, TakesTheFirstLogThatReadsAndNamesTheOthers) {
  // The steps below share this folder and build on one another: each adds or overwrites a file and
  // searches again, so their order matters.
  Folder folder;
  const std::string video = folder.path("clip.ser");
  CaptureLogSearch search = find_capture_log(video);
  EXPECT_FALSE(search.log);  // no log: nothing, and nothing to name
  EXPECT_TRUE(search.unreadable.empty());

  rotchamp_test::write_file(folder.path("clip.txt"), EXAMPLE);
  search = find_capture_log(video);
  // Must stop the test when there is no log, as the next lines dereference it.
  ASSERT_TRUE(search.log);
  EXPECT_EQ(search.log->path, folder.path("clip.txt"));
  EXPECT_EQ(search.log->first, ser_ticks(2019, 6, 8, 17, 41, 26.41));
  EXPECT_TRUE(search.unreadable.empty());

  // Both: the settings, whose times are UTC with their own date.
  rotchamp_test::write_file(folder.path("clip.CameraSettings.txt"), SETTINGS);
  search = find_capture_log(video);
  ASSERT_TRUE(search.log);
  EXPECT_EQ(search.log->path, folder.path("clip.CameraSettings.txt"));
  // 1801 is the count in the settings and 64 the one in the other log, so this shows whose
  // contents were read, not just whose path was given.
  EXPECT_EQ(search.log->frames, 1801u);
  // The log that was passed over is not named: the list is for logs that failed to read, not for
  // those left unused.
  EXPECT_TRUE(search.unreadable.empty());

  // Settings that cannot be read are named, and the other log is read.
  rotchamp_test::write_file(folder.path("clip.CameraSettings.txt"), "[Camera]\n");
  search = find_capture_log(video);
  ASSERT_TRUE(search.log);
  EXPECT_EQ(search.log->path, folder.path("clip.txt"));
  // The size is asserted before the element is used, as indexing an empty vector is undefined.
  ASSERT_EQ(search.unreadable.size(), 1u);
  EXPECT_EQ(search.unreadable[0].path, folder.path("clip.CameraSettings.txt"));
  EXPECT_EQ(search.unreadable[0].reason, "StartCapture absent");

  // Neither reads: both named, in order.
  rotchamp_test::write_file(folder.path("clip.txt"), "notes of the night\n");
  search = find_capture_log(video);
  EXPECT_FALSE(search.log);
  ASSERT_EQ(search.unreadable.size(), 2u);
  // Index 0 is still the settings log, left unreadable by the step before.
  EXPECT_EQ(search.unreadable[1].path, folder.path("clip.txt"));
  EXPECT_EQ(search.unreadable[1].reason, "Date absent");
}

// A log is read as any input: not a directory, not a FIFO waited on, and
// not beyond its size.
TEST(FindCaptureLog, RefusesWhatIsNoLogFile) {
  Folder folder;
  // The name is just what the search looks for beside "folder.ser", so the path exists but is a
  // directory.
  fs::create_directory(folder.path("folder.txt"));
  std::vector<std::string> names = {"folder"};
#ifndef _WIN32
  ASSERT_EQ(::mkfifo(folder.path("pipe.txt").c_str(), 0600), 0);  // no writer: a blocking open would wait for ever
  names.push_back("pipe");
#endif
  for (const std::string& name : names) {
    const CaptureLogSearch search = find_capture_log(folder.path(name + ".ser"));
    EXPECT_FALSE(search.log) << name;
    // One entry, not two: the settings log does not exist, and an absent log is not reported.
    ASSERT_EQ(search.unreadable.size(), 1u) << name;
    EXPECT_EQ(search.unreadable[0].path, folder.path(name + ".txt"));
    EXPECT_EQ(search.unreadable[0].reason, "pas un fichier ordinaire");
  }

  // The largest log is read; one byte more is refused, blanks or not.
  std::string padded = EXAMPLE;
  // Brings the text to exactly the limit with empty lines, which the reader skips. The subtraction
  // is unsigned, so the example must stay shorter than the limit.
  padded.append(CAPTURE_LOG_MAX_SIZE - padded.size(), '\n');
  rotchamp_test::write_file(folder.path("large.txt"), padded);
  EXPECT_TRUE(find_capture_log(folder.path("large.ser")).log);
  rotchamp_test::write_file(folder.path("large.txt"), padded + "\n");
  const CaptureLogSearch search = find_capture_log(folder.path("large.ser"));
  EXPECT_FALSE(search.log);
  ASSERT_EQ(search.unreadable.size(), 1u);
  // Both sizes are written out here, so changing CAPTURE_LOG_MAX_SIZE means changing this text as
  // well.
  EXPECT_EQ(search.unreadable[0].reason, "65537 octets, 65536 au plus");
}

}  // namespace
}  // namespace rotchamp
