/*
 * Fills one parameter record from options, then from answers, and turns the outcome of each stage
 * into the exit status.
 */
#include "params/run.hpp"

#include "faults/faults.hpp"
#include "output/rotation_list.hpp"
#include "params/params.hpp"
#include "params/questions.hpp"
#include "rotation/rotation.hpp"
#include "usage/usage.hpp"

namespace rotchamp {

int run_main(int argc, const char* const* argv) {
  arm_arithmetic_traps();
  ObservationParams params;
  init_params(params);
  if (argc <= 1) {
    print_usage();
    return EXIT_USAGE;
  }
  // Parsing can fault too: "-x 1e5000" reaches decimal exponent 5001, above 4933, and raises
  // Overflow.
  try {
    scan_arguments(argc, argv, params);
    ask_missing_params(params);
    // Checked after the questions because an answer can also set the count.
    if (image_count_too_large(params)) return report_too_many_images();
    RotationResult result = compute_rotation(params);
    print_summary(params, result);
    return emit_rotation_list(params, result);
  } catch (const ArithmeticFault& fault) {
    return report_arithmetic_fault(fault.number);
  }
}

}  // namespace rotchamp
