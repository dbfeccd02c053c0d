#include "capture_log/capture_log.hpp"

#include "capture/ser.hpp"
#include "platform/platform.hpp"
#include "texts/texts.hpp"

namespace rotchamp {

namespace {

constexpr std::int64_t TICKS_PER_SECOND = SER_TICKS_PER_SECOND;
constexpr std::int64_t TICKS_PER_DAY = 86400 * TICKS_PER_SECOND;
constexpr int MAX_FRACTION_DIGITS = 7;  // of a second: the ticks' 100 ns
constexpr std::int64_t MAX_LOCAL_OFFSET = 14 * 3600;  // seconds, the farthest time zones from UT

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Calls take(line) for each line of text, a UTF-8 BOM passed over, the line
// break (LF or CR LF) and the blanks at both ends taken off. Stops at the
// first line take refuses (returns false) and returns false then.
template <typename Take>
bool each_line(std::string_view text, Take take) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!take(trimmed(line))) return false;
  }
  return true;
}

// A line "key = value" split at its first "=", blanks taken off both parts;
// false for a line without "=".
bool key_and_value(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = trimmed(line.substr(0, equals));
  value = trimmed(line.substr(equals + 1));
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The count digits of text from at, as a number; false unless all are digits.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!is_digit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// A time of day "hh" sep "mm" sep "ss", then optionally "." or "," and 1 to 7
// decimals, in ticks since midnight; with separator '\0' the fields follow
// each other ("174126.410"). The rest of text (from *end) is left to the
// caller. Hours 0..23, minutes and seconds 0..59 (no leap second: the ticks
// of a SER video do not count them).
bool time_of_day(std::string_view text, char separator, std::int64_t& ticks, std::size_t& end) {
  const std::size_t step = separator == '\0' ? 2 : 3;
  int hour, minute, second;
  if (!digits(text, 0, 2, hour) || !digits(text, step, 2, minute) || !digits(text, 2 * step, 2, second)) return false;
  if (separator != '\0' && (text[2] != separator || text[5] != separator)) return false;
  if (hour > 23 || minute > 59 || second > 59) return false;
  ticks = ((hour * 60 + minute) * 60 + second) * TICKS_PER_SECOND;
  end = 2 * step + 2;
  if (end < text.size() && (text[end] == '.' || text[end] == ',')) {
    std::int64_t fraction = 0, scale = TICKS_PER_SECOND;
    std::size_t i = end + 1;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      if (i - end > MAX_FRACTION_DIGITS) return false;
      scale /= 10;
      fraction += (text[i] - '0') * scale;
    }
    if (i == end + 1) return false;  // a point without decimals
    ticks += fraction;
    end = i;
  }
  return true;
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool is_a_date(int year, int month, int day) {
  constexpr int DAYS_IN_MONTH[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  return day <= DAYS_IN_MONTH[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

// Ticks at 00:00 UTC of a real date of the years 0001..9999, counted in days
// from 0001-01-01 over whole 400-year cycles of the Gregorian calendar
// (146097 days each).
std::int64_t midnight_ticks(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;  // years from March, so February's leap day ends one
  const std::int64_t cycle = y / 400;
  const std::int64_t year_of_cycle = y - cycle * 400;                   // 0..399
  const std::int64_t day_of_year = (153 * ((month + 9) % 12) + 2) / 5 + day - 1;  // from March 1st
  const std::int64_t day_of_cycle = year_of_cycle * 365 + year_of_cycle / 4 - year_of_cycle / 100 + day_of_year;
  const std::int64_t days_from_march_of_year_0 = cycle * 146097 + day_of_cycle;
  const std::int64_t days = days_from_march_of_year_0 - 306;  // 0000-03-01 to 0001-01-01
  return days * TICKS_PER_DAY;
}

// A count of images: 1 to 10 digits, 1..4294967295. The reason names the key.
bool image_count(std::string_view key, std::string_view value, std::uint32_t& frames, std::string& reason) {
  std::uint64_t count = 0;
  bool number = !value.empty() && value.size() <= 10;
  for (std::size_t i = 0; number && i < value.size(); ++i) {
    number = is_digit(value[i]);
    count = count * 10 + static_cast<std::uint64_t>(value[i] - '0');
  }
  if (!number) {
    reason = fill(Text::REASON_LOG_NOT_A_COUNT, {key, value});
    return false;
  }
  if (count < 1 || count > 0xFFFFFFFFu) {
    reason = fill(Text::REASON_LOG_COUNT_RANGE, {key, value});
    return false;
  }
  frames = static_cast<std::uint32_t>(count);
  return true;
}

// Reads text through a table of fields: each line "key = value" whose key is
// in the table is given to its field's reader, at its first line only; the
// other lines are passed over. Then every field must have been seen.
template <typename Facts, std::size_t N>
struct FieldTable {
  struct Field {
    const char* key;
    bool (*read)(std::string_view value, Facts& facts, std::string& reason);  // checks the value where read
  };
  Field fields[N];
};

template <typename Facts, std::size_t N>
bool read_fields(const FieldTable<Facts, N>& table, std::string_view line, bool (&seen)[N], Facts& facts,
                 std::string& reason) {
  std::string_view key, value;
  if (!key_and_value(line, key, value)) return true;
  for (std::size_t i = 0; i < N; ++i) {
    if (key != table.fields[i].key || seen[i]) continue;
    seen[i] = true;
    return table.fields[i].read(value, facts, reason);
  }
  return true;
}

template <typename Facts, std::size_t N>
bool all_seen(const FieldTable<Facts, N>& table, const bool (&seen)[N], std::string& reason) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!seen[i]) {
      reason = fill(Text::REASON_LOG_FIELD_ABSENT, {table.fields[i].key});
      return false;
    }
  }
  return true;
}

// <name>.CameraSettings.txt: the fields of the camera's section.
struct CameraSettingsFacts {
  std::int64_t start = 0, end = 0;  // ticks, UTC
  std::string_view start_text, end_text;
  std::uint32_t frames = 0;
};

// "2026-12-24T21:30:00.1234567Z": a real date of the years 0001..9999, a
// time of day, 0 to 7 decimals, and Z (UTC), in ticks; past the calendar's
// first instant, which is no time to SER videos.
bool iso_utc_ticks(std::string_view text, std::int64_t& ticks) {
  int year, month, day;
  if (!digits(text, 0, 4, year) || !digits(text, 5, 2, month) || !digits(text, 8, 2, day)) return false;
  if (text[4] != '-' || text[7] != '-' || text.size() < 11 || text[10] != 'T') return false;
  if (!is_a_date(year, month, day)) return false;
  std::int64_t of_day;
  std::size_t end;
  const std::string_view time = text.substr(11);
  if (!time_of_day(time, ':', of_day, end) || time.substr(end) != "Z") return false;
  ticks = midnight_ticks(year, month, day) + of_day;
  return ticks > 0;  // 0001-01-01 00:00:00 itself is the clock's "no time"
}

bool read_capture_time(std::string_view key, std::string_view value, std::int64_t& ticks, std::string& reason) {
  if (iso_utc_ticks(value, ticks)) return true;
  reason = fill(Text::REASON_LOG_NOT_UTC, {key, value});
  return false;
}

const FieldTable<CameraSettingsFacts, 3> CAMERA_SETTINGS_FIELDS = {{
    {"StartCapture",
     [](std::string_view value, CameraSettingsFacts& facts, std::string& reason) {
       facts.start_text = value;
       return read_capture_time("StartCapture", value, facts.start, reason);
     }},
    {"EndCapture",
     [](std::string_view value, CameraSettingsFacts& facts, std::string& reason) {
       facts.end_text = value;
       return read_capture_time("EndCapture", value, facts.end, reason);
     }},
    {"FrameCount",
     [](std::string_view value, CameraSettingsFacts& facts, std::string& reason) {
       return image_count("FrameCount", value, facts.frames, reason);
     }},
}};

// <name>.txt: the local date and its order, the UT times of day of the first
// and last images, the local clock's offset, the count.
enum class DateOrder { DAY_MONTH_YEAR, MONTH_DAY_YEAR, YEAR_MONTH_DAY };

struct TxtFacts {
  std::string_view date_text;
  int date_fields[3] = {0, 0, 0};  // the three 2-digit numbers as written
  DateOrder order = DateOrder::DAY_MONTH_YEAR;
  std::string_view order_text;
  std::int64_t start = 0, end = 0;  // ticks since 00:00 UT
  std::int64_t offset = 0;          // ticks, local time less UT
  std::uint32_t frames = 0;
};

bool read_ut_time(std::string_view key, std::string_view value, std::int64_t& ticks, std::string& reason) {
  std::size_t end;
  if (time_of_day(value, '\0', ticks, end) && end == value.size()) return true;
  reason = fill(Text::REASON_LOG_NOT_UT_TIME, {key, value});
  return false;
}

// "UT -5h", "UT +5.5h", "UT +0h" (the "h" optional, "." or "," before at
// most two decimals, blanks after UT), "UT" alone for 0: local time less UT,
// within -14..14 h.
bool read_local_offset(std::string_view value, std::int64_t& ticks, std::string& reason) {
  std::string_view rest = value;
  bool form = rest.substr(0, 2) == "UT";
  rest = trimmed(form ? rest.substr(2) : rest);
  if (!rest.empty() && rest.back() == 'h') rest = trimmed(rest.substr(0, rest.size() - 1));
  std::int64_t hundredths = 0;  // of an hour
  int sign = 1;
  if (form && !rest.empty()) {
    form = rest[0] == '+' || rest[0] == '-';
    if (rest[0] == '-') sign = -1;
    rest.remove_prefix(1);
    const std::size_t point = rest.find_first_of(".,");
    const std::string_view whole = rest.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? "" : rest.substr(point + 1);
    form = form && !whole.empty() && whole.size() <= 2 && decimals.size() <= 2 &&
           (point == std::string_view::npos || !decimals.empty());
    for (std::size_t i = 0; form && i < whole.size(); ++i) {
      form = is_digit(whole[i]);
      hundredths = hundredths * 10 + (whole[i] - '0');
    }
    hundredths *= 100;
    for (std::size_t i = 0; form && i < decimals.size(); ++i) {
      form = is_digit(decimals[i]);
      hundredths += (decimals[i] - '0') * (i == 0 ? 10 : 1);
    }
  }
  if (!form) {
    reason = fill(Text::REASON_LOG_LT_FORM, {value});
    return false;
  }
  const std::int64_t seconds = sign * hundredths * 36;  // 36 s a hundredth of an hour
  if (seconds < -MAX_LOCAL_OFFSET || seconds > MAX_LOCAL_OFFSET) {
    reason = fill(Text::REASON_LOG_LT_RANGE, {value});
    return false;
  }
  ticks = seconds * TICKS_PER_SECOND;
  return true;
}

const FieldTable<TxtFacts, 6> TXT_FIELDS = {{
    {"Date",
     [](std::string_view value, TxtFacts& facts, std::string& reason) {
       facts.date_text = value;
       if (value.size() == 6 && digits(value, 0, 2, facts.date_fields[0]) && digits(value, 2, 2, facts.date_fields[1]) &&
           digits(value, 4, 2, facts.date_fields[2])) {
         return true;
       }
       reason = fill(Text::REASON_LOG_DATE_DIGITS, {value});
       return false;
     }},
    {"Date_format",
     [](std::string_view value, TxtFacts& facts, std::string& reason) {
       facts.order_text = value;
       if (value == "ddMMyy") {
         facts.order = DateOrder::DAY_MONTH_YEAR;
       } else if (value == "MMddyy") {
         facts.order = DateOrder::MONTH_DAY_YEAR;
       } else if (value == "yyMMdd") {
         facts.order = DateOrder::YEAR_MONTH_DAY;
       } else {
         reason = fill(Text::REASON_LOG_DATE_FORMAT, {value});
         return false;
       }
       return true;
     }},
    {"Start(UT)",
     [](std::string_view value, TxtFacts& facts, std::string& reason) {
       return read_ut_time("Start(UT)", value, facts.start, reason);
     }},
    {"End(UT)",
     [](std::string_view value, TxtFacts& facts, std::string& reason) {
       return read_ut_time("End(UT)", value, facts.end, reason);
     }},
    {"LT",
     [](std::string_view value, TxtFacts& facts, std::string& reason) {
       return read_local_offset(value, facts.offset, reason);
     }},
    {"Frames captured",
     [](std::string_view value, TxtFacts& facts, std::string& reason) {
       return image_count("Frames captured", value, facts.frames, reason);
     }},
}};

// A log of several images needs a duration, or its rate would be infinite.
bool has_a_duration(const CaptureLog& log, const char* end_key, const char* start_key, std::string& reason) {
  if (log.frames < 2 || log.last != log.first) return true;
  reason = fill(Text::REASON_LOG_NO_DURATION, {end_key, start_key, log.frames});
  return false;
}

}  // namespace

