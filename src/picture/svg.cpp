#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture.hpp"
#include "texts/texts.hpp"

namespace rotchamp {

namespace {

// The page: plots one above the other, each with its title and legend above
// it and its time axis below.
constexpr double WIDTH = 960;
constexpr double LEFT = 80;          // of every plot's frame
constexpr double PLOT_WIDTH = 840;
constexpr double FIRST_TOP = 110;    // of the first frame, below the title and subtitle
constexpr double PLOT_HEIGHT = 230;
constexpr double PLOT_GAP = 110;     // from one frame's bottom to the next one's top
constexpr double BOTTOM_MARGIN = 60;

// The colours, which the tests look for in the rendered picture.
constexpr const char* EXACT_COLOUR = "#1f4fbf";
constexpr const char* LINEAR_COLOUR = "#f08000";
constexpr const char* ERROR_COLOUR = "#ffb4b4";
constexpr const char* RATE_COLOUR = "#1a9a3a";
constexpr const char* ALTITUDE_COLOUR = "#8e2dbf";
constexpr const char* MARK_COLOUR = "#d01010";
constexpr const char* DARKNESS_COLOUR = "#c9d1ea";
constexpr const char* SEQUENCE_COLOUR = "#ffe98a";
constexpr const char* GRID_COLOUR = "#e2e2e2";
constexpr const char* TEXT_COLOUR = "#202020";

// A plot's frame on the page and the ranges it shows.
struct Frame {
  double left = LEFT, top = FIRST_TOP, width = PLOT_WIDTH, height = PLOT_HEIGHT;
  double x0 = 0, x1 = 1;  // seconds since the first image
  double y0 = 0, y1 = 1;
};

double page_x(const Frame& f, double x) { return f.left + (x - f.x0) / (f.x1 - f.x0) * f.width; }
double page_y(const Frame& f, double y) { return f.top + (f.y1 - y) / (f.y1 - f.y0) * f.height; }

void append_number(std::string& out, double value, int decimals) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  out.append(text, end);
}

// A page coordinate, to a tenth of a pixel; one far outside the page is
// brought back near it (the frame's clip hides it all the same).
void append_coordinate(std::string& out, double value) {
  append_number(out, std::clamp(value, -10000.0, 10000.0) + 0.0, 1);
}

// A value in full, for the axes' description.
void append_exact(std::string& out, double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

// ` name="value"`: a page coordinate, or with full the value in full.
void attribute(std::string& out, const char* name, double value, bool full = false) {
  out += ' ';
  out += name;
  out += "=\"";
  if (full) {
    append_exact(out, value);
  } else {
    append_coordinate(out, value);
  }
  out += '"';
}

// Text at a place: anchor "start", "middle" or "end".
void write_text(std::string& out, double x, double y, std::string_view words, const char* anchor = "start",
          double size = 12, const char* extra = "") {
  out += "<text";
  attribute(out, "x", x);
  attribute(out, "y", y);
  out += " font-size=\"";
  append_number(out, size, 0);
  out += "\" text-anchor=\"";
  out += anchor;
  out += '"';
  out += extra;
  out += '>';
  append_escaped(out, words);
  out += "</text>\n";
}

void line(std::string& out, double x1, double y1, double x2, double y2, const char* colour, double width,
          const char* extra = "") {
  out += "<line";
  attribute(out, "x1", x1);
  attribute(out, "y1", y1);
  attribute(out, "x2", x2);
  attribute(out, "y2", y2);
  out += " stroke=\"";
  out += colour;
  out += "\" stroke-width=\"";
  append_number(out, width, 1);
  out += '"';
  out += extra;
  out += "/>\n";
}

void rectangle(std::string& out, double x, double y, double w, double h, const char* fill, const char* extra = "") {
  out += "<rect";
  attribute(out, "x", x);
  attribute(out, "y", y);
  attribute(out, "width", std::max(w, 0.0));
  attribute(out, "height", std::max(h, 0.0));
  out += " fill=\"";
  out += fill;
  out += '"';
  out += extra;
  out += "/>\n";
}

// A step of about span / count in 1, 2 or 5 times a power of ten.
double round_step(double span, double count) {
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw * 0.999) return m * power;
  }
  return 10 * power;
}

// A step for a time axis, seconds: whole minutes and hours where the span
// allows.
double time_step(double span) {
  constexpr double STEPS[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200};
  const double raw = span / 8;
  if (raw < 1) return round_step(span, 8);
  for (double step : STEPS) {
    if (step >= raw) return step;
  }
  return 86400 * round_step(span / 86400, 8);
}

