/*
 * Settles where the extract is read and the map script written, and words the reasons that stop a
 * start-up. LocateExtract fixes both paths; ExtractStartupProblem then tests the extract path and
 * turns to MissingNamedExtractMessage when a path the user gave leads nowhere.
 */
#include "desktop/extract_location.h"

#include "platform/file_system.h"
#include "platform/platform_error.h"

namespace quarnel {

ExtractLocation LocateExtract(const std::optional<std::string>& path) {
  if (!path) return {};
  ExtractLocation location;
  location.named = true;
  location.extract = AbsolutePath(*path);
  if (IsFolder(location.extract)) location.extract = JoinPath(location.extract, kExtractFileName);
  location.script = JoinPath(FolderOf(location.extract), kMapScriptFileName);
  return location;
}

std::string MissingNamedExtractMessage(const std::string& path) {
  // FileExists said no: it is missing, out of reach, or a folder.
  std::string reason = "it is a folder";
  // The time is not used: the call succeeds for a folder, and the text of an IoError replaces that
  // reason.
  try {
    FileModifiedTime(path);
  } catch (const IoError& error) {
    reason = error.what();
  }
  std::string message = "Could not open the Spotdesk extract \"";
  message.append(path).append("\": ").append(reason).append(". Aborting");
  return message;
}

std::optional<std::string> ExtractStartupProblem(const ExtractLocation& location,
                                                 bool ask_for_extract) {
  if (FileExists(location.extract)) {
    if (IsNonRegularFile(location.extract)) return NotRegularFileError(location.extract).what();
    return std::nullopt;
  }
  // Tested before ask_for_extract, so a wrong path from the user is reported even when they could
  // be asked for one.
  if (location.named) return MissingNamedExtractMessage(location.extract);
  if (ask_for_extract) return std::nullopt;
  return kMissingExtractText;
}

}  // namespace quarnel
