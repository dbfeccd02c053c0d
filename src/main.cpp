/*
 * Hands the command line to run_main and returns its status.
 */
#include "run/run.hpp"

int main(int argc, char** argv) { return rotchamp::run_main(argc, argv); }