// The decimals a tick label needs for a step.
int decimals_of(double step) {
  return step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

// The values at ticks from first up to last, at most 60.
std::vector<double> ticks(double first, double last, double step) {
  std::vector<double> values;
  if (!(step > 0) || !std::isfinite(first) || !std::isfinite(last)) return values;
  const double start = std::ceil(first / step - 1e-9);
  for (double k = start; values.size() < 60; k += 1) {
    const double value = k * step;
    if (value > last + step * 1e-9) break;
    values.push_back(value);
  }
  return values;
}

// The range a plot shows for values: their extent, a little more, out to
// whole steps.
void value_range(const std::vector<double>& values, Frame& frame, double floor_span = 0) {
  double low = HUGE_VAL, high = -HUGE_VAL;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  if (!(low <= high) || !std::isfinite(high - low)) {
    low = -1;
    high = 1;
  }
  const double span = std::max({high - low, floor_span, std::fabs(high) * 1e-6, 1e-9});
  const double middle = (low + high) / 2;
  low = std::min(low, middle - span / 2) - span * 0.05;
  high = std::max(high, middle + span / 2) + span * 0.05;
  const double step = round_step(high - low, 5);
  frame.y0 = std::floor(low / step) * step;
  frame.y1 = std::ceil(high / step) * step;
  if (!(frame.y1 > frame.y0)) frame.y1 = frame.y0 + step;
}

// "21:30", "21:30:15" or "21:30:15.5" for the time of day of a UTC instant
// (milliseconds since 1970).
std::string time_of_day(double milliseconds, int decimals, bool with_seconds) {
  double in_day = std::fmod(milliseconds, 86400000.0);
  if (in_day < 0) in_day += 86400000.0;
  const double seconds = std::round(in_day / 1000 * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
  const long long whole = static_cast<long long>(std::floor(seconds));
  char out[48];
  if (with_seconds) {
    std::snprintf(out, sizeof out, "%02lld:%02lld:%0*.*f", whole / 3600 % 24, whole / 60 % 60,
                  decimals > 0 ? decimals + 3 : 2, decimals, std::fmod(seconds, 60.0));
  } else {
    std::snprintf(out, sizeof out, "%02lld:%02lld", whole / 3600 % 24, whole / 60 % 60);
  }
  return out;
}

// The frame, its grid, its ticks and labels, and the description of its
// axes (for whoever reads the picture back): the part of a plot drawn under
// its curves is left to the caller, between open_plot and draw_axes.
void open_plot(std::string& out, const char* id, const Frame& f, std::string_view title) {
  out += "<g id=\"";
  out += id;
  out += "\">\n<metadata><axes xmlns=\"urn:rotchamp:axes\"";
  const std::pair<const char*, double> axes[] = {{"left", f.left}, {"top", f.top}, {"width", f.width},
                                                 {"height", f.height}, {"x0", f.x0}, {"x1", f.x1},
                                                 {"y0", f.y0}, {"y1", f.y1}};
  for (const auto& [name, value] : axes) attribute(out, name, value, true);
  out += "/></metadata>\n";
  out += "<clipPath id=\"";
  out += id;
  out += "-cadre\">";
  rectangle(out, f.left, f.top, f.width, f.height, "none");
  out += "</clipPath>\n";
  write_text(out, f.left, f.top - 30, title, "start", 14, " font-weight=\"bold\"");
  rectangle(out, f.left, f.top, f.width, f.height, "white");
  // The grid, under everything else.
  const double y_step = round_step(f.y1 - f.y0, 5);
  for (double y : ticks(f.y0, f.y1, y_step)) {
    line(out, f.left, page_y(f, y), f.left + f.width, page_y(f, y), GRID_COLOUR, 1);
  }
}

// The time axis and the value axis, over what the plot drew.
void draw_axes(std::string& out, const Frame& f, const std::optional<double>& clock, std::string_view value_label) {
  const double bottom = f.top + f.height;
  rectangle(out, f.left, f.top, f.width, f.height, "none", " stroke=\"#000000\" stroke-width=\"1\"");
  const double y_step = round_step(f.y1 - f.y0, 5);
  for (double y : ticks(f.y0, f.y1, y_step)) {
    line(out, f.left - 5, page_y(f, y), f.left, page_y(f, y), "#000000", 1);
    std::string label;
    append_number(label, y + 0.0, decimals_of(y_step));
    write_text(out, f.left - 8, page_y(f, y) + 4, label, "end", 11);
  }
  write_text(out, f.left - 55, f.top + f.height / 2, value_label, "middle", 12,
       (" transform=\"rotate(-90 " + std::to_string(static_cast<int>(f.left - 55)) + " " +
        std::to_string(static_cast<int>(f.top + f.height / 2)) + ")\"")
           .c_str());

  const double step = time_step(f.x1 - f.x0);
  const int decimals = decimals_of(step);
  // On a clock the ticks fall on whole UTC minutes and hours.
  const double shift = clock ? std::fmod(*clock / 1000, step) : 0;
  for (double t : ticks(f.x0 + shift, f.x1 + shift, step)) {
    const double x = t - shift;
    line(out, page_x(f, x), bottom, page_x(f, x), bottom + 5, "#000000", 1);
    std::string label;
    if (clock) {
      label = time_of_day(*clock + x * 1000, decimals, step < 60);
    } else {
      append_number(label, x + 0.0, decimals);
    }
    write_text(out, page_x(f, x), bottom + 18, label, "middle", 11);
  }
  write_text(out, f.left + f.width / 2, bottom + 38,
       text(clock ? Text::PICTURE_TIME_UTC : Text::PICTURE_TIME_SINCE_FIRST_IMAGE), "middle", 12);
  out += "</g>\n";
}

// A curve through the samples that are finite.
void curve(std::string& out, const char* id, const Frame& f, const std::vector<double>& xs,
           const std::vector<double>& ys, const char* colour, double width) {
  out += "<path clip-path=\"url(#";
  out += id;
  out += "-cadre)\" fill=\"none\" stroke=\"";
  out += colour;
  out += "\" stroke-width=\"";
  append_number(out, width, 1);
  out += "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"";
  bool drawing = false;
  for (std::size_t k = 0; k < xs.size() && k < ys.size(); ++k) {
    const double x = page_x(f, xs[k]), y = page_y(f, ys[k]);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      drawing = false;
      continue;
    }
    out += drawing ? ' ' : 'M';
    append_coordinate(out, x);
    out += ',';
    append_coordinate(out, y);
    if (!drawing && (k + 1 >= xs.size() || !std::isfinite(page_y(f, ys[k + 1])))) {
      out += " h0.1";  // a lone sample still shows as a dot
    }
    drawing = true;
  }
  out += "\"/>\n";
}

// A band over the plot's whole height between two times.
void band(std::string& out, const char* id, const Frame& f, double first, double last, const char* colour,
          const char* extra = "") {
  const double a = std::max(page_x(f, first), f.left - 1), b = std::min(page_x(f, last), f.left + f.width + 1);
  if (!(b >= a)) return;
  std::string clip = std::string(" clip-path=\"url(#") + id + "-cadre)\"" + extra;
  rectangle(out, a, f.top, std::max(b - a, 1.0), f.height, colour, clip.c_str());
}

// The legend above a plot: a short line of each colour and its words.
struct LegendItem {
  const char* colour;
  std::string_view words;
  bool filled = false;
};

void legend(std::string& out, const Frame& f, const std::vector<LegendItem>& items) {
  double x = f.left;
  const double y = f.top - 10;
  for (const LegendItem& item : items) {
    if (item.filled) {
      rectangle(out, x, y - 9, 22, 10, item.colour);
    } else {
      line(out, x, y - 4, x + 22, y - 4, item.colour, 3);
    }
    write_text(out, x + 28, y, item.words, "start", 12);
    // About 6.5 pixels a character at this size (UTF-8 accents count once).
    double characters = 0;
    for (char c : item.words) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    x += 28 + characters * 6.5 + 24;
  }
}

// The linear list's error where it exceeds LINEAR_ERROR_SHOWN: one shape
// per stretch of samples, between the two curves (the stretch widened by one
// sample either side, so a single sample shows too).
void error_shading(std::string& out, const Frame& f, const SequenceCurves& s) {
  const std::size_t n = std::min(s.exact.size(), s.linear.size());
  auto off = [&](std::size_t k) { return std::fabs(s.linear[k] - s.exact[k]) > LINEAR_ERROR_SHOWN; };
  for (std::size_t k = 0; k < n;) {
    if (!off(k)) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end + 1 < n && off(end + 1)) ++end;
    const std::size_t a = k == 0 ? 0 : k - 1, b = std::min(end + 1, n - 1);
    std::string points;
    for (std::size_t i = a; i <= b; ++i) {
      append_coordinate(points, page_x(f, s.seconds[i]));
      points += ',';
      append_coordinate(points, page_y(f, s.linear[i]));
      points += ' ';
    }
    for (std::size_t i = b + 1; i-- > a;) {
      append_coordinate(points, page_x(f, s.seconds[i]));
      points += ',';
      append_coordinate(points, page_y(f, s.exact[i]));
      points += ' ';
    }
    if (points.find("nan") == std::string::npos && points.find("inf") == std::string::npos) {
      points.pop_back();
      out += "<polygon clip-path=\"url(#angle-cadre)\" fill=\"";
      out += ERROR_COLOUR;
      out += "\" points=\"";
      out += points;
      out += "\"/>\n";
    }
    k = end + 1;
  }
}

