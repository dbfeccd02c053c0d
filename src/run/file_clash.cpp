/*
 * Gathers every output path the run will use, then compares each by file identity with the input
 * videos and with the outputs gathered before it. The first match ends the search with a report
 * naming the output and the role of the file it collides with. Input videos are not compared with
 * each other.
 */
#include "run/file_clash.hpp"

#include <string>
#include <vector>

#include "faults/faults.hpp"
#include "platform/platform.hpp"

namespace rotchamp {

namespace {

struct RunFile {
  std::string path;  // as the messages name it
  FileRole role;
  FileIdentity identity;
  std::string of_video = {};  // in a night, the video whose output it is
};

RunFile run_file(const std::string& path, FileRole role, const std::string& of_video = {}) {
  return {path, role, file_identity(path), of_video};
}

}  // namespace

int refuse_clashing_files(const ObservationParams& params) {
  const bool night = params.video_paths.size() > 1;
  std::vector<RunFile> outputs;
  if (night) {
    // Each video's list in /P and its derotated video in /R's directory.
    for (const std::string& video : params.video_paths) {
      if (!params.screen_only) {
        // Two videos with equal stems lead to the same list path here, so the second clashes with
        // the first, and of_video tells the report which video the earlier list belongs to.
        outputs.push_back(run_file(file_in_directory(params.work_dir, video_stem(video) + ".lst"), FileRole::LIST, video));
      }
    }
  } else if (!params.screen_only) {
    outputs.push_back(run_file(list_file_path(params.work_dir), FileRole::LIST));
  }
  if (params.has_picture) outputs.push_back(run_file(params.picture_path, FileRole::PICTURE));
  if (params.has_table) outputs.push_back(run_file(params.table_path, FileRole::TABLE));
  if (params.has_derotation && night) {
    for (const std::string& video : params.video_paths) {
      outputs.push_back(run_file(file_in_directory(params.derotation_path, video_stem(video) + ".ser"),
                                 FileRole::DEROTATED_VIDEO, video));
    }
  } else if (params.has_derotation) {
    outputs.push_back(run_file(params.derotation_path, FileRole::DEROTATED_VIDEO));
  }
  if (outputs.empty()) return EXIT_COMPLETE;

  std::vector<RunFile> earlier;  // the inputs, then each output in turn
  if (params.has_video) {
    for (const std::string& video : params.video_paths) earlier.push_back(run_file(video, FileRole::VIDEO));
  }
  for (const RunFile& output : outputs) {
    for (const RunFile& other : earlier) {
      if (same_file(output.identity, other.identity)) {
        return report_file_clash(output.path, other.role, other.of_video);
      }
    }
    // Added only after its own comparisons, so an output never meets itself, yet later ones meet
    // it: a table on the picture's path is reported against the picture.
    earlier.push_back(output);
  }
  return EXIT_COMPLETE;
}

}  // namespace rotchamp
