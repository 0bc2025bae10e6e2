/*
 * Maps the settings struct to keys of one section: reading fetches each key separately, with the
 * struct's own initial values as fallbacks, while writing gathers the pairs and hands them to
 * WriteStrings together.
 */
#include "settings/stored_settings.h"

#include "text/text.h"

namespace quarnel {

namespace {

constexpr const char* kSection = "GENERAL";

}  // namespace

StoredSettings ReadStoredSettings(const IniFile& ini) {
  const StoredSettings defaults;
  StoredSettings settings;
  settings.autosearch = ini.ReadBool(kSection, "Autosearch", defaults.autosearch);
  settings.assume_vk = ini.ReadBool(kSection, "AssumeVK", defaults.assume_vk);
  settings.top = ini.ReadInteger(kSection, "Boxtop", defaults.top);
  settings.left = ini.ReadInteger(kSection, "Boxleft", defaults.left);
  settings.source_call = ini.ReadString(kSection, "SourceCall", defaults.source_call);
  return settings;
}

void WriteStoredSettings(IniFile& ini, const StoredSettings& settings) {
  // Flags are written as "1" or "0" because ReadBool parses integers: a word such as "true" would
  // read back as the default.
  IniFile::KeyValues values = {{"Autosearch", settings.autosearch ? "1" : "0"},
                               {"AssumeVK", settings.assume_vk ? "1" : "0"},
                               {"Boxtop", IntToStr(settings.top)},
                               {"Boxleft", IntToStr(settings.left)}};
  if (!settings.source_call.empty()) values.emplace_back("SourceCall", settings.source_call);
  ini.WriteStrings(kSection, values);
}

}  // namespace quarnel