std::string degrees_text(double value, int decimals) {
  std::string out;
  append_number(out, value + 0.0, decimals);
  return out + "°";
}

std::string when_text(const std::optional<double>& clock, double seconds) {
  if (clock) return fill(Text::PICTURE_AT_CLOCK, {time_of_day(*clock + seconds * 1000, 0, true)});
  std::string number;
  append_number(number, seconds + 0.0, seconds < 10 ? 2 : 0);
  return fill(Text::PICTURE_AT_SECONDS, {number});
}

Frame sequence_frame(int index, const SequenceCurves& s) {
  Frame f;
  f.top = FIRST_TOP + index * (PLOT_HEIGHT + PLOT_GAP);
  f.x0 = 0;
  f.x1 = s.seconds.empty() ? 0 : s.seconds.back();
  if (!(f.x1 > f.x0)) f.x1 = f.x0 + 1;  // a single image
  return f;
}

// A night's videos: each one's span shaded, at least SEQUENCE_LEAST_WIDTH
// pixels wide around its middle (a video of a minute in a night of hours
// would be a sliver), on whole pixels.
constexpr double SEQUENCE_LEAST_WIDTH = 3;  // pixels

void video_bands(std::string& out, const char* id, const Frame& f, const SequenceCurves& s) {
  const std::string clip = std::string(" clip-path=\"url(#") + id + "-cadre)\"";
  for (const auto& [first, last] : s.videos) {
    const double a = page_x(f, first), b = page_x(f, last);
    const double width = std::round(std::max(b - a, SEQUENCE_LEAST_WIDTH));
    const double left = std::round((a + b) / 2 - width / 2);
    if (std::isfinite(left)) rectangle(out, left, f.top, width, f.height, SEQUENCE_COLOUR, clip.c_str());
  }
}

