/*
 * Builds the command that opens a URL from three kinds of launcher text: a desktop entry's Exec
 * value, a blank-separated command with "%s", and a Windows command line with "%1". For a desktop
 * entry, DesktopEntryExec finds the value and undoes the file's own escapes, and ExecCommandForUrl
 * then splits it with SplitExec and puts the URL in. The first two kinds give argument lists, the
 * Windows one a single string. An empty list or nullopt means that no command could be made.
 */
#include "desktop/desktop_exec.h"

namespace quarnel {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Splits by the quoting rules, the quotes and their backslash escapes taken
// out; nothing for an unclosed quote. Field codes stay in the pieces, which
// do not say whether they were quoted, so a code is read alike either way.
std::optional<std::vector<std::string>> SplitExec(std::string_view exec) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < exec.size()) {
    while (i < exec.size() && IsBlank(exec[i])) ++i;
    if (i == exec.size()) break;
    std::string arg;
    // Quoted and plain stretches that touch join into one argument: a"b c"d gives ab cd. A pair of
    // quotes alone gives an empty argument, which is kept.
    while (i < exec.size() && !IsBlank(exec[i])) {
      if (exec[i] != '"') {
        arg += exec[i++];
        continue;
      }
      ++i;
      bool closed = false;
      while (i < exec.size()) {
        const char c = exec[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Inside quotes a backslash is removed only before a quote, backquote, dollar sign or
        // backslash; before other characters it stays.
        if (c == '\\' && i < exec.size() &&
            std::string_view("\"`$\\").find(exec[i]) != std::string_view::npos)
          arg += exec[i++];
        else
          arg += c;
      }
      if (!closed) return std::nullopt;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace

std::vector<std::string> ExecCommandForUrl(std::string_view exec, std::string_view url) {
  const auto pieces = SplitExec(exec);
  if (!pieces || pieces->empty()) return {};
  std::vector<std::string> command;
  bool url_placed = false;
  for (const std::string& piece : *pieces) {
    if (piece == "%u" || piece == "%U" || piece == "%f" || piece == "%F") {
      // The URL goes in after the splitting, so its characters are not read as blanks, quotes or
      // field codes. Only the first such code gets it; later ones vanish.
      if (!url_placed) command.emplace_back(url);
      url_placed = true;
      continue;
    }
    std::string arg;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      if (piece[i] != '%' || i + 1 == piece.size()) {
        arg += piece[i];
      } else if (piece[++i] == '%') {
        arg += '%';
      }  // any other field code is dropped
    }
    // Drops a piece that held nothing but dropped codes, such as "%i", but keeps one that was
    // written as an empty argument.
    if (!arg.empty() || piece.empty()) command.push_back(std::move(arg));
  }
  // Tested before the URL is appended, or the URL would become the program to run.
  if (command.empty()) return {};
  if (!url_placed) command.emplace_back(url);
  return command;
}

std::vector<std::string> BrowserVariableCommand(std::string_view entry, std::string_view url) {
  std::vector<std::string> command;
  bool url_placed = false;
  std::size_t i = 0;
  while (i < entry.size()) {
    while (i < entry.size() && IsBlank(entry[i])) ++i;
    const std::size_t begin = i;
    while (i < entry.size() && !IsBlank(entry[i])) ++i;
    if (begin == i) break;
    std::string arg(entry.substr(begin, i - begin));
    // Replaces the first "%s" in each word, so several words may get the URL.
    if (const std::size_t at = arg.find("%s"); at != std::string::npos) {
      arg.replace(at, 2, url);
      url_placed = true;
    }
    command.push_back(std::move(arg));
  }
  if (command.empty()) return {};
  if (!url_placed) command.emplace_back(url);
  return command;
}

std::optional<std::string> DesktopEntryExec(std::string_view text) {
  bool in_entry = false;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    begin = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('[')) {
      // Other groups may have an Exec of their own, so only lines under this heading count.
      in_entry = line == "[Desktop Entry]";
      continue;
    }
    if (!in_entry || !line.starts_with("Exec")) continue;
    std::string_view rest = line.substr(4);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (!rest.starts_with('=')) continue;  // ExecSomething=, or Exec[locale]=
    rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    std::string value;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] != '\\' || i + 1 == rest.size()) {
        value += rest[i];
        continue;
      }
      switch (rest[++i]) {
        case 's':
          value += ' ';
          break;
        case 'n':
          value += '\n';
          break;
        case 't':
          value += '\t';
          break;
        case 'r':
          value += '\r';
          break;
        case '\\':
          value += '\\';
          break;
        default:
          // The backslash stays for escapes such as \" that belong to the quoting, which SplitExec
          // undoes later.
          value += '\\';
          value += rest[i];
          break;
      }
    }
    return value;
  }
  return std::nullopt;
}

std::optional<std::string> WindowsCommandForUrl(std::string_view command, std::string_view url) {
  // The URL becomes part of one command string, where a blank or quote could end its argument
  // early. The cast keeps bytes from 0x80 up from comparing as negative.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\x7f') return std::nullopt;
  std::string line;
  bool taken = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (command[i] == '%' && i + 1 < command.size()) {
      const char code = command[i + 1];
      if (code == '1' || code == 'l' || code == 'L') {
        line += url;
        taken = true;
        ++i;
        continue;
      }
      if (code == '*') {
        ++i;
        continue;
      }
    }
    line += command[i];
  }
  if (!taken) {
    line += " \"";
    line += url;
    line += '"';
  }
  return line;
}

}  // namespace quarnel
