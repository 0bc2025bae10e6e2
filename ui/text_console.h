#pragma once
// Where the program's help, version and command-line errors go.

namespace quarnel {

// Readies standard output and error for text the user is to read before
// any window exists. A Windows program built for its window has no console:
// started from one, it writes to that one, unless its output is already
// redirected; elsewhere the streams are there already.
void ReadyTextConsole();

}  // namespace quarnel