void night_angle_plot(std::string& out, const PictureTexts& texts, const SequenceCurves& s) {
  Frame f = sequence_frame(0, s);
  value_range(s.exact, f, 0.2);
  open_plot(out, "angle", f, text(Text::PICTURE_NIGHT_ANGLE_TITLE));
  legend(out, f, {{EXACT_COLOUR, text(Text::PICTURE_EXACT_ANGLE)}, {SEQUENCE_COLOUR, text(Text::PICTURE_VIDEOS), true}});
  video_bands(out, "angle", f, s);
  curve(out, "angle", f, s.seconds, s.exact, EXACT_COLOUR, 6);
  draw_axes(out, f, texts.clock, text(Text::PICTURE_ANGLE_AXIS));
}

void angle_plot(std::string& out, const PictureTexts& texts, const SequenceCurves& s) {
  if (!s.linear_shown) {
    night_angle_plot(out, texts, s);
    return;
  }
  Frame f = sequence_frame(0, s);
  std::vector<double> both = s.exact;
  both.insert(both.end(), s.linear.begin(), s.linear.end());
  value_range(both, f, 0.2);
  open_plot(out, "angle", f, text(Text::PICTURE_ANGLE_TITLE));
  legend(out, f,
         {{EXACT_COLOUR, text(Text::PICTURE_EXACT_ANGLE)},
          {LINEAR_COLOUR, text(Text::PICTURE_LINEAR_LIST)},
          {ERROR_COLOUR, text(Text::PICTURE_LINEAR_ERROR), true}});
  error_shading(out, f, s);
  curve(out, "angle", f, s.seconds, s.exact, EXACT_COLOUR, 6);
  curve(out, "angle", f, s.seconds, s.linear, LINEAR_COLOUR, 2.5);
  draw_axes(out, f, texts.clock, text(Text::PICTURE_ANGLE_AXIS));
}

