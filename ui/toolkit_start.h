#pragma once
// The toolkit's start, watched: where it finds no display it would abort
// the process; instead the program says why in one place and ends with
// status 1.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarnel {

// Lives across the construction of the application object. A toolkit
// failure meanwhile ends the program at once: with "program: problem" when
// a start-up problem is known (a missing extract, a FIFO), else with the
// word that a display is needed (with the toolkit's own words on why, unless
// no display was named at all). Anything else the toolkit says meanwhile is
// passed on once the construction is over.
class ToolkitStartWatch {
 public:
  // problem is asked only when the toolkit fails, so a start with a display
  // does no work for it.
  using Problem = std::function<std::optional<std::string>()>;
  ToolkitStartWatch(std::string program, Problem problem,
                    const std::vector<std::string>& toolkit_args);
  ToolkitStartWatch(const ToolkitStartWatch&) = delete;
  ToolkitStartWatch& operator=(const ToolkitStartWatch&) = delete;
  ~ToolkitStartWatch();

 private:
  struct Message {
    QtMsgType type;
    std::string category;
    QString text;
  };
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
  [[noreturn]] void Fail(const QString& fatal_text);
  // Gives the toolkit back the handler it had, and what it said meanwhile.
  void PassOnHeldMessages();

  std::string program_;
  Problem problem_;
  bool toolkit_options_given_;
  std::mutex mutex_;
  std::vector<Message> held_;
  QtMessageHandler previous_ = nullptr;
};

}  // namespace quarnel