bool read_camera_settings_log(std::string_view text, CaptureLog& log, std::string& reason) {
  CameraSettingsFacts facts;
  bool seen[3] = {false, false, false};
  int sections = 0;  // section headers met so far
  const bool read = each_line(text, [&](std::string_view line) {
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      ++sections;
      return true;
    }
    return sections != 1 || read_fields(CAMERA_SETTINGS_FIELDS, line, seen, facts, reason);
  });
  if (!read) return false;
  if (sections == 0) {
    reason = rotchamp::text(Text::REASON_LOG_NO_CAMERA_SECTION);
    return false;
  }
  if (!all_seen(CAMERA_SETTINGS_FIELDS, seen, reason)) return false;
  if (facts.end < facts.start) {
    reason = fill(Text::REASON_LOG_END_BEFORE_START, {facts.end_text, facts.start_text});
    return false;
  }
  log.first = facts.start;
  log.last = facts.end;
  log.frames = facts.frames;
  return has_a_duration(log, "EndCapture", "StartCapture", reason);
}

bool read_txt_log(std::string_view text, CaptureLog& log, std::string& reason) {
  TxtFacts facts;
  bool seen[6] = {false, false, false, false, false, false};
  if (!each_line(text, [&](std::string_view line) { return read_fields(TXT_FIELDS, line, seen, facts, reason); })) {
    return false;
  }
  if (!all_seen(TXT_FIELDS, seen, reason)) return false;
  // The date as its order gives it; two-digit years are 2000..2099.
  const int* f = facts.date_fields;
  int year = 0, month = 0, day = 0;
  switch (facts.order) {
    case DateOrder::DAY_MONTH_YEAR: day = f[0], month = f[1], year = f[2]; break;
    case DateOrder::MONTH_DAY_YEAR: month = f[0], day = f[1], year = f[2]; break;
    case DateOrder::YEAR_MONTH_DAY: year = f[0], month = f[1], day = f[2]; break;
  }
  year += 2000;
  if (!is_a_date(year, month, day)) {
    reason = fill(Text::REASON_LOG_NOT_A_DATE, {facts.date_text, facts.order_text});
    return false;
  }
  // The date is the local one at the first image: local time is UT plus the
  // offset, so the first image's local time of day, start + offset, may fall
  // on the day before (below 0) or after (from 24 h) the UT day. The UT date
  // is the local date less that carry.
  const std::int64_t local = facts.start + facts.offset;  // ticks since the UT day's 00:00, on the local clock
  const std::int64_t carry = local < 0 ? -1 : local >= TICKS_PER_DAY ? 1 : 0;  // days; |offset| < 1 day
  log.first = midnight_ticks(year, month, day) - carry * TICKS_PER_DAY + facts.start;
  // A last image before the first one's time of day is on the next UT day.
  const std::int64_t duration = facts.end - facts.start + (facts.end < facts.start ? TICKS_PER_DAY : 0);
  log.last = log.first + duration;
  log.frames = facts.frames;
  return has_a_duration(log, "End(UT)", "Start(UT)", reason);
}

