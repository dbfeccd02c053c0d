// The picture (/G) end to end: the program draws it, xmllint reads it as
// XML, rsvg-convert renders it, and the curves' colours must stand in the
// rendered pixels where the table (/CSV) of the same run puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ephemeris/ephemeris.hpp"
#include "picture/picture.hpp"
#include "support/png_reader.hpp"
#include "support/run_program.hpp"
#include "support/sequence_files.hpp"
#include "support/ser_writer.hpp"

namespace fs = std::filesystem;
using rotchamp_test::PlotAxes;
using rotchamp_test::PngImage;
using rotchamp_test::Table;

namespace {

struct Colour {
  int r, g, b;
};

// The colours the picture draws with.
constexpr Colour EXACT{0x1f, 0x4f, 0xbf};
constexpr Colour LINEAR{0xf0, 0x80, 0x00};
constexpr Colour ERROR_SHADE{0xff, 0xb4, 0xb4};
constexpr Colour RATE{0x1a, 0x9a, 0x3a};
constexpr Colour ALTITUDE{0x8e, 0x2d, 0xbf};
constexpr Colour MARK{0xd0, 0x10, 0x10};
constexpr Colour DARKNESS{0xc9, 0xd1, 0xea};
constexpr Colour SEQUENCE{0xff, 0xe9, 0x8a};
constexpr Colour WHITE{0xff, 0xff, 0xff};

bool close_to(const rotchamp_test::Pixel& p, Colour c, int tolerance) {
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

// Whether a pixel of the colour lies within radius pixels of a page point.
bool colour_near(const PngImage& image, double x, double y, Colour c, int radius = 3, int tolerance = 40) {
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (close_to(image.at(cx + dx, cy + dy), c, tolerance)) return true;
    }
  }
  return false;
}

// Whether a pixel of the colour lies in the column band [x - 2, x + 2] of a
// plot's frame.
bool colour_in_column(const PngImage& image, const PlotAxes& axes, double x, Colour c) {
  for (int y = static_cast<int>(axes.top) + 2; y < static_cast<int>(axes.top + axes.height) - 2; ++y) {
    if (colour_near(image, x, y, c, 2, 40)) return true;
  }
  return false;
}

int count_in_frame(const PngImage& image, const PlotAxes& axes, Colour c, int tolerance = 12) {
  int count = 0;
  for (int y = static_cast<int>(axes.top) + 1; y < static_cast<int>(axes.top + axes.height); ++y) {
    for (int x = static_cast<int>(axes.left) + 1; x < static_cast<int>(axes.left + axes.width); ++x) {
      if (close_to(image.at(x, y), c, tolerance)) ++count;
    }
  }
  return count;
}

struct Drawn {
  rotchamp_test::ProgramRun run;  // with /G and /CSV
  rotchamp_test::ProgramRun plain;  // the same run without them
  std::string list, plain_list;    // rot.lst of each
  std::string svg;
  Table table;
  PngImage image;
  int xmllint_status = -1;
};

