/*
 * Runs several videos as one observation: each gets its own copy of the parameters and its own
 * list, while one sky position serves them all. Refusals and questions come first, then counts,
 * rotations and image times, then one summary, and last the lists, the picture and table, and the
 * derotated videos. The per-video vectors follow the order of night, so index i means the same
 * video in each. The joined record, whole, holds the image times of all videos since the night's
 * first image and feeds what describes the night.
 */
#include "run/night.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "faults/faults.hpp"
#include "output/rotation_list.hpp"
#include "output/standard_output.hpp"
#include "params/questions.hpp"
#include "platform/platform.hpp"
#include "rotation/exact.hpp"
#include "rotation/rotation.hpp"
#include "run/derotate.hpp"
#include "run/extras.hpp"
#include "run/named_object.hpp"
#include "run/stages.hpp"

namespace rotchamp {

namespace {

// The values still missing from a video's record after the questions,
// taken from the answers: one question serves every video that needs it.
void take_answers(const ObservationParams& answers, ObservationParams& own) {
  // The float alone decides whether a value is missing; its double is replaced with it, so the
  // pair keeps coming from one source.
  auto take = [](float& stored, double& typed, float answer, double typed_answer) {
    if (!is_missing(stored)) return;
    stored = answer;
    typed = typed_answer;
  };
  const ObservationParams::Typed& a = answers.typed;
  take(own.latitude, own.typed.latitude, answers.latitude, a.latitude);
  take(own.azimuth, own.typed.azimuth, answers.azimuth, a.azimuth);
  take(own.altitude, own.typed.altitude, answers.altitude, a.altitude);
  take(own.images_per_second, own.typed.images_per_second, answers.images_per_second, a.images_per_second);
  take(own.image_count, own.typed.image_count, answers.image_count, a.image_count);
  if (is_missing(own.center_x)) own.center_x = answers.center_x;
  if (is_missing(own.center_y)) own.center_y = answers.center_y;
}

}  // namespace

// Relies on what read_night ensures for several videos: time order, so that night.front() is t =
// 0, and a known start in each, since the first one is dereferenced for the clock.
int run_night(const ObservationParams& params, const std::vector<VideoRun>& night) {
  const std::size_t n = night.size();
  int refused = EXIT_COMPLETE;
  std::vector<ObservationParams> own(n, params);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string stem = video_stem(night[i].path);
    own[i].video_path = night[i].path;
    own[i].list_name = stem + ".lst";
    own[i].derotation_path = file_in_directory(params.derotation_path, stem + ".ser");
    own[i].exact = 1;  // only the exact list follows each frame's own time across the gaps
  }
  std::vector<DerotationPlan> plans;
  if (params.has_derotation) {
    for (std::size_t i = 0; i < n; ++i) {
      std::optional<DerotationPlan> plan = plan_derotation(night[i], refused);
      // The plan is dereferenced only after this test. Planning comes before the questions, so a
      // refusal ends the run before anything is asked or written.
      if (refused != EXIT_COMPLETE) return refused;
      plans.push_back(*plan);
    }
  }
  std::optional<NamedObject> named = check_named_object(params, refused, night.front().start);
  if (refused != EXIT_COMPLETE) return refused;
  for (std::size_t i = 0; i < n; ++i) apply_video(night[i], own[i]);
  // One question for each value a video lacks, asked once for the night.
  ObservationParams answers = own.front();
  // answers begins as the first video's record, which may have a rate while a later video has
  // none. Clearing it makes the question come up: with 30 per second known for the first and
  // nothing for the second, the answer goes to the second only, as take_answers leaves known
  // values alone.
  for (const ObservationParams& p : own) {
    if (is_missing(p.images_per_second)) {
      answers.images_per_second = 0;
      answers.typed.images_per_second = 0;
    }
  }
  ask_missing_params(answers);
  for (ObservationParams& p : own) take_answers(answers, p);
  SummaryExtras extras;
  if (named) {
    // The latitude may have come from a question, after check_named_object had filled the site, so
    // it is copied before the place is computed.
    named->site.latitude = own.front().typed.latitude;
    extras.position = place_named_object(*named, own.front());
    // The place was stored in the first record only; the others need the same azimuth and
    // altitude, or their lists would start from another orientation.
    for (ObservationParams& p : own) {
      p.azimuth = own.front().azimuth;
      p.altitude = own.front().altitude;
      p.typed.azimuth = own.front().typed.azimuth;
      p.typed.altitude = own.front().typed.altitude;
    }
  }
  // Added in 64 bits because a sum of 32-bit counts could wrap. The sum must meet the limit for a
  // single list before it is narrowed further down.
  std::uint64_t total = 0;
  for (const ObservationParams& p : own) {
    if (image_count_too_large(p)) return report_too_many_images();
    if (nothing_to_list(p)) return report_no_images();
    total += list_line_count(p);
  }
  if (total > MAX_IMAGE_COUNT) return report_too_many_images();
  const ObservationParams& first = own.front();
  if (!exact_list_has_a_sky(first)) return report_exact_list_without_sky();
  // One notice serves the night, as latitude and altitude are equal in all the records.
  notice_ranges(first);
  std::vector<RotationResult> results;
  for (const ObservationParams& p : own) results.push_back(compute_rotation(p));  // a rate of 0 stops here

