#include "params/sky_texts.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "texts/texts.hpp"

namespace rotchamp {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The names, lower case; "vénus" is matched by its letters around the accent.
struct BodyName {
  const char* name;
  Body body;
};
constexpr BodyName BODY_NAMES[] = {
    {"soleil", Body::SUN},       {"sun", Body::SUN},         {"lune", Body::MOON},       {"moon", Body::MOON},
    {"mercure", Body::MERCURY},  {"mercury", Body::MERCURY}, {"venus", Body::VENUS},     {"mars", Body::MARS},
    {"jupiter", Body::JUPITER},  {"saturne", Body::SATURN},  {"saturn", Body::SATURN},   {"uranus", Body::URANUS},
    {"neptune", Body::NEPTUNE},
};

// The text in lower case, with an e acute (UTF-8 C3 A9 or C3 89, Latin-1 E9
// or C9, code page 850's 82 or 90) read as "e".
std::string folded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0xC3 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) == 0xA9 || static_cast<unsigned char>(text[i + 1]) == 0x89)) {
      out += 'e';
      ++i;
    } else if (c == 0xE9 || c == 0xC9 || c == 0x82 || c == 0x90) {
      out += 'e';
    } else {
      out += lower(static_cast<char>(c));
    }
  }
  return out;
}

// An unsigned decimal number at text[i]: digits with at most one "." or ","
// among them, at least one digit. Advances i; sets has_fraction.
bool read_decimal(std::string_view text, std::size_t& i, double& value, bool& has_fraction) {
  std::string canonical;
  bool digit = false;
  has_fraction = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      canonical += c;
      digit = true;
    } else if ((c == '.' || c == ',') && !has_fraction) {
      canonical += '.';
      has_fraction = true;
    } else {
      break;
    }
  }
  if (!digit) return false;
  value = std::strtod(canonical.c_str(), nullptr);
  return true;
}