void rate_plot(std::string& out, const PictureTexts& texts, const SequenceCurves& s) {
  Frame f = sequence_frame(1, s);
  value_range(s.rate, f, 0.01);
  open_plot(out, "vitesse", f, text(Text::PICTURE_RATE_TITLE));
  // The closest approach is marked only within the sequence: one at its
  // first or last image is no more than where the sequence begins or ends.
  const double x = page_x(f, s.zenith_seconds);
  const bool marked = s.zenith_inside && std::isfinite(x);
  const std::string zenith = fill(Text::PICTURE_CLOSEST_TO_ZENITH, {degrees_text(s.zenith_distance, 2),
                                                                    when_text(texts.clock, s.zenith_seconds)});
  std::vector<LegendItem> items = {{RATE_COLOUR, text(Text::PICTURE_RATE_LEGEND)}};
  if (!s.videos.empty()) items.push_back({SEQUENCE_COLOUR, text(Text::PICTURE_VIDEOS), true});
  if (marked) items.push_back({MARK_COLOUR, zenith});
  legend(out, f, items);
  video_bands(out, "vitesse", f, s);
  curve(out, "vitesse", f, s.seconds, s.rate, RATE_COLOUR, 2.5);
  if (marked) line(out, x, f.top, x, f.top + f.height, MARK_COLOUR, 2, " stroke-dasharray=\"6 4\"");
  draw_axes(out, f, texts.clock, text(Text::PICTURE_RATE_AXIS));
}

// The night plots share their shading: the darkness, the sequence, the
// meridian passages. A sequence shorter than SHORT_SEQUENCE of the night
// would be a sliver: it is drawn at least SEQUENCE_LEAST_WIDTH pixels wide
// around its middle, on whole pixels and opaque, over the meridian marks, so
// that it shows even at a culmination; a longer one lies under them, and
// they show through it.
constexpr double SHORT_SEQUENCE = 1.0 / 200;

void night_shading(std::string& out, const char* id, const Frame& f, const NightCurves& n) {
  for (const auto& [first, last] : n.darkness) band(out, id, f, first, last, DARKNESS_COLOUR);
  const bool short_sequence = n.sequence_last - n.sequence_first < (f.x1 - f.x0) * SHORT_SEQUENCE;
  if (!short_sequence) band(out, id, f, n.sequence_first, n.sequence_last, SEQUENCE_COLOUR, " fill-opacity=\"0.85\"");
  for (double t : n.meridian) {
    const double x = page_x(f, t);
    if (x >= f.left && x <= f.left + f.width) {
      line(out, x, f.top, x, f.top + f.height, MARK_COLOUR, 1.5, " stroke-dasharray=\"3 3\"");
    }
  }
  if (short_sequence) {
    const double first = page_x(f, n.sequence_first), last = page_x(f, n.sequence_last);
    const double width = std::round(std::max(last - first, SEQUENCE_LEAST_WIDTH));
    const double left = std::round((first + last) / 2 - width / 2);
    if (std::isfinite(left) && left + width >= f.left && left <= f.left + f.width) {
      const std::string clip = std::string(" clip-path=\"url(#") + id + "-cadre)\"";
      rectangle(out, left, f.top, width, f.height, SEQUENCE_COLOUR, clip.c_str());
    }
  }
}

Frame night_frame(int index, const NightCurves& n) {
  Frame f;
  f.top = FIRST_TOP + index * (PLOT_HEIGHT + PLOT_GAP);
  f.x0 = n.seconds.empty() ? -43200 : n.seconds.front();
  f.x1 = n.seconds.empty() ? 43200 : n.seconds.back();
  if (!(f.x1 > f.x0)) f.x1 = f.x0 + 1;
  return f;
}

void night_altitude_plot(std::string& out, const PictureTexts& texts, const NightCurves& n) {
  Frame f = night_frame(2, n);
  f.y0 = -90;
  f.y1 = 90;
  open_plot(out, "hauteur-nuit", f, text(Text::PICTURE_NIGHT_ALTITUDE_TITLE));
  legend(out, f,
         {{ALTITUDE_COLOUR, text(Text::PICTURE_ALTITUDE)},
          {SEQUENCE_COLOUR, text(Text::PICTURE_SEQUENCE), true},
          {DARKNESS_COLOUR, text(Text::PICTURE_DARKNESS_BELOW_12), true},
          {MARK_COLOUR, text(Text::PICTURE_MERIDIAN)}});
  night_shading(out, "hauteur-nuit", f, n);
  line(out, f.left, page_y(f, 0), f.left + f.width, page_y(f, 0), "#707070", 1);  // the horizon
  curve(out, "hauteur-nuit", f, n.seconds, n.altitude, ALTITUDE_COLOUR, 2.5);
  draw_axes(out, f, texts.clock, text(Text::PICTURE_ALTITUDE_AXIS));
}