double capture_log_rate(const CaptureLog& log) {
  if (log.frames < 2 || log.last <= log.first) return 0;  // one image: no rate
  const double seconds = static_cast<double>(log.last - log.first) / TICKS_PER_SECOND;
  return (log.frames - 1) / seconds;
}

namespace {

// The logs a video may have, in the order they are tried: the name's ending
// and the reader of the text.
const struct {
  const char* ending;
  bool (*read)(std::string_view text, CaptureLog& log, std::string& reason);
} LOG_KINDS[] = {
    {".CameraSettings.txt", read_camera_settings_log},
    {".txt", read_txt_log},
};

}  // namespace

std::vector<std::string> capture_log_paths(const std::string& video_path) {
  const std::string name = without_ser_ending(video_path);
  std::vector<std::string> paths;
  for (const auto& kind : LOG_KINDS) paths.push_back(name + kind.ending);
  return paths;
}

CaptureLogSearch find_capture_log(const std::string& video_path) {
  CaptureLogSearch search;
  const std::vector<std::string> paths = capture_log_paths(video_path);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    if (!file_identity(path).exists) continue;  // no log there
    std::string bytes, reason;
    std::uint64_t size = 0;
    CaptureLog log;
    bool read = false;
    switch (read_file_range(path, 0, CAPTURE_LOG_MAX_SIZE, bytes, size, reason)) {
      case FileRead::READ:
        if (size > CAPTURE_LOG_MAX_SIZE) {
          reason = fill(Text::REASON_LOG_TOO_LARGE, {size, CAPTURE_LOG_MAX_SIZE});
        } else {
          read = LOG_KINDS[i].read(bytes, log, reason);
        }
        break;
      case FileRead::FAILED: break;
      case FileRead::NOT_REGULAR: reason = text(Text::REASON_NOT_REGULAR); break;
    }
    if (read) {
      log.path = path;
      search.log = log;
      return search;
    }
    search.unreadable.push_back({path, reason});
  }
  return search;
}

}  // namespace rotchamp
