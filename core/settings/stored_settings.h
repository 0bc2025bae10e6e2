#pragma once
// The five values the program keeps between runs, in section "GENERAL" of
// its settings file, with their defaults.

#include <cstdint>
#include <string>

#include "settings/ini_file.h"

namespace quarnel {

struct StoredSettings {
  bool autosearch = true;   // "Autosearch"
  bool assume_vk = true;    // "AssumeVK"
  std::int32_t top = 100;   // "Boxtop", the window's top edge
  std::int32_t left = 100;  // "Boxleft"
  std::string source_call;  // "SourceCall", the reference callsign
};

// Each value as stored, or its default when absent or unreadable.
StoredSettings ReadStoredSettings(const IniFile& ini);

// All five in one replacement of the file, in that order; an empty
// source_call leaves the stored one as it is. Throws PlatformError("Unable
// to write to <path>") with the file left as it was.
void WriteStoredSettings(IniFile& ini, const StoredSettings& settings);

}  // namespace quarnel
