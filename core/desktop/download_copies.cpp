/*
 * Picks, from a folder's files, the newest download that supersedes the followed one. Each name is
 * split at its extension and its stem loses one trailing copy number, so a copy and its original
 * reduce to the same text. NewerDownload compares those reduced names first and modification times
 * second.
 */
#include "desktop/download_copies.h"

#include <tuple>

namespace quarnel {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Where the extension begins: the last "." that is not the first character.
std::size_t ExtensionAt(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

// The stem without a copy's " (N)" or "(N)", or the whole stem.
std::string_view OriginalStem(std::string_view stem) {
  if (stem.size() < 3 || stem.back() != ')') return stem;
  std::size_t open = stem.size() - 1;
  while (open > 0 && IsDigit(stem[open - 1])) --open;
  // Without digits, as in "a()", or without the opening parenthesis there is no copy number. For
  // "spotdesk (12)" open stops at 10, and the cut at 9 leaves "spotdesk " with its blank.
  if (open == stem.size() - 1 || open == 0 || stem[open - 1] != '(') return stem;
  std::string_view original = stem.substr(0, open - 1);
  if (!original.empty() && original.back() == ' ') original.remove_suffix(1);
  // A stem that is only "(1)" stays whole, since nothing would remain.
  return original.empty() ? stem : original;
}

bool Newer(const FileTime& a, const FileTime& b) {
  return std::tie(a.seconds, a.nanoseconds) > std::tie(b.seconds, b.nanoseconds);
}

}  // namespace

std::string DownloadOriginalName(std::string_view name) {
  const std::size_t dot = ExtensionAt(name);
  return std::string(OriginalStem(name.substr(0, dot))) + std::string(name.substr(dot));
}

bool IsDownloadOf(std::string_view original, std::string_view name) {
  return DownloadOriginalName(name) == original;
}

std::optional<FolderFile> NewerDownload(const std::vector<FolderFile>& files,
                                        std::string_view followed, const FileTime& followed_time) {
  const std::string original = DownloadOriginalName(followed);
  std::optional<FolderFile> newest;
  for (const FolderFile& file : files) {
    if (file.name == followed || !IsDownloadOf(original, file.name)) continue;
    // Strictly newer: an equal time is not offered.
    if (!Newer(file.modified, followed_time)) continue;
    if (!newest || Newer(file.modified, newest->modified)) newest = file;
  }
  return newest;
}

}  // namespace quarnel
