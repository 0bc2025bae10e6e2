#pragma once
// The program's command line after its name, as the core's paths spell
// text: the bytes given on Linux, UTF-8 on Windows, whose C runtime would
// give argv in the ANSI code page and so lose any name outside it.

#include <string>
#include <vector>

namespace quarnel {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace quarnel