// Runs the program with and without /G and /CSV, then checks and renders
// the picture; only with /G when not complete.
Drawn draw(const std::vector<std::string>& arguments, const rotchamp_test::SerFile* video = nullptr,
           bool complete = true) {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-picture-" + std::to_string(std::random_device{}()));
  Drawn drawn;
  for (int pass = 0; pass < (complete ? 2 : 1); ++pass) {
    const fs::path work = root / (pass == 0 ? "drawn" : "plain");
    fs::create_directories(work);
    fs::create_directories(root / "scratch");
    if (video != nullptr) rotchamp_test::write_ser(work / "clip.ser", *video);
    std::vector<std::string> args = arguments;
    if (pass == 0) args.insert(args.end(), {"/G", "rotation.svg"});
    if (pass == 0 && complete) args.insert(args.end(), {"/CSV", "rotation.csv"});
    const rotchamp_test::ProgramRun run =
        rotchamp_test::run_program({ROTCHAMP_PROGRAM, args, "", work, root / "scratch"});
    (pass == 0 ? drawn.run : drawn.plain) = run;
    if (complete) (pass == 0 ? drawn.list : drawn.plain_list) = rotchamp_test::read_file(work / "rot.lst");
  }
  const fs::path work = root / "drawn";
  drawn.svg = rotchamp_test::read_file(work / "rotation.svg");
  if (complete) drawn.table = rotchamp_test::read_table(rotchamp_test::read_file(work / "rotation.csv"));
  const std::string svg = (work / "rotation.svg").string(), png = (work / "rotation.png").string();
  drawn.xmllint_status = std::system(("xmllint --noout '" + svg + "'").c_str());
  if (std::system(("rsvg-convert '" + svg + "' -o '" + png + "'").c_str()) == 0) {
    drawn.image = rotchamp_test::read_png(rotchamp_test::read_file(png));
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return drawn;
}

// The table's rows to look at: spread over the sequence.
std::vector<std::size_t> spread_rows(const Table& table, int count = 12) {
  std::vector<std::size_t> rows;
  for (int k = 0; k < count; ++k) rows.push_back((table.rows.size() - 1) * k / (count - 1));
  return rows;
}

// What every picture must show: the run otherwise unchanged, a well-formed
// picture that renders, the exact angle, the linear angle (for a linear
// list) and the rate where the table puts them.
void expect_sequence_drawn(const Drawn& d, bool linear_list) {
  EXPECT_EQ(d.run.status, 0) << d.run.err;
  EXPECT_EQ(d.run.out, d.plain.out);
  EXPECT_EQ(d.run.err, d.plain.err);
  EXPECT_EQ(d.list, d.plain_list);
  EXPECT_EQ(d.xmllint_status, 0);
  EXPECT_LT(d.svg.size(), 200u * 1024);
  ASSERT_GT(d.image.width, 0) << "not rendered";
  const PlotAxes angle = rotchamp_test::plot_axes(d.svg, "angle");
  const PlotAxes rate = rotchamp_test::plot_axes(d.svg, "vitesse");
  ASSERT_TRUE(angle.found && rate.found);
  for (std::size_t row : spread_rows(d.table)) {
    const double t = d.table.number(row, "seconds");
    const double exact = d.table.number(row, "exact_angle");
    EXPECT_TRUE(colour_near(d.image, angle.page_x(t), angle.page_y(exact), EXACT)) << "exact angle, row " << row;
    if (linear_list) {
      const double linear = d.table.number(row, "list_angle");
      EXPECT_TRUE(colour_near(d.image, angle.page_x(t), angle.page_y(linear), LINEAR)) << "linear angle, row " << row;
    }
    const double per_minute = d.table.number(row, "rate") * 60;
    EXPECT_TRUE(colour_near(d.image, rate.page_x(t), rate.page_y(per_minute), RATE)) << "rate, row " << row;
  }
}

// The row where the object stands highest.
std::size_t highest_row(const Table& table) {
  std::size_t best = 0;
  for (std::size_t row = 1; row < table.rows.size(); ++row) {
    if (table.number(row, "altitude") > table.number(best, "altitude")) best = row;
  }
  return best;
}

void expect_zenith_marked(const Drawn& d) {
  const PlotAxes rate = rotchamp_test::plot_axes(d.svg, "vitesse");
  const double t = d.table.number(highest_row(d.table), "seconds");
  EXPECT_TRUE(colour_in_column(d.image, rate, rate.page_x(t), MARK)) << "closest approach at " << t << " s";
  // And nowhere else: a third of the frame away, no mark.
  const double sixth = (rate.x1 - rate.x0) / 6;
  const double away = t > (rate.x0 + rate.x1) / 2 ? rate.x0 + sixth : rate.x1 - sixth;
  EXPECT_FALSE(colour_in_column(d.image, rate, rate.page_x(away), MARK));
}

// Rows where the linear list strays so far that the band between the two
// curves is a few pixels wide: its middle is shaded.
int expect_error_shaded(const Drawn& d) {
  const PlotAxes angle = rotchamp_test::plot_axes(d.svg, "angle");
  int checked = 0;
  for (std::size_t row : spread_rows(d.table, 40)) {
    const double exact = d.table.number(row, "exact_angle"), linear = d.table.number(row, "list_angle");
    if (std::fabs(angle.page_y(exact) - angle.page_y(linear)) < 12) continue;
    // Not at the frame's edges, nor where the exact curve runs steeply
    // across the band (its own colour is there).
    if (row < 3 || row + 3 >= d.table.rows.size()) continue;
    const double before = d.table.number(row - 3, "exact_angle"), after = d.table.number(row + 3, "exact_angle");
    if (std::fabs(angle.page_y(before) - angle.page_y(after)) > 6) continue;
    const double t = d.table.number(row, "seconds");
    EXPECT_TRUE(colour_near(d.image, angle.page_x(t), angle.page_y((exact + linear) / 2), ERROR_SHADE, 1, 12))
        << "row " << row;
    ++checked;
  }
  return checked;
}

rotchamp_test::SerFile planetary_video() {
  rotchamp_test::SerFile f;
  f.frame_count = 600;  // 20 seconds at 30 a second
  f.width = 640;
  f.height = 480;
  f.date_time = rotchamp_test::ser_ticks(2026, 12, 24, 21, 30, 0);
  f.date_time_utc = f.date_time;
  for (int j = 0; j < f.frame_count; ++j) f.timestamps.push_back(f.date_time_utc + j * 333333);
  return f;
}

TEST(Picture, AShortPlanetaryVideo) {
  const rotchamp_test::SerFile video = planetary_video();
  const Drawn d = draw({"-l", "48.85", "-a", "145.21", "-h", "61.7", "/V", "clip.ser"}, &video);
  expect_sequence_drawn(d, true);
  // Twenty seconds stray by far less than 0.05 degree: nothing is shaded,
  // and the time axis reads in UTC.
  EXPECT_EQ(count_in_frame(d.image, rotchamp_test::plot_axes(d.svg, "angle"), ERROR_SHADE), 0);
  EXPECT_NE(d.svg.find(">21:30:10<"), std::string::npos);
  EXPECT_EQ(d.svg.find("hauteur-nuit"), std::string::npos);  // no night without /C
}

TEST(Picture, ThreeHoursThroughTheMeridian) {
  const Drawn d = draw({"-l", "45", "-a", "170", "-h", "60", "-i", "1", "-n", "10800", "-x", "320", "-y", "240", "/O",
                        "-5400"});
  expect_sequence_drawn(d, true);
  expect_zenith_marked(d);
  EXPECT_GT(expect_error_shaded(d), 0);
  EXPECT_NE(d.svg.find(">Temps depuis la premi\xC3\xA8re image (secondes)<"), std::string::npos);
}

TEST(Picture, APassNextToTheZenith) {
  const Drawn d = draw({"-l", "45", "-a", "90", "-h", "89.5", "-i", "1", "-n", "1200", "-x", "320", "-y", "240", "/O",
                        "-600"});
  expect_sequence_drawn(d, true);
  expect_zenith_marked(d);
  // The field turns by half a turn within a minute: the linear list strays
  // by far more than the threshold over the second half.
  EXPECT_GT(expect_error_shaded(d), 5);
}

TEST(Picture, TheMoonAndItsNight) {
  const Drawn d = draw({"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-25T00:00:00", "-i", "0.1", "-n",
                        "720", "-x", "320", "-y", "240"});
  expect_sequence_drawn(d, false);  // the list follows the Moon exactly
  const PlotAxes night = rotchamp_test::plot_axes(d.svg, "hauteur-nuit");
  const PlotAxes night_rate = rotchamp_test::plot_axes(d.svg, "vitesse-nuit");
  ASSERT_TRUE(night.found && night_rate.found);
  EXPECT_DOUBLE_EQ(night.x0, -43200);
  EXPECT_DOUBLE_EQ(night.x1, 43200);
  for (std::size_t row : spread_rows(d.table, 6)) {
    const double t = d.table.number(row, "seconds");
    EXPECT_TRUE(colour_near(d.image, night.page_x(t), night.page_y(d.table.number(row, "altitude")), ALTITUDE))
        << "row " << row;
    EXPECT_TRUE(colour_near(d.image, night_rate.page_x(t), night_rate.page_y(d.table.number(row, "rate") * 60), RATE))
        << "row " << row;
  }
  // The meridian passage, where the hour angle changes sign.
  std::size_t crossing = 0;
  for (std::size_t row = 1; row < d.table.rows.size(); ++row) {
    if (d.table.number(row - 1, "hour_angle") < 0 && d.table.number(row, "hour_angle") >= 0) crossing = row;
  }
  ASSERT_GT(crossing, 0u);
  EXPECT_TRUE(colour_in_column(d.image, night, night.page_x(d.table.number(crossing, "seconds")), MARK));
  // Three hours after midnight the Sun is far below the horizon at Paris in
  // December; at 11:50 UTC it is up. Look low in the frame, well below the
  // Moon's curve.
  const double low = night.page_y(-85);
  EXPECT_TRUE(colour_near(d.image, night.page_x(3 * 3600), low, DARKNESS, 0, 6));
  EXPECT_TRUE(colour_near(d.image, night.page_x(11 * 3600 + 3000), low, WHITE, 0, 6));
  EXPECT_NE(d.svg.find("Rotation de champ : Lune"), std::string::npos);
}

TEST(Picture, AnEnormousListMakesASmallPicture) {
  const Drawn d = draw({"-l", "45", "-a", "170", "-h", "60", "-i", "1000", "-n", "16777216", "-x", "320", "-y", "240"},
                       nullptr, false);
  EXPECT_EQ(d.run.status, 0) << d.run.err;
  EXPECT_LT(d.svg.size(), 200u * 1024);
  EXPECT_EQ(d.xmllint_status, 0);
  EXPECT_GT(d.image.width, 0);
  // Every curve holds at most 2000 points: count the separators of the
  // longest path.
  std::size_t longest = 0;
  for (std::size_t at = d.svg.find(" d=\"M"); at != std::string::npos; at = d.svg.find(" d=\"M", at + 1)) {
    const std::size_t end = d.svg.find('"', at + 4);
    longest = std::max<std::size_t>(longest, std::count(d.svg.begin() + at, d.svg.begin() + end, ','));
  }
  EXPECT_EQ(longest, 2000u);
}

// The altitude the night's altitude curve shows in a column of its plot:
// the middle of its pixels there (NAN where none is).
double altitude_in_column(const PngImage& image, const PlotAxes& axes, int x) {
  std::vector<int> ys;
  for (int y = static_cast<int>(axes.top) + 1; y < static_cast<int>(axes.top + axes.height); ++y) {
    if (close_to(image.at(x, y), ALTITUDE, 40)) ys.push_back(y);
  }
  if (ys.empty()) return NAN;
  const double y = (ys.front() + ys.back()) / 2.0;
  return axes.y1 - (y - axes.top) / axes.height * (axes.y1 - axes.y0);
}

int rate_pixels_in_column(const PngImage& image, const PlotAxes& axes, int x) {
  int count = 0;
  for (int y = static_cast<int>(axes.top) + 1; y < static_cast<int>(axes.top + axes.height); ++y) {
    if (close_to(image.at(x, y), RATE, 40)) ++count;
  }
  return count;
}

// From Sydney the Moon passes 6 degrees from the nadir, where the field
// would turn at -2 degrees per minute: the night's rate is drawn only while
// the Moon is up, and that part alone sets the scale.
TEST(Picture, TheNightsRateOnlyAboveTheHorizon) {
  const Drawn d = draw({"-l", "-33.87", "/L", "151.21", "/C", "lune", "/D", "2026-12-24T10:00:00", "-i", "1", "-n",
                        "60", "-x", "320", "-y", "240"});
  expect_sequence_drawn(d, false);
  const PlotAxes night = rotchamp_test::plot_axes(d.svg, "hauteur-nuit");
  const PlotAxes night_rate = rotchamp_test::plot_axes(d.svg, "vitesse-nuit");
  ASSERT_TRUE(night.found && night_rate.found);
  // Columns where the Moon is down (up), and those of them where the rate
  // is drawn (missing).
  int below = 0, above = 0, drawn_below = 0, missing_above = 0, top = 100000, bottom = -1;
  for (int x = static_cast<int>(night.left) + 3; x < static_cast<int>(night.left + night.width) - 3; ++x) {
    const double altitude = altitude_in_column(d.image, night, x);
    ASSERT_FALSE(std::isnan(altitude)) << "no altitude at x = " << x;
    const int rate = rate_pixels_in_column(d.image, night_rate, x);
    if (altitude < -3) {
      ++below;
      if (rate > 0) ++drawn_below;
    } else if (altitude > 3) {
      ++above;
      if (rate == 0) ++missing_above;
    }
    for (int y = static_cast<int>(night_rate.top) + 1; y < static_cast<int>(night_rate.top + night_rate.height); ++y) {
      if (close_to(d.image.at(x, y), RATE, 40)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_GT(below, 300);
  EXPECT_GT(above, 300);
  EXPECT_EQ(drawn_below, 0);
  EXPECT_EQ(missing_above, 0);
  // The drawn part, from 0.11 to 0.23 degree per minute, fills most of the
  // frame.
  EXPECT_GT(night_rate.y0, 0);
  EXPECT_LT(night_rate.y1, 0.5);
  EXPECT_GT(bottom - top, night_rate.height * 0.6);
  // The sequence, at moonrise, where the table puts it.
  for (std::size_t row : spread_rows(d.table, 6)) {
    const double t = d.table.number(row, "seconds");
    EXPECT_TRUE(colour_near(d.image, night_rate.page_x(t), night_rate.page_y(d.table.number(row, "rate") * 60), RATE))
        << "row " << row;
  }
}

// Columns of a plot most of whose height shows the sequence's colour (over
// white or the darkness).
std::vector<int> sequence_columns(const PngImage& image, const PlotAxes& axes) {
  std::vector<int> columns;
  for (int x = static_cast<int>(axes.left) + 1; x < static_cast<int>(axes.left + axes.width); ++x) {
    int count = 0;
    for (int y = static_cast<int>(axes.top) + 1; y < static_cast<int>(axes.top + axes.height); ++y) {
      if (close_to(image.at(x, y), SEQUENCE, 24)) ++count;
    }
    if (count > axes.height / 2) columns.push_back(x);
  }
  return columns;
}

// Twenty seconds of the Moon at its culmination over Paris (00:52:21 UTC):
// a fifth of a pixel on the night's plots. The sequence still shows, three
// pixels wide, over the meridian mark.
TEST(Picture, AShortSequenceShowsOverTheMeridian) {
  const Drawn d = draw({"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-25T00:52:11", "-i", "1", "-n", "20",
                        "-x", "320", "-y", "240"});
  expect_sequence_drawn(d, false);
  std::size_t crossing = 0;
  for (std::size_t row = 1; row < d.table.rows.size(); ++row) {
    if (d.table.number(row - 1, "hour_angle") < 0 && d.table.number(row, "hour_angle") >= 0) crossing = row;
  }
  ASSERT_GT(crossing, 0u) << "the Moon does not culminate within the sequence";
  const double middle = d.table.number(d.table.rows.size() - 1, "seconds") / 2;
  for (const char* id : {"hauteur-nuit", "vitesse-nuit"}) {
    const PlotAxes axes = rotchamp_test::plot_axes(d.svg, id);
    ASSERT_TRUE(axes.found) << id;
    const std::vector<int> columns = sequence_columns(d.image, axes);
    ASSERT_GE(columns.size(), 3u) << id;
    EXPECT_LE(columns.size(), 4u) << id;
    EXPECT_EQ(columns.back() - columns.front() + 1, static_cast<int>(columns.size())) << id;
    EXPECT_NEAR((columns.front() + columns.back() + 1) / 2.0, axes.page_x(middle), 1) << id;
    // The meridian's mark lies under the sequence: none of its colour shows
    // in the sequence's columns.
    const int meridian = static_cast<int>(std::floor(axes.page_x(d.table.number(crossing, "seconds"))));
    for (int x = meridian - 1; x <= meridian + 1; ++x) {
      for (int y = static_cast<int>(axes.top) + 2; y < static_cast<int>(axes.top + axes.height) - 2; ++y) {
        ASSERT_FALSE(close_to(d.image.at(x, y), MARK, 60)) << id << " at " << x << ", " << y;
      }
    }
  }
}

// A sequence that only nears the zenith, or only leaves it, is closest to
// it at its last or first image: no mark, and no legend for one.
TEST(Picture, NoZenithMarkAtTheSequencesEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool linear_list = true;
  };
  const Case cases[] = {
      {"leaving the meridian", {"-l", "45", "-a", "190", "-h", "60", "-i", "1", "-n", "600", "-x", "320", "-y", "240"}},
      {"nearing the meridian", {"-l", "45", "-a", "170", "-h", "60", "-i", "1", "-n", "600", "-x", "320", "-y", "240"}},
      {"south, leaving it", {"-l", "-30", "-a", "350", "-h", "70", "-i", "1/30", "-n", "120", "-x", "320", "-y",
                             "240"}},
      {"the Moon rising", {"-l", "-33.87", "/L", "151.21", "/C", "lune", "/D", "2026-12-24T10:00:00", "-i", "1", "-n",
                           "60", "-x", "320", "-y", "240"},
       false},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.arguments);
    expect_sequence_drawn(d, c.linear_list);
    const PlotAxes rate = rotchamp_test::plot_axes(d.svg, "vitesse");
    ASSERT_TRUE(rate.found) << c.name;
    EXPECT_EQ(d.svg.find("plus pr\xC3\xA8s du z\xC3\xA9nith"), std::string::npos) << c.name;
    EXPECT_EQ(count_in_frame(d.image, rate, MARK, 40), 0) << c.name;
    EXPECT_FALSE(colour_in_column(d.image, rate, rate.page_x(rate.x0), MARK)) << c.name;
    EXPECT_FALSE(colour_in_column(d.image, rate, rate.page_x(rate.x1), MARK)) << c.name;
    // Nor in the legend above the frame.
    int in_legend = 0;
    for (int y = static_cast<int>(rate.top) - 25; y < static_cast<int>(rate.top) - 1; ++y) {
      for (int x = static_cast<int>(rate.left); x < static_cast<int>(rate.left + rate.width); ++x) {
        if (close_to(d.image.at(x, y), MARK, 40)) ++in_legend;
      }
    }
    EXPECT_EQ(in_legend, 0) << c.name;
  }
}

// The rate in the subtitle, as the user thinks of it.
TEST(Picture, TheRateInWords) {
  struct Case {
    double images_per_second;
    const char* words;
  };
  const Case cases[] = {
      {30, "30 images par seconde"},
      {1, "1 image par seconde"},
      {5, "5 images par seconde"},
      {1.0 / 30, "1 image toutes les 30 s"},
      {1 / 536.7, "1 image toutes les 536.7 s"},
      {2.5, "2.5 images par seconde"},
      {0.4, "1 image toutes les 2.5 s"},
      {30000.0 / 1001, "29.97 images par seconde"},
      {0.1, "1 image toutes les 10 s"},
      {1.0 / 3600, "1 image toutes les 3600 s"},
      {1.0 / 3, "1 image toutes les 3 s"},
      {1000, "1000 images par seconde"},
      {0.9999999, "1 image par seconde"},
  };
  for (const Case& c : cases) EXPECT_EQ(rotchamp::rate_words(c.images_per_second), c.words) << c.images_per_second;
}

TEST(Picture, TheSubtitleGivesTheRateInWords) {
  struct Case {
    const char* typed;
    const char* subtitle;
  };
  const Case cases[] = {
      {"1/30", "Latitude 45\xC2\xB0 \xE2\x80\x94 100 images, 1 image toutes les 30 s<"},
      {"30", "Latitude 45\xC2\xB0 \xE2\x80\x94 100 images, 30 images par seconde<"},
      {"1/536.7", "Latitude 45\xC2\xB0 \xE2\x80\x94 100 images, 1 image toutes les 536.7 s<"},
  };
  for (const Case& c : cases) {
    const Drawn d = draw({"-l", "45", "-a", "170", "-h", "60", "-i", c.typed, "-n", "100", "-x", "320", "-y", "240"},
                         nullptr, false);
    EXPECT_EQ(d.run.status, 0) << d.run.err;
    EXPECT_NE(d.svg.find(c.subtitle), std::string::npos) << c.typed;
  }
}

// The part of the picture that draws one plot.
std::string plot_group(const std::string& svg, const std::string& id) {
  const std::size_t start = svg.find("<g id=\"" + id + "\">");
  if (start == std::string::npos) return "";
  return svg.substr(start, svg.find("</g>", start) - start);
}

// The spans a plot shades in a colour, in page x: each rectangle's left and
// right edges, in the order drawn (not the legend's, which has no clip).
std::vector<std::pair<double, double>> shaded_spans(const std::string& group, const char* fill) {
  std::vector<std::pair<double, double>> spans;
  const std::regex rect("<rect x=\"([-0-9.]+)\" y=\"[-0-9.]+\" width=\"([-0-9.]+)\" height=\"[-0-9.]+\" fill=\"" +
                        std::string(fill) + "\" clip-path");
  for (std::sregex_iterator m(group.begin(), group.end(), rect), end; m != end; ++m) {
    const double x = std::stod((*m)[1]), width = std::stod((*m)[2]);
    spans.emplace_back(x, x + width);
  }
  return spans;
}

// The page x of each vertical dashed line of a colour.
std::vector<double> marked_at(const std::string& group, const char* colour) {
  std::vector<double> xs;
  const std::regex mark("<line x1=\"([-0-9.]+)\" y1=\"[-0-9.]+\" x2=\"[-0-9.]+\" y2=\"[-0-9.]+\" stroke=\"" +
                        std::string(colour) + "\" stroke-width=\"[0-9.]+\" stroke-dasharray");
  for (std::sregex_iterator m(group.begin(), group.end(), mark), end; m != end; ++m) xs.push_back(std::stod((*m)[1]));
  return xs;
}

// Where a quantity of time crosses a level over [from, to] (seconds), from
// samples a minute apart, each crossing halved down to a millisecond.
template <typename Quantity>
std::vector<double> crossings(Quantity quantity, double level, double from, double to, bool rising_only = false) {
  std::vector<double> found;
  double before = quantity(from) - level;
  for (double t = from + 60; t <= to + 1e-9; t += 60) {
    const double now = quantity(t) - level;
    if ((before < 0) != (now < 0) && (!rising_only || before < 0)) {
      double a = t - 60, b = t;
      while (b - a > 1e-3) {
        const double middle = (a + b) / 2;
        ((quantity(middle) - level < 0) == (before < 0) ? a : b) = middle;
      }
      found.push_back((a + b) / 2);
    }
    before = now;
  }
  return found;
}

rotchamp::UtcInstant instant_of(const rotchamp::UtcTime& time) {
  const std::optional<rotchamp::UtcInstant> instant = rotchamp::utc_instant(time);
  if (!instant) throw std::runtime_error("no such instant");
  return *instant;
}

// The night of a named object: its darkness where the Sun is below -12
// degrees and its upper culminations, where ERFA puts them at each moment
// (no track): the bands' edges and the meridian marks stand there, to a
// tenth of a pixel, on both night plots. A night that has begun before the
// plot's start or goes on past its end is shaded up to the frame's edge; a
// short summer night, when the Sun stays above -18 degrees, still has its
// darkness.
TEST(Picture, TheNightIsWhereTheSunIsTwelveDegreesDown) {
  struct Case {
    const char* name;
    double latitude, longitude;
    const char* date;
    rotchamp::UtcTime time;  // the same
    int bands;
  };
  const Case cases[] = {
      {"Paris, around midnight", 48.85, 2.35, "2026-12-25T00:00:00", {2026, 12, 25, 0, 0, 0}, 1},
      {"Paris, from the evening", 48.85, 2.35, "2026-12-24T18:00:00", {2026, 12, 24, 18, 0, 0}, 2},
      {"Paris, at midsummer", 48.85, 2.35, "2026-06-21T00:00:00", {2026, 6, 21, 0, 0, 0}, 1},
      {"Sydney, in the morning", -33.87, 151.21, "2026-12-24T20:00:00", {2026, 12, 24, 20, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    const std::string longitude = std::to_string(c.longitude), latitude = std::to_string(c.latitude);
    const Drawn d = draw({"-l", latitude, "/L", longitude, "/C", "lune", "/D", c.date, "-i", "1", "-n", "60", "-x",
                          "320", "-y", "240"},
                         nullptr, false);
    ASSERT_EQ(d.run.status, 0) << c.name << ": " << d.run.err;
    ASSERT_GT(d.image.width, 0) << c.name;
    const rotchamp::Site site{c.latitude, c.longitude};
    const rotchamp::UtcInstant instant = instant_of(c.time);
    auto sun = [&](double t) {
      return rotchamp::apparent_place(rotchamp::SkyObject{rotchamp::Body::SUN, 0, 0}, site, instant, t).altitude;
    };
    auto moon_hour_angle = [&](double t) {
      return std::remainder(
          rotchamp::apparent_place(rotchamp::SkyObject{rotchamp::Body::MOON, 0, 0}, site, instant, t).hour_angle, 360.0);
    };
    // The darkness's spans, from the frame's edge where it is dark there.
    std::vector<double> edges = crossings(sun, -12, -43200, 43200);
    if (sun(-43200) < -12) edges.insert(edges.begin(), -HUGE_VAL);
    if (sun(43200) < -12) edges.push_back(HUGE_VAL);
    ASSERT_EQ(edges.size(), 2u * c.bands) << c.name;
    std::vector<double> culminations;
    for (double t : crossings(moon_hour_angle, 0, -43200, 43200, true)) {
      if (std::fabs(moon_hour_angle(t - 600) - moon_hour_angle(t + 600)) < 180) culminations.push_back(t);
    }
    for (const char* id : {"hauteur-nuit", "vitesse-nuit"}) {
      const PlotAxes axes = rotchamp_test::plot_axes(d.svg, id);
      ASSERT_TRUE(axes.found) << id;
      auto page = [&](double t) {
        return std::isinf(t) ? (t < 0 ? axes.left : axes.left + axes.width) : axes.page_x(t);
      };
      const std::string group = plot_group(d.svg, id);
      const std::vector<std::pair<double, double>> bands = shaded_spans(group, "#c9d1ea");
      ASSERT_EQ(bands.size(), static_cast<std::size_t>(c.bands)) << c.name << ", " << id;
      for (int k = 0; k < c.bands; ++k) {
        EXPECT_NEAR(bands[k].first, page(edges[2 * k]), 0.15) << c.name << ", " << id << ", band " << k;
        EXPECT_NEAR(bands[k].second, page(edges[2 * k + 1]), 0.15) << c.name << ", " << id << ", band " << k;
        // And so rendered: dark just inside each edge, white just outside,
        // low in the frame under the curves.
        const double low = axes.top + axes.height - 4;
        for (double t : {edges[2 * k], edges[2 * k + 1]}) {
          if (std::isinf(t)) continue;
          const double inside = t == edges[2 * k] ? 3 : -3;
          EXPECT_TRUE(colour_near(d.image, page(t) + inside, low, DARKNESS, 0, 6)) << c.name << ", " << id;
          EXPECT_TRUE(colour_near(d.image, page(t) - inside, low, WHITE, 0, 6)) << c.name << ", " << id;
        }
      }
      const std::vector<double> marks = marked_at(group, "#d01010");
      ASSERT_EQ(marks.size(), culminations.size()) << c.name << ", " << id;
      for (std::size_t k = 0; k < marks.size(); ++k) {
        EXPECT_NEAR(marks[k], axes.page_x(culminations[k]), 0.15) << c.name << ", " << id << ", culmination " << k;
      }
    }
  }
}

// On a clock the time axes read whole minutes and hours of UTC, wherever
// the first image falls: each tick's label names the time at its place.
TEST(Picture, ClockTicksFallOnWholeMinutesAndHours) {
  struct Case {
    std::vector<std::string> arguments;
    rotchamp::UtcTime first;  // of the first image
    const rotchamp_test::SerFile* video = nullptr;
  };
  rotchamp_test::SerFile video = planetary_video();
  video.date_time_utc = rotchamp_test::ser_ticks(2026, 12, 24, 21, 29, 53.25);
  video.date_time = video.date_time_utc;
  for (int j = 0; j < video.frame_count; ++j) video.timestamps[j] = video.date_time_utc + j * 333333;
  const Case cases[] = {
      {{"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D", "2026-12-24T21:30:17", "-i", "1", "-n", "600", "-x", "320",
        "-y", "240"},
       {2026, 12, 24, 21, 30, 17}},
      {{"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D", "2026-12-24T21:30:17", "-i", "1", "-n", "600", "-x", "320",
        "-y", "240", "/O", "1234.5"},
       {2026, 12, 24, 21, 50, 51.5}},
      {{"-l", "48.85", "-a", "145.21", "-h", "61.7", "/V", "clip.ser"}, {2026, 12, 24, 21, 29, 53.25}, &video},
  };
  const std::regex label("<text x=\"([-0-9.]+)\" y=\"[-0-9.]+\" font-size=\"11\" text-anchor=\"middle\">"
                         "([0-9][0-9]):([0-9][0-9])(:([0-9][0-9]))?</text>");
  for (const Case& c : cases) {
    const Drawn d = draw(c.arguments, c.video, false);
    ASSERT_EQ(d.run.status, 0) << d.run.err;
    ASSERT_GT(d.image.width, 0);
    const double first = rotchamp::utc_milliseconds(c.first) / 1000;
    for (const char* id : {"angle", "vitesse", "hauteur-nuit", "vitesse-nuit"}) {
      const PlotAxes axes = rotchamp_test::plot_axes(d.svg, id);
      if (!axes.found) continue;  // no night without /C
      const std::string group = plot_group(d.svg, id);
      int labels = 0;
      for (std::sregex_iterator m(group.begin(), group.end(), label), end; m != end; ++m) {
        const double x = std::stod((*m)[1]);
        const double of_day = std::stoi((*m)[2]) * 3600 + std::stoi((*m)[3]) * 60 +
                              ((*m)[5].matched ? std::stoi((*m)[5]) : 0);
        // The label's time of day, on the day that puts it on the axis.
        double t = of_day - std::fmod(first, 86400);
        while (t < axes.x0 - 1) t += 86400;
        while (t > axes.x1 + 1) t -= 86400;
        EXPECT_NEAR(x, axes.page_x(t), 0.15) << id << " " << (*m)[0];
        // Its tick below the frame.
        EXPECT_TRUE(colour_near(d.image, axes.page_x(t), axes.top + axes.height + 3, Colour{0, 0, 0}, 1, 150))
            << id << " " << (*m)[0];
        ++labels;
      }
      EXPECT_GE(labels, 4) << id;
    }
  }
}

// A sequence that passes closest to the zenith at a quarter of its length,
// or at three quarters: the mark and the legend's time are there, not at
// the mirror place.
TEST(Picture, TheZenithMarkStandsWhereTheSequencePassesClosest) {
  struct Case {
    std::vector<std::string> arguments;
    const char* when;  // in the legend
  };
  const Case cases[] = {
      {{"-l", "45", "-a", "180", "-h", "60", "-i", "1", "-n", "1200", "-x", "320", "-y", "240", "/O", "-300"},
       "\xC3\xA0 t = 300 s"},
      {{"-l", "45", "-a", "180", "-h", "80", "-i", "1", "-n", "1200", "-x", "320", "-y", "240", "/O", "-900"},
       "\xC3\xA0 t = 900 s"},
      {{"-l", "-30", "-a", "0", "-h", "70", "-i", "0.1", "-n", "300", "-x", "320", "-y", "240", "/O", "-500"},
       "\xC3\xA0 t = 500 s"},
      {{"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-25T00:40:00", "-i", "1", "-n", "2400", "-x", "320",
        "-y", "240"},
       nullptr},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.arguments);
    expect_sequence_drawn(d, c.when != nullptr);
    expect_zenith_marked(d);
    const std::size_t highest = highest_row(d.table);
    std::string when;
    if (c.when != nullptr) {
      when = c.when;
    } else {
      // The Moon's highest image, to the second, as the table gives its time.
      const std::string utc = d.table.text(highest, "utc");
      when = "\xC3\xA0 " + utc.substr(11, 8) + " UTC";
    }
    EXPECT_NE(d.svg.find("plus pr\xC3\xA8s du z\xC3\xA9nith : z = "), std::string::npos);
    EXPECT_NE(d.svg.find(" " + when + "</text>"), std::string::npos) << when;
  }
}

// Every curve of the sequence runs from its first image to its last, for
// lists shorter and longer than the samples drawn: the frames end at the
// last image's time, and the curves reach that end.
TEST(Picture, TheCurvesReachTheLastImage) {
  struct Case {
    std::vector<std::string> arguments;
    double last;  // seconds of the last image
  };
  const Case cases[] = {
      {{"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5", "-n", "350", "-x", "128", "-y", "128"}, 69.8},
      {{"-l", "45", "-a", "170", "-h", "60", "-i", "1", "-n", "2000", "-x", "320", "-y", "240"}, 1999},
      {{"-l", "45", "-a", "170", "-h", "60", "-i", "1", "-n", "2001", "-x", "320", "-y", "240"}, 2000},
      {{"-l", "45", "-a", "170", "-h", "60", "-i", "3", "-n", "10799", "-x", "320", "-y", "240"}, 10798.0 / 3},
      {{"-l", "45", "-a", "170", "-h", "60", "-i", "1000", "-n", "16777216", "-x", "320", "-y", "240"}, 16777.215},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.arguments, nullptr, false);
    ASSERT_EQ(d.run.status, 0) << d.run.err;
    for (const char* id : {"angle", "vitesse"}) {
      const PlotAxes axes = rotchamp_test::plot_axes(d.svg, id);
      ASSERT_TRUE(axes.found) << id;
      EXPECT_DOUBLE_EQ(axes.x0, 0) << id;
      EXPECT_NEAR(axes.x1, c.last, c.last * 1e-12) << c.arguments[9] << " images, " << id;
      const std::string group = plot_group(d.svg, id);
      int curves = 0;
      // Each curve's last point, "x,y" after the last space of its path.
      for (std::size_t at = group.find(" d=\"M"); at != std::string::npos; at = group.find(" d=\"M", at + 1)) {
        const std::size_t end = group.find('"', at + 4);
        const std::size_t last = group.rfind(' ', end);
        const std::string point = group.substr(last + 1, end - last - 1);
        EXPECT_EQ(point.substr(0, point.find(',')), "920.0") << c.arguments[9] << " images, " << id << ", curve "
                                                              << curves;
        ++curves;
      }
      EXPECT_EQ(curves, std::string(id) == "angle" ? 2 : 1) << id;
    }
  }
}

// Where the linear list's error passes LINEAR_ERROR_SHOWN between two
// images drawn side by side, the shading spans the whole step between them,
// from the image still within it: a few images far apart, with a field that
// turns fast, show it. Both curves run straight from image to image, and so
// do the shading's edges, so the middle of the step is shaded halfway
// between the curves.
TEST(Picture, TheErrorShadingSpansTheStepWhereTheCurvesPart) {
  const std::vector<std::string> cases[] = {
      {"-l", "45", "-a", "90", "-h", "89.5", "-i", "1/300", "-n", "5", "-x", "320", "-y", "240", "/O", "-600"},
      {"-l", "45", "-a", "270", "-h", "89.5", "-i", "1/300", "-n", "5", "-x", "320", "-y", "240", "/O", "-600"},
      {"-l", "-30", "-a", "90", "-h", "89.5", "-i", "1/300", "-n", "5", "-x", "320", "-y", "240", "/O", "-700"},
      {"-l", "10", "-a", "90", "-h", "89.7", "-i", "1/60", "-n", "9", "-x", "320", "-y", "240", "/O", "-250"},
  };
  int checked = 0;
  for (const std::vector<std::string>& arguments : cases) {
    const Drawn d = draw(arguments);
    expect_sequence_drawn(d, true);
    const PlotAxes angle = rotchamp_test::plot_axes(d.svg, "angle");
    auto off = [&](std::size_t row) {
      return std::fabs(d.table.number(row, "list_angle") - d.table.number(row, "exact_angle")) >
             rotchamp::LINEAR_ERROR_SHOWN;
    };
    for (std::size_t row = 0; row + 1 < d.table.rows.size(); ++row) {
      if (off(row) == off(row + 1)) continue;
      const double t = (d.table.number(row, "seconds") + d.table.number(row + 1, "seconds")) / 2;
      const double exact = (d.table.number(row, "exact_angle") + d.table.number(row + 1, "exact_angle")) / 2;
      const double linear = (d.table.number(row, "list_angle") + d.table.number(row + 1, "list_angle")) / 2;
      // Clear of the two curves' strokes.
      if (std::fabs(angle.page_y(exact) - angle.page_y(linear)) < 14) continue;
      EXPECT_TRUE(colour_near(d.image, angle.page_x(t), angle.page_y((exact + linear) / 2), ERROR_SHADE, 1, 12))
          << arguments[9] << " images, between rows " << row << " and " << row + 1;
      ++checked;
    }
  }
  EXPECT_GE(checked, 4);
}

// A night of three videos, an hour and more apart: the plots span the
// night, each video's span is shaded and its angles drawn where the table
// puts them, the curves do not join across the gaps, and there is no linear
// list (each video's list is exact). With /C the object's night is drawn
// below, as for one video.
TEST(Picture, ANightDrawsEachVideoAndTheGapsBetween) {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-picture-" + std::to_string(std::random_device{}()));
  const fs::path work = root / "work";
  fs::create_directories(work);
  fs::create_directories(root / "scratch");
  const std::int64_t first = rotchamp_test::ser_ticks(2026, 12, 24, 21, 0, 0);
  const std::int64_t starts[] = {first, first + 3600 * 10000000LL, first + 9000 * 10000000LL};  // ticks
  const char* names[] = {"a.ser", "b.ser", "c.ser"};
  for (int v = 0; v < 3; ++v) {
    rotchamp_test::SerFile video;
    video.width = video.height = 8;
    video.frame_count = 600;
    video.date_time = video.date_time_utc = starts[v];
    for (int j = 0; j < video.frame_count; ++j) video.timestamps.push_back(starts[v] + j * 2000000LL);  // 5 a second
    rotchamp_test::write_ser(work / names[v], video);
  }
  for (const bool named : {false, true}) {
    std::vector<std::string> arguments = {"-l", "48.85", "/V", "a.ser", "b.ser", "c.ser", "/G", "night.svg",
                                          "/CSV", "night.csv", "/S"};
    const std::vector<std::string> position =
        named ? std::vector<std::string>{"/C", "lune", "/L", "2.35"} : std::vector<std::string>{"-a", "178", "-h", "60"};
    arguments.insert(arguments.end(), position.begin(), position.end());
    const rotchamp_test::ProgramRun run =
        rotchamp_test::run_program({ROTCHAMP_PROGRAM, arguments, "", work, root / "scratch"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = rotchamp_test::read_file(work / "night.svg");
    const Table table = rotchamp_test::read_table(rotchamp_test::read_file(work / "night.csv"));
    ASSERT_EQ(table.rows.size(), 1800u);
    ASSERT_EQ(std::system(("rsvg-convert '" + (work / "night.svg").string() + "' -o '" + (work / "night.png").string() +
                           "'").c_str()),
              0);
    const PngImage image = rotchamp_test::read_png(rotchamp_test::read_file(work / "night.png"));
    const PlotAxes angle = rotchamp_test::plot_axes(svg, "angle"), rate = rotchamp_test::plot_axes(svg, "vitesse");
    ASSERT_TRUE(angle.found && rate.found);
    EXPECT_DOUBLE_EQ(angle.x0, 0);
    EXPECT_NEAR(angle.x1, table.number(1799, "seconds"), 1e-6);
    EXPECT_EQ(count_in_frame(image, angle, LINEAR), 0) << named;
    for (std::size_t row : {0u, 300u, 599u, 600u, 900u, 1199u, 1200u, 1500u, 1799u}) {
      const double t = table.number(row, "seconds");
      EXPECT_TRUE(colour_near(image, angle.page_x(t), angle.page_y(table.number(row, "exact_angle")), EXACT))
          << named << " row " << row;
      EXPECT_TRUE(colour_in_column(image, angle, angle.page_x(t), SEQUENCE)) << named << " row " << row;
      EXPECT_TRUE(colour_in_column(image, rate, rate.page_x(t), SEQUENCE)) << named << " row " << row;
    }
    // Half way through each gap: neither a band nor a curve joining the videos.
    for (const auto& [before, after] : {std::pair<std::size_t, std::size_t>{599, 600}, {1199, 1200}}) {
      const double x = angle.page_x((table.number(before, "seconds") + table.number(after, "seconds")) / 2);
      EXPECT_FALSE(colour_in_column(image, angle, x, SEQUENCE)) << named << " gap " << before;
      EXPECT_FALSE(colour_in_column(image, angle, x, EXACT)) << named << " gap " << before;
      EXPECT_FALSE(colour_in_column(image, rate, rate.page_x((table.number(before, "seconds") +
                                                               table.number(after, "seconds")) / 2),
                                    RATE))
          << named << " gap " << before;
    }
    EXPECT_EQ(rotchamp_test::plot_axes(svg, "hauteur-nuit").found, named);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
