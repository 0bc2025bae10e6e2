/*
 * Copies argv[1] onwards into owned strings; argc of 0 gives none.
 */
#include "platform/program_arguments.h"

namespace quarnel {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace quarnel
