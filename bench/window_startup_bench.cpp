// Process start to the first paint of the loaded grid, as a user waits for
// it: the benchmark starts this same program as a child that shows the
// window offscreen in a folder holding the extract, and stops the clock when
// the child reports the paint.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPaintEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Unit1.h"
#include "desktop/extract_location.h"
#include "extract_fixture.h"
#include "table/extract_preload.h"

extern char** environ;

namespace quarnel::bench {
namespace {

std::string g_self;

class FirstLoadedPaint : public QObject {
 public:
  explicit FirstLoadedPaint(TForm1& form) : form_(form) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && form_.State().RowCounter > 0) {
      std::fputs("painted\n", stdout);
      std::fflush(stdout);
      std::_Exit(0);
    }
    return false;
  }

 private:
  TForm1& form_;
};

int RunWindowChild(int argc, char** argv, const char* folder) {
  std::filesystem::current_path(folder);
  QApplication app(argc, argv);
  // As main() does: the extract starts loading before the window is made.
  auto preload = std::make_unique<ExtractPreload>(LocateExtract(std::nullopt).extract);
  TForm1 form;
  form.SetPreload(std::move(preload));
  FirstLoadedPaint watcher(form);
  form.StringGrid1->viewport()->installEventFilter(&watcher);
  form.show();
  return app.exec();
}

void BM_WindowStartup(benchmark::State& state) {
  const std::string& extract = ExtractPath(state.range(0));
  const auto folder = std::filesystem::temp_directory_path() /
                      ("quarnel-window-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "config");
  std::filesystem::remove(folder / "spotdesk.txt");
  std::filesystem::create_symlink(extract, folder / "spotdesk.txt");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);

  for (auto _ : state) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string folder_text = folder.string();
    char* args[] = {g_self.data(), const_cast<char*>("--window-child"),
                    const_cast<char*>(folder_text.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, g_self.c_str(), &actions, nullptr, args, environ) != 0)
      throw std::runtime_error("spawn");
    ::close(out[1]);
    char buffer[16] = {};
    const ssize_t got = ::read(out[0], buffer, sizeof buffer - 1);
    const auto end = std::chrono::steady_clock::now();
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (got <= 0 || std::string(buffer) != "painted\n")
      state.SkipWithError("the window never painted");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WindowStartup)->Apply(EntryCounts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarnel::bench

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--window-child")
    return quarnel::bench::RunWindowChild(argc, argv, argv[2]);
  quarnel::bench::g_self = std::filesystem::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
