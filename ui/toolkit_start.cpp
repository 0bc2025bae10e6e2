/*
 * Holds back the toolkit's messages from the watch's constructor to its destructor, then replays
 * them through the earlier handler. A fatal message instead ends the process with one explanation
 * on stderr. The handler is a plain function and finds its watch through a single pointer, so only
 * one watch may live at a time.
 */
#include "toolkit_start.h"

#include <QMessageLogger>
#include <cstdio>
#include <cstdlib>

#include "display_environment.h"

namespace quarnel {

namespace {

ToolkitStartWatch* active_watch = nullptr;

}  // namespace

ToolkitStartWatch::ToolkitStartWatch(std::string program, Problem problem,
                                     const std::vector<std::string>& toolkit_args)
    : program_(std::move(program)),
      problem_(std::move(problem)),
      toolkit_options_given_(!toolkit_args.empty()) {
  // Set before the handler goes in, since Handle follows the pointer unchecked.
  active_watch = this;
  previous_ = qInstallMessageHandler(&ToolkitStartWatch::Handle);
}

ToolkitStartWatch::~ToolkitStartWatch() {
  PassOnHeldMessages();
}

void ToolkitStartWatch::Handle(QtMsgType type, const QMessageLogContext& context,
                               const QString& text) {
  ToolkitStartWatch& watch = *active_watch;
  // Called before the lock is taken: Fail locks the same mutex, which a thread cannot take twice.
  if (type == QtFatalMsg) watch.Fail(text);
  // The toolkit's own threads may speak too.
  const std::lock_guard lock(watch.mutex_);
  watch.held_.push_back({type, context.category ? context.category : "default", text});
}

void ToolkitStartWatch::PassOnHeldMessages() {
  // The earlier handler must be back before the replay; otherwise each message would re-enter
  // Handle and block on the mutex held here.
  qInstallMessageHandler(previous_);
  active_watch = nullptr;
  const std::lock_guard lock(mutex_);
  for (const Message& message : held_) {
    const QMessageLogger logger(nullptr, 0, nullptr, message.category.c_str());
    switch (message.type) {
      case QtDebugMsg:
        logger.debug("%s", qUtf8Printable(message.text));
        break;
      case QtInfoMsg:
        logger.info("%s", qUtf8Printable(message.text));
        break;
      case QtWarningMsg:
        logger.warning("%s", qUtf8Printable(message.text));
        break;
      default:
        logger.critical("%s", qUtf8Printable(message.text));
        break;
    }
  }
  held_.clear();
}

void ToolkitStartWatch::Fail(const QString& fatal_text) {
  const char* name = program_.c_str();
  // An empty problem_ is skipped, as calling it would throw.
  if (const std::optional<std::string> problem = problem_ ? problem_() : std::nullopt) {
    std::fprintf(stderr, "%s: %s\n", name, problem->c_str());
  } else if (const auto reason = toolkit_options_given_ ? std::nullopt : NoDisplayNamed()) {
    std::fprintf(stderr, "%s: cannot show the window without a display: %s\n", name,
                 reason->c_str());
  } else {
    // Inside the handler the toolkit would print these bare: written here as
    // its default pattern would.
    const std::lock_guard lock(mutex_);
    for (const Message& message : held_) {
      // Category "a.b" with text "x" prints "a.b: x"; "default" prints just "x".
      if (message.category != "default") std::fprintf(stderr, "%s: ", message.category.c_str());
      std::fprintf(stderr, "%s\n", qUtf8Printable(message.text));
    }
    std::fprintf(stderr, "%s\n%s: cannot show the window: no display could be opened\n",
                 qUtf8Printable(fatal_text), name);
  }
  // std::_Exit need not flush streams.
  std::fflush(stderr);
  // The toolkit is half made and the early load may be running: nothing is
  // left to tidy that the system does not.
  std::_Exit(1);
}

}  // namespace quarnel
