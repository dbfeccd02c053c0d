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
};

RunFile run_file(const std::string& path, FileRole role) { return {path, role, file_identity(path)}; }

}  // namespace

int refuse_clashing_files(const ObservationParams& params) {
  std::vector<RunFile> outputs;
  if (!params.screen_only) outputs.push_back(run_file(list_file_path(params.work_dir), FileRole::LIST));
  if (params.has_picture) outputs.push_back(run_file(params.picture_path, FileRole::PICTURE));
  if (params.has_table) outputs.push_back(run_file(params.table_path, FileRole::TABLE));
  if (params.has_derotation) outputs.push_back(run_file(params.derotation_path, FileRole::DEROTATED_VIDEO));
  if (outputs.empty()) return EXIT_COMPLETE;

  std::vector<RunFile> earlier;  // the input, then each output in turn
  if (params.has_video) earlier.push_back(run_file(params.video_path, FileRole::VIDEO));
  for (const RunFile& output : outputs) {
    for (const RunFile& other : earlier) {
      if (same_file(output.identity, other.identity)) return report_file_clash(output.path, other.role);
    }
    earlier.push_back(output);
  }
  return EXIT_COMPLETE;
}

}  // namespace rotchamp