  // Each video's times since the first image of the night, and the night's.
  std::vector<ExactRotation> exacts;
  std::vector<std::uint32_t> lines;
  std::vector<TableVideo> rows;
  ExactRotation whole = prepare_exact_rotation(first);
  whole.frame_seconds.reserve(total);
  double latest = 0;  // seconds since the night's first image, of its last one
  std::size_t latest_video = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ExactRotation exact = prepare_exact_rotation(own[i]);
    // Moves the video onto the night's clock: one that starts 600 s after the first has 600 added
    // here, while its frame_seconds still count from its own first frame.
    exact.first_seconds += seconds_after_first(night.front(), night[i]);
    exact.frame_seconds = frame_seconds(night[i]);
    lines.push_back(list_line_count(own[i]));
    // The size before this video's images are added is the index of its first one: after a video
    // of 100 images, the next row starts at 100.
    rows.push_back({static_cast<std::uint32_t>(whole.frame_seconds.size()), night[i].path});
    for (std::uint32_t j = 0; j < lines.back(); ++j) {
      whole.frame_seconds.push_back(image_seconds(exact, j) - whole.first_seconds);
    }
    // Order of start is not order of end: a video running from 0 to 900 s outlasts one from 300 to
    // 600 s, so the last entry of whole need not be the latest.
    if (whole.frame_seconds.back() >= latest) {
      latest = whole.frame_seconds.back();
      latest_video = i;
    }
    exacts.push_back(std::move(exact));
  }
  if (named) {
    // One track over the whole night, from t = 0.
    ExactRotation span = whole;
    // Two times, the first and the latest, are enough to bound the track; the copy leaves the full
    // list of times in whole untouched.
    span.frame_seconds = {whole.frame_seconds.front(), latest};
    whole.track = track_named_object(*named, span, 2);
    for (ExactRotation& exact : exacts) exact.track = whole.track;
  }
  NightSummary summary{static_cast<unsigned>(n), static_cast<unsigned>(total), "", "",
                       latest - whole.frame_seconds.front()};
  for (std::size_t i = 0; i < n; ++i) {
    VideoSummary video = video_summary(night[i], own[i]);
    // These angles need the shared track and the shifted times set above; they count from the
    // night's first image, not from this video's.
    video.first_angle = exact_angle_at(exacts[i], image_seconds(exacts[i], 0));
    video.last_angle = exact_angle_at(exacts[i], image_seconds(exacts[i], lines[i] - 1));
    if (i == 0) summary.first = video.first;
    if (i == latest_video) summary.last = video.last;
    extras.videos.push_back(std::move(video));
  }
  extras.night = summary;
  // Measured to the latest image rather than the last one listed. Adding 0.0 turns a negative zero
  // into a plain 0.
  extras.exact_sequence_angle = exact_angle_at(whole, whole.first_seconds + latest) -
                                exact_angle_at(whole, image_seconds(whole, 0)) + 0.0;
  const std::uint32_t night_lines = static_cast<std::uint32_t>(total);
  extras.corner = corner_exposure(first, whole, night_lines);
  print_summary(first, results.front(), extras);
  const int summary_error = flush_standard_output();

  int status = EXIT_COMPLETE, output_error = 0;
  bool all_written = true;
  std::vector<ListOutcome> outcomes;
  // A list that fails does not stop the next ones; the first failing status and the first output
  // error are kept.
  for (std::size_t i = 0; i < n; ++i) {
    if (params.screen_only) print_video_heading(night[i].path);
    outcomes.push_back(emit_rotation_list(own[i], results[i], exacts[i]));
    const ListOutcome& outcome = outcomes.back();
    all_written = all_written && outcome.written;
    if (status == EXIT_COMPLETE) status = outcome.status;
    if (output_error == 0) output_error = outcome.output_error;
  }
  // Each outcome covers one video, so one is built here with the line count of the whole night.
  if (all_written) notice_list_accuracy(first, whole, {EXIT_COMPLETE, true, night_lines, 0, 0});
  const std::optional<double> clock =
      named ? std::optional<double>(utc_milliseconds(named->time)) : utc_milliseconds(*night.front().start);
  // Picture and table describe all the lists together, so a single unwritten list holds both back.
  const int written =
      all_written ? write_picture_and_table(first, results.front(), whole, named, clock, night_lines, rows)
                  : EXIT_COMPLETE;
  if (status == EXIT_COMPLETE) status = written;
  if (params.has_derotation) {
    for (std::size_t i = 0; i < n; ++i) {
      // Only the video whose own list failed is skipped, since its frames would follow angles that
      // were never written.
      if (!outcomes[i].written) continue;
      const int derotated = write_derotated_video(own[i], night[i], plans[i], exacts[i], outcomes[i].lines);
      if (status == EXIT_COMPLETE) status = derotated;
    }
  }
  return ended(status, summary_error != 0 ? summary_error : output_error);
}

}  // namespace rotchamp