// A sexagesimal text: an optional sign (when signed), then "a", "a:b",
// "a:b:c", or "a<unit>[b m[c[s]]]" with unit the letter given ('h' or 'd').
// Only the last part may carry decimals; minutes and seconds stay below 60.
// Sets value = sign x (a + b / 60 + c / 3600).
CoordinateReading read_sexagesimal(std::string_view whole, char unit, bool is_signed, double& value) {
  const std::string_view text = trimmed(whole);
  std::size_t i = 0;
  double sign = 1;
  if (is_signed && i < text.size() && (text[i] == '+' || text[i] == '-')) {
    sign = text[i] == '-' ? -1 : 1;
    ++i;
  }
  double parts[3] = {0, 0, 0};
  bool fraction[3] = {false, false, false};
  int count = 0;
  auto part = [&] { return read_decimal(text, i, parts[count], fraction[count]) && ++count > 0; };
  auto at = [&](char c) { return i < text.size() && lower(text[i]) == c; };
  if (!part()) return CoordinateReading::NOT_A_COORDINATE;
  if (at(':')) {  // a:b or a:b:c
    ++i;
    if (!part()) return CoordinateReading::NOT_A_COORDINATE;
    if (at(':')) {
      ++i;
      if (!part()) return CoordinateReading::NOT_A_COORDINATE;
    }
  } else if (at(unit)) {  // a<unit>, a<unit>b m, a<unit>b m c s
    ++i;
    if (i < text.size()) {
      if (!part() || !at('m')) return CoordinateReading::NOT_A_COORDINATE;
      ++i;
      if (i < text.size()) {
        if (!part()) return CoordinateReading::NOT_A_COORDINATE;
        if (at('s')) ++i;
      }
    }
  }
  if (i != text.size()) return CoordinateReading::NOT_A_COORDINATE;
  for (int k = 0; k + 1 < count; ++k) {
    if (fraction[k]) return CoordinateReading::NOT_A_COORDINATE;  // decimals only on the last part
  }
  if (parts[1] >= 60 || parts[2] >= 60) return CoordinateReading::OUT_OF_RANGE;
  value = sign * (parts[0] + parts[1] / 60 + parts[2] / 3600);
  return CoordinateReading::READ;
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long days_from_civil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Exactly `digits` decimal digits at text[i]; advances i.
bool read_digits(std::string_view text, std::size_t& i, int digits, int& value) {
  value = 0;
  for (int k = 0; k < digits; ++k, ++i) {
    if (i >= text.size() || !is_digit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<Body> body_named(std::string_view text) {
  const std::string name = folded(trimmed(text));
  for (const BodyName& entry : BODY_NAMES) {
    if (name == entry.name) return entry.body;
  }
  return std::nullopt;
}

CoordinateReading read_right_ascension(std::string_view text, double& hours) {
  const CoordinateReading reading = read_sexagesimal(text, 'h', false, hours);
  if (reading == CoordinateReading::READ && !(hours >= 0 && hours <= 24)) return CoordinateReading::OUT_OF_RANGE;
  return reading;
}

CoordinateReading read_declination(std::string_view text, double& degrees) {
  const CoordinateReading reading = read_sexagesimal(text, 'd', true, degrees);
  if (reading == CoordinateReading::READ && !(degrees >= -90 && degrees <= 90)) return CoordinateReading::OUT_OF_RANGE;
  return reading;
}

std::optional<UtcTime> read_utc_time(std::string_view whole) {
  const std::string_view text = trimmed(whole);
  UtcTime t;
  std::size_t i = 0;
  if (!read_digits(text, i, 4, t.year) || i >= text.size() || text[i++] != '-') return std::nullopt;
  if (!read_digits(text, i, 2, t.month) || i >= text.size() || text[i++] != '-') return std::nullopt;
  if (!read_digits(text, i, 2, t.day) || i >= text.size() || (text[i] != 'T' && text[i] != 't' && text[i] != ' ')) {
    return std::nullopt;
  }
  ++i;
  if (!read_digits(text, i, 2, t.hour) || i >= text.size() || text[i++] != ':') return std::nullopt;
  if (!read_digits(text, i, 2, t.minute)) return std::nullopt;
  int whole_seconds = 0;
  if (i < text.size() && text[i] == ':') {
    ++i;
    const std::size_t seconds_start = i;
    if (!read_digits(text, i, 2, whole_seconds)) return std::nullopt;
    std::string seconds(text.substr(seconds_start, 2));
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
      seconds += '.';
      for (++i; i < text.size() && is_digit(text[i]); ++i, ++t.second_decimals) seconds += text[i];
      if (t.second_decimals == 0) return std::nullopt;
    }
    // One correctly rounded number: digits summed one by one drift in their
    // last places, and may even reach the end of the second.
    t.second = std::strtod(seconds.c_str(), nullptr);
  }
  // The zone: none or "Z" (UTC), or an offset from UTC.
  int offset_minutes = 0;
  if (i < text.size()) {
    if (text[i] == 'Z' || text[i] == 'z') {
      ++i;
    } else if (text[i] == '+' || text[i] == '-') {
      const int sign = text[i++] == '-' ? -1 : 1;
      int hours = 0, minutes = 0;
      if (!read_digits(text, i, 2, hours)) return std::nullopt;
      if (i < text.size() && text[i] == ':') ++i;
      if (i < text.size() && !read_digits(text, i, 2, minutes)) return std::nullopt;
      if (hours > 23 || minutes > 59) return std::nullopt;
      offset_minutes = sign * (hours * 60 + minutes);
    }
  }
  if (i != text.size()) return std::nullopt;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > days_in_month(t.year, t.month)) return std::nullopt;
  if (t.hour > 23 || t.minute > 59 || whole_seconds > 60) return std::nullopt;
  if (offset_minutes != 0) {
    long long minutes = days_from_civil(t.year, t.month, t.day) * 1440 + t.hour * 60 + t.minute - offset_minutes;
    long long days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const int in_day = static_cast<int>(minutes - days * 1440);
    civil_from_days(days, t.year, t.month, t.day);
    t.hour = in_day / 60;
    t.minute = in_day % 60;
  }
  // The calendar's years, in UTC.
  if (t.year < 1 || t.year > 9999) return std::nullopt;
  // A leap second (60) only in the last minute of a UTC day; the clock says
  // whether that day had one.
  if (whole_seconds == 60 && !(t.hour == 23 && t.minute == 59)) return std::nullopt;
  // Decimals that round up to the end of the second typed keep the time in
  // it, at the last value below.
  const double second_end = whole_seconds + 1.0;
  if (t.second >= second_end) t.second = std::nextafter(second_end, 0.0);
  return t;
}

UtcTime utc_time_of_ticks(long long ticks) {
  constexpr long long TICKS_PER_DAY = 864000000000LL;
  constexpr long long DAYS_BEFORE_1970 = 719162;  // from 0001-01-01
  const long long days = (ticks >= 0 ? ticks / TICKS_PER_DAY : -((-ticks + TICKS_PER_DAY - 1) / TICKS_PER_DAY));
  const long long in_day = ticks - days * TICKS_PER_DAY;  // 0 .. one day
  UtcTime t;
  civil_from_days(days - DAYS_BEFORE_1970, t.year, t.month, t.day);
  long long milliseconds = (in_day + 5000) / 10000;  // rounded to the millisecond
  // The calendar ends with 9999: its last half millisecond is shown as its
  // last millisecond, not rounded up into a year 10000.
  constexpr long long MILLISECONDS_PER_DAY = 86400000;
  if (milliseconds == MILLISECONDS_PER_DAY && t.year == 9999 && t.month == 12 && t.day == 31) {
    milliseconds = MILLISECONDS_PER_DAY - 1;
  }
  t.hour = static_cast<int>(milliseconds / 3600000);
  t.minute = static_cast<int>(milliseconds / 60000 % 60);
  t.second = static_cast<double>(milliseconds % 60000) / 1000;
  t.second_decimals = 3;
  if (t.hour == 24) {  // rounded up to the next day
    civil_from_days(days - DAYS_BEFORE_1970 + 1, t.year, t.month, t.day);
    t.hour = 0;
  }
  return t;
}

const char* body_title(Body body) {
  switch (body) {
    case Body::SUN: return text(Text::BODY_SUN);
    case Body::MOON: return text(Text::BODY_MOON);
    case Body::MERCURY: return text(Text::BODY_MERCURY);
    case Body::VENUS: return text(Text::BODY_VENUS);
    case Body::MARS: return text(Text::BODY_MARS);
    case Body::JUPITER: return text(Text::BODY_JUPITER);
    case Body::SATURN: return text(Text::BODY_SATURN);
    case Body::URANUS: return text(Text::BODY_URANUS);
    case Body::NEPTUNE: return text(Text::BODY_NEPTUNE);
    case Body::NONE: break;
  }
  return "";
}

double utc_milliseconds(const UtcTime& time) {
  const long long minutes = days_from_civil(time.year, time.month, time.day) * 1440 + time.hour * 60 + time.minute;
  return static_cast<double>(minutes) * 60000 + time.second * 1000;
}

char* write_utc_iso(char* out, double milliseconds) {
  constexpr double FIRST = -62135596800000.0;  // 0001-01-01T00:00:00Z
  constexpr double END = 253402300800000.0;    // 10000-01-01T00:00:00Z
  const double rounded = std::floor(milliseconds + 0.5);
  if (!(rounded >= FIRST && rounded < END)) return out;
  const long long total = static_cast<long long>(rounded);
  long long days = total / 86400000;
  long long in_day = total % 86400000;
  if (in_day < 0) {
    in_day += 86400000;
    --days;
  }
  int year, month, day;
  civil_from_days(days, year, month, day);
  auto digits = [&out](long long value, int count) {
    for (int k = count - 1; k >= 0; --k, value /= 10) out[k] = static_cast<char>('0' + value % 10);
    out += count;
  };
  digits(year, 4);
  *out++ = '-';
  digits(month, 2);
  *out++ = '-';
  digits(day, 2);
  *out++ = 'T';
  digits(in_day / 3600000, 2);
  *out++ = ':';
  digits(in_day / 60000 % 60, 2);
  *out++ = ':';
  digits(in_day / 1000 % 60, 2);
  *out++ = '.';
  digits(in_day % 1000, 3);
  *out++ = 'Z';
  return out;
}

std::string utc_time_text(const UtcTime& time) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:", time.year, time.month, time.day, time.hour,
                time.minute);
  // The seconds with every decimal typed, however many.
  const int width = time.second_decimals > 0 ? 3 + time.second_decimals : 2;
  std::string seconds(static_cast<std::size_t>(width) + 1, '\0');
  std::snprintf(seconds.data(), seconds.size(), "%0*.*f", width, time.second_decimals, time.second);
  seconds.resize(static_cast<std::size_t>(width));
  return date + seconds;
}

}  // namespace rotchamp
