// The texts that name what is imaged, and when: a Solar System body or J2000
// coordinates after /C, a UTC date and time after /D.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rotchamp {

enum class Body { NONE, SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN, URANUS, NEPTUNE };

// What /C names: a body, or a fixed object at J2000 (ICRS) coordinates.
struct SkyObject {
  Body body = Body::NONE;       // NONE for a fixed object
  double right_ascension = 0;   // hours, 0..24, of a fixed object
  double declination = 0;       // degrees, -90..90, of a fixed object
};

// The body a name gives, case ignored: soleil, lune, mercure, venus (or
// "vénus", in UTF-8 or Latin-1), mars, jupiter, saturne, uranus, neptune, and
// the English sun, moon, mercury, saturn. Nothing for any other text.
std::optional<Body> body_named(std::string_view text);

// The body's name in the chosen language, capitalised, in UTF-8 ("Vénus",
// "Venus"); "" for NONE.
const char* body_title(Body body);

// How a coordinate text reads.
enum class CoordinateReading { READ, NOT_A_COORDINATE, OUT_OF_RANGE };

// A right ascension in hours: "5:34:31.9", "5h34m31.9s" (minutes and seconds
// optional), "5.5755" or "5.5755h"; "." or "," before the decimals. In range
// 0..24 h, minutes and seconds below 60.
CoordinateReading read_right_ascension(std::string_view text, double& hours);

// A declination in degrees, with an optional sign: "+22:00:52", "22d00m52s",
// "-5.391111"; in range -90..90, minutes and seconds below 60.
CoordinateReading read_declination(std::string_view text, double& degrees);

// A UTC date and time.
struct UtcTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;     // 0 to below 61 (60 and beyond: a leap second, which the clock then checks)
  int second_decimals = 0;  // as typed, for showing it back
};

// An ISO 8601 date and time, "2026-12-24T21:30:00": seconds and their
// decimals optional, a space for the "T", and optionally "Z" or an offset
// ("+01:00", "-0530", "+01"), which is taken off to give UTC. The seconds
// are one number, however many decimals, kept below the end of the second
// typed; 60, a leap second, only at 23:59 UTC. Nothing for a text that does
// not parse, names no real time (2026-02-30, 24:61) or falls outside the
// years 0001..9999 in UTC.
std::optional<UtcTime> read_utc_time(std::string_view text);

// The UTC time of a count of 100 ns since 0001-01-01 00:00:00 (the clock of
// SER videos), rounded to the millisecond, but never past 9999-12-31
// 23:59:59.999.
UtcTime utc_time_of_ticks(long long ticks);

// Milliseconds from 1970-01-01 00:00:00 UTC to a time, leap seconds not
// counted (as the sequence's clock counts its seconds).
double utc_milliseconds(const UtcTime& time);

// Writes "2026-12-24T21:30:00.000Z" (24 characters), the ISO 8601 form of
// the time that many milliseconds (rounded) after 1970, and returns its end;
// writes nothing for a time outside the years 0001..9999.
char* write_utc_iso(char* out, double milliseconds);

// "2026-12-24 21:30:00", the seconds with the decimals typed.
std::string utc_time_text(const UtcTime& time);

}  // namespace rotchamp
