#pragma once
// For the XDG rule in xdg_user_folders.cpp: each system's own idea of the
// user's home, asked only when $HOME gives none.

#include <string>

namespace quarnel {

// An absolute folder; never empty.
std::string SystemHomeFolder();

}  // namespace quarnel