void night_rate_plot(std::string& out, const PictureTexts& texts, const NightCurves& n) {
  Frame f = night_frame(3, n);
  // Only where the object is above the horizon: below it the rate means
  // nothing to the mount, and near the nadir its spike would set the scale.
  std::vector<double> shown(n.rate.size(), NAN);
  for (std::size_t k = 0; k < shown.size() && k < n.altitude.size(); ++k) {
    if (n.altitude[k] > 0) shown[k] = n.rate[k];
  }
  value_range(shown, f, 0.01);
  open_plot(out, "vitesse-nuit", f, text(Text::PICTURE_NIGHT_RATE_TITLE));
  legend(out, f,
         {{RATE_COLOUR, text(Text::PICTURE_RATE_LEGEND)},
          {SEQUENCE_COLOUR, text(Text::PICTURE_SEQUENCE), true},
          {DARKNESS_COLOUR, text(Text::PICTURE_DARKNESS), true},
          {MARK_COLOUR, text(Text::PICTURE_MERIDIAN)}});
  night_shading(out, "vitesse-nuit", f, n);
  curve(out, "vitesse-nuit", f, n.seconds, shown, RATE_COLOUR, 2.5);
  draw_axes(out, f, texts.clock, text(Text::PICTURE_RATE_AXIS));
}

// A count or a duration, 1 or more, as a reader writes it: four
// significant digits (every digit of a whole number past 9999), no trailing
// zeros ("30", "2.5", "536.7"); past a million, in powers of ten.
std::string compact_number(double value) {
  char text[400];
  const int magnitude = value > 0 ? static_cast<int>(std::floor(std::log10(value))) : 0;
  char* end = value < 1e6 ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                          std::clamp(3 - magnitude, 0, 3)).ptr
                          : std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4).ptr;
  const std::string_view written(text, static_cast<std::size_t>(end - text));
  if (written.find('.') != std::string_view::npos && written.find('e') == std::string_view::npos) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  return std::string(text, end);
}

}  // namespace

std::string rate_words(double images_per_second) {
  if (!(images_per_second > 0) || !std::isfinite(images_per_second)) {
    std::string out;
    append_exact(out, images_per_second);
    return fill(Text::RATE_IMAGES_PER_SECOND, {out});
  }
  if (images_per_second < 1) {
    const std::string interval = compact_number(1 / images_per_second);
    if (interval != "1") return fill(Text::RATE_ONE_IMAGE_EVERY, {interval});
  }
  const std::string count = compact_number(std::max(images_per_second, 1.0));
  return count == "1" ? text(Text::RATE_ONE_IMAGE_PER_SECOND) : fill(Text::RATE_IMAGES_PER_SECOND, {count});
}

std::string picture_svg(const PictureTexts& texts, const SequenceCurves& sequence,
                        const std::optional<NightCurves>& night) {
  const int plots = night ? 4 : 2;
  const double height = FIRST_TOP + plots * (PLOT_HEIGHT + PLOT_GAP) - PLOT_GAP + BOTTOM_MARGIN;
  std::string out;
  out.reserve(160000);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  out += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
  append_number(out, WIDTH, 0);
  out += "\" height=\"";
  append_number(out, height, 0);
  out += "\" viewBox=\"0 0 ";
  append_number(out, WIDTH, 0);
  out += ' ';
  append_number(out, height, 0);
  out += "\" font-family=\"sans-serif\" fill=\"";
  out += TEXT_COLOUR;
  out += "\">\n<title>";
  append_escaped(out, texts.title);
  out += "</title>\n";
  rectangle(out, 0, 0, WIDTH, height, "white");
  write_text(out, LEFT, 30, texts.title, "start", 18, " font-weight=\"bold\"");
  write_text(out, LEFT, 54, texts.subtitle, "start", 13);
  angle_plot(out, texts, sequence);
  rate_plot(out, texts, sequence);
  if (night) {
    night_altitude_plot(out, texts, *night);
    night_rate_plot(out, texts, *night);
  }
  out += "</svg>\n";
  return out;
}

}  // namespace rotchamp
