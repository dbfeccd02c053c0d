#include "run/run.hpp"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "faults/faults.hpp"
#include "faults/warnings.hpp"
#include "output/rotation_list.hpp"
#include "output/standard_output.hpp"
#include "params/params.hpp"
#include "params/questions.hpp"
#include "platform/platform.hpp"
#include "platform/wildcards.hpp"
#include "rotation/exact.hpp"
#include "rotation/rotation.hpp"
#include "run/derotate.hpp"
#include "run/extras.hpp"
#include "run/file_clash.hpp"
#include "run/named_object.hpp"
#include "run/night.hpp"
#include "run/stages.hpp"
#include "run/video.hpp"
#include "texts/texts.hpp"
#include "usage/usage.hpp"

namespace rotchamp {

namespace {

enum class Request { RUN, HELP, VERSION };

// The first argument that asks for the usage text or the version decides;
// otherwise the run goes on.
Request requested(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-?" || argument == "/?") return Request::HELP;
    if (argument == "--version") return Request::VERSION;
  }
  return Request::RUN;
}

// The UTC of t = 0 in milliseconds since 1970, when the run knows it: the
// named object's time, or the video's start.
std::optional<double> clock_of(const std::optional<NamedObject>& named, const std::optional<VideoRun>& video) {
  if (named) return utc_milliseconds(named->time);
  if (video && video->start) return utc_milliseconds(*video->start);
  return std::nullopt;
}

}  // namespace

int run_main(int argc, const char* const* argv) {
  prepare_process();
  arm_arithmetic_traps();
  // The language first, before anything is printed: --lang, or else the
  // environment. The rest of the run never sees --lang.
  const LanguageOption language = take_language_option(argc, argv);
  if (language.unknown) return report_unknown_language(*language.unknown);
  choose_language(language.language ? *language.language : environment_language());
  argc = static_cast<int>(language.arguments.size());
  argv = language.arguments.data();
  ObservationParams params;
  init_params(params);
  if (argc <= 1) {
    print_usage();
    return EXIT_USAGE;
  }
  switch (requested(argc, argv)) {
    case Request::HELP: print_usage(); return ended(EXIT_COMPLETE, 0);
    case Request::VERSION: print_version(); return ended(EXIT_COMPLETE, 0);
    case Request::RUN: break;
  }
  try {
    scan_arguments(argc, argv, params);
    if (params.has_video) {
      // Where the console passes "*.ser" as typed, the program expands it.
      params.video_paths = expand_typed_paths(params.video_paths);
      params.video_path = params.video_paths.front();
    }
    if (params.has_derotation && !params.has_video) return report_derotation_needs_video();
    if (const int clash = refuse_clashing_files(params); clash != EXIT_COMPLETE) return clash;
    int refused = EXIT_COMPLETE;
    std::vector<VideoRun> night = read_night(params, refused);
    if (refused != EXIT_COMPLETE) return refused;
    if (night.size() > 1) return run_night(params, night);
    std::optional<VideoRun> video;
    if (!night.empty()) video = std::move(night.front());
    std::optional<DerotationPlan> derotation;
    if (params.has_derotation) derotation = plan_derotation(*video, refused);
    if (refused != EXIT_COMPLETE) return refused;
    std::optional<NamedObject> named =
        check_named_object(params, refused, video ? video->start : std::nullopt);
    if (refused != EXIT_COMPLETE) return refused;
    if (video) apply_video(*video, params);
    ask_missing_params(params);
    SummaryExtras extras;
    if (named) {
      named->site.latitude = params.typed.latitude;
      extras.position = place_named_object(*named, params);
    }
    if (image_count_too_large(params)) return report_too_many_images();
    if (nothing_to_list(params)) return report_no_images();
    if (params.exact && !exact_list_has_a_sky(params)) return report_exact_list_without_sky();
    notice_ranges(params);
    const RotationResult result = compute_rotation(params);  // a rate of 0 stops here
    if (video) extras.videos.push_back(video_summary(*video, params));
    ExactRotation exact = prepare_exact_rotation(params);
    if (video) exact.frame_seconds = frame_seconds(*video);
    if (named) exact.track = track_named_object(*named, exact, list_line_count(params));
    if (params.exact) extras.exact_sequence_angle = exact_sequence_angle(params, exact);
    if (params.optics || named || video) extras.corner = corner_exposure(params, exact, list_line_count(params));
    print_summary(params, result, extras);
    // The summary is flushed on its own, so a failure names its own reason.
    const int summary_error = flush_standard_output();
    const ListOutcome outcome = emit_rotation_list(params, result, exact);
    if (outcome.written) notice_list_accuracy(params, exact, outcome);
    // A list that could not be written leaves the previous picture and table
    // as they were: they would describe a list that does not exist.
    std::vector<TableVideo> rows;
    if (video) rows.push_back({0, video->path});
    const int written = outcome.written ? write_picture_and_table(params, result, exact, named, clock_of(named, video),
                                                                  outcome.lines, rows)
                                        : EXIT_COMPLETE;
    int status = outcome.status != EXIT_COMPLETE ? outcome.status : written;
    // The derotated video last: it follows the list's angles, so it is made
    // only once the list is out.
    if (outcome.written && derotation) {
      const int derotated = write_derotated_video(params, *video, *derotation, exact, outcome.lines);
      if (status == EXIT_COMPLETE) status = derotated;
    }
    return ended(status, summary_error != 0 ? summary_error : outcome.output_error);
  } catch (const ArithmeticFault& fault) {
    return report_arithmetic_fault(fault.number);
  }
}

}  // namespace rotchamp
