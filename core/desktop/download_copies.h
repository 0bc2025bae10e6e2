#pragma once
// The names browsers give a file downloaded again into a folder that holds
// it already: "spotdesk (1).txt", "spotdesk (2).txt", "spotdesk(1).txt".
// The list follows the newest of them, so a second download is not missed.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_time.h"

namespace quarnel {

// The name the copies are named after: "spotdesk (1).txt" and
// "spotdesk(12).txt" give "spotdesk.txt"; any other name is its own.
std::string DownloadOriginalName(std::string_view name);

// Whether name is original itself or a browser's copy of it.
bool IsDownloadOf(std::string_view original, std::string_view name);

struct FolderFile {
  std::string name;  // in the folder, as the system spells it (UTF-8)
  FileTime modified;
  bool operator==(const FolderFile&) const = default;
};

// Of a folder's files, the download of the followed file's original name
// that is newer than the followed file, the newest of them; nothing when
// there is none. The followed file itself is never offered.
std::optional<FolderFile> NewerDownload(const std::vector<FolderFile>& files,
                                        std::string_view followed, const FileTime& followed_time);

}  // namespace quarnel
