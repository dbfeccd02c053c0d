/*
 * Produces the optional picture and table of a run from results already computed, and turns each
 * outcome into an exit status. The entry point at the bottom flushes standard output, refuses both
 * files when there is no sky, and otherwise calls write_table and then write_picture. Those two
 * share one shape: refuse an empty path, build and write the file, then report a failure as either
 * not created or badly written. The small text helpers feed picture_texts, which words the
 * picture's title and subtitle.
 */
#include "run/extras.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "faults/faults.hpp"
#include "faults/warnings.hpp"
#include "output/sequence_table.hpp"
#include "params/sky_texts.hpp"
#include "picture/picture.hpp"
#include "platform/pending_file.hpp"
#include "texts/texts.hpp"

namespace rotchamp {

namespace {

// "05h34m31.9s" of a right ascension in hours.
std::string hours_text(double hours) {
  // Rounding once to whole tenths of a second, before splitting, lets a carry run through every
  // field: 5.999999 hours gives 215999.964, rounded to 216000, and prints 06h00m00.0s rather than
  // 05h59m60.0s.
  const long long tenths = std::llround(hours * 36000);
  char text[32];
  std::snprintf(text, sizeof text, "%02lldh%02lldm%02lld.%llds", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60,
                tenths % 10);
  return text;
}

// "+22°00′52″" of a declination in degrees.
std::string arc_text(double degrees) {
  // Only the magnitude is rounded and split; the sign is read from the argument itself. So -0.5
  // gives 1800 seconds and prints -00°30′00″, where a sign carried by the whole degrees would
  // vanish at 0.
  const long long seconds = std::llround(std::fabs(degrees) * 3600);
  char text[48];
  std::snprintf(text, sizeof text, "%c%02lld\xC2\xB0%02lld\xE2\x80\xB2%02lld\xE2\x80\xB3", degrees < 0 ? '-' : '+',
                seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// "2026-12-24 21:30:00 UTC" of an instant, milliseconds since 1970.
std::string utc_words(double milliseconds) {
  char iso[32];
  char* end = write_utc_iso(iso, milliseconds);
  // Date and time to the second take 19 characters; anything shorter yields an empty text, on
  // which picture_texts leaves the first image's time out of the subtitle.
  if (end - iso < 19) return "";
  iso[10] = ' ';
  return std::string(iso, 19) + " UTC";
}

PictureTexts picture_texts(const ObservationParams& params, const std::optional<NamedObject>& named,
                           const ExactRotation& exact, std::uint32_t lines, std::optional<double> clock,
                           std::size_t videos) {
  PictureTexts texts;
  std::string object;
  if (named && named->object.body != Body::NONE) {
    object = body_title(named->object.body);
  } else if (named) {
    object = fill(Text::PICTURE_COORDINATES,
                  {hours_text(named->object.right_ascension), arc_text(named->object.declination)});
  } else {
    object = fill(Text::PICTURE_TYPED_POSITION, {value_text(params.azimuth), value_text(params.altitude)});
  }
  texts.title = fill(Text::PICTURE_TITLE, {object});
  texts.subtitle = fill(Text::PICTURE_LATITUDE, {value_text(params.latitude)});
  if (named) texts.subtitle += fill(Text::PICTURE_LONGITUDE, {value_text(params.longitude)});
  if (clock) {
    // The clock is the instant of t = 0 in milliseconds, while image 0 has its own offset in
    // seconds: an offset of 2.5 moves the clock by 2500.
    texts.clock = *clock + image_seconds(exact, 0) * 1000;
    const std::string when = utc_words(*texts.clock);
    if (!when.empty()) texts.subtitle += fill(Text::PICTURE_FIRST_IMAGE, {when});
  }
  if (videos > 1) {
    // Each video of a night has its own rate.
    texts.subtitle += fill(Text::PICTURE_NIGHT_IMAGES, {videos, lines});
  } else {
    texts.subtitle += fill(lines == 1 ? Text::PICTURE_ONE_IMAGE : Text::PICTURE_IMAGES,
                           {lines, rate_words(params.typed.images_per_second)});
  }
  return texts;
}

// An empty path names no file: it is refused before any file is made, as
// a missing one would be.
bool refused_empty(const std::string& path, int& status) {
  // status is set only on a refusal, so callers may leave it uninitialised and read it only when
  // this returns true.
  if (!path.empty()) return false;
  status = report_not_created(path.c_str(), std::strerror(ENOENT));
  return true;
}

int write_table(const ObservationParams& params, const RotationResult& result, const ExactRotation& exact,
                std::uint32_t lines, std::optional<double> clock, const std::vector<TableVideo>& videos) {
  if (int status; refused_empty(params.table_path, status)) return status;
  const FileWrite outcome = write_sequence_table(params.table_path, params, result, exact, lines, clock, videos);
  if (outcome.error == 0) return EXIT_COMPLETE;
  const char* reason = std::strerror(outcome.error);
  return outcome.created ? report_write_error(params.table_path.c_str(), reason)
                         : report_not_created(params.table_path.c_str(), reason);
}

int write_picture(const ObservationParams& params, const RotationResult& result, const ExactRotation& exact,
                  const std::optional<NamedObject>& named, std::optional<double> clock, std::uint32_t lines,
                  const std::vector<TableVideo>& videos) {
  if (int status; refused_empty(params.picture_path, status)) return status;
  std::vector<std::uint32_t> video_starts;
  // With one video or none the starts stay empty; only a night passes the first row of each video
  // to the curves.
  if (videos.size() > 1) {
    for (const TableVideo& video : videos) video_starts.push_back(video.first_row);
  }
  const SequenceCurves sequence = sequence_curves(result, exact, lines, video_starts);
  std::optional<NightCurves> night;
  // The night's curves need the object's place, site and instant, so a typed position has none.
  // This call can raise a domain fault, which happens before the picture's file is touched.
  if (named) night = night_curves(*named, exact, lines);
  const std::string svg =
      picture_svg(picture_texts(params, named, exact, lines, clock, videos.size()), sequence, night);
  const FileWrite outcome = replace_file_with(params.picture_path, svg);
  if (outcome.error == 0) return EXIT_COMPLETE;
  const char* reason = std::strerror(outcome.error);
  return outcome.created ? report_write_error(params.picture_path.c_str(), reason)
                         : report_not_created(params.picture_path.c_str(), reason);
}

}  // namespace

int write_picture_and_table(const ObservationParams& params, const RotationResult& result,
                            const ExactRotation& exact, const std::optional<NamedObject>& named,
                            std::optional<double> clock, std::uint32_t lines,
                            const std::vector<TableVideo>& videos) {
  if (!params.has_table && !params.has_picture) return EXIT_COMPLETE;
  // Nothing printed waits in a buffer while the files are written: an
  // interrupt there ends the run at once, and the report is already out.
  std::fflush(stdout);
  int status = EXIT_COMPLETE;
  if (!exact_list_has_a_sky(params)) {
    // Without a sky to follow there is no exact angle to show.
    const char* NO_SKY = text(Text::REASON_NO_SKY);
    if (params.has_table) status = report_not_created(params.table_path.c_str(), NO_SKY);
    if (params.has_picture) status = report_not_created(params.picture_path.c_str(), NO_SKY);
    return status;
  }
  // A failed table changes the status but does not return, so the picture is still attempted, and
  // its success does not reset the status.
  if (params.has_table && write_table(params, result, exact, lines, clock, videos) != EXIT_COMPLETE) status = EXIT_WRITE_ERROR;
  if (params.has_picture && write_picture(params, result, exact, named, clock, lines, videos) != EXIT_COMPLETE) {
    status = EXIT_WRITE_ERROR;
  }
  return status;
}

}  // namespace rotchamp
