// Process start to the first paint of the loaded grid, as a user waits for
// it: the benchmark starts this same program as a child that shows the
// window offscreen in a folder holding the extract, as main() would, and
// stops the clock when the child reports the paint.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPaintEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Unit1.h"
#include "child_process.h"
#include "desktop/extract_location.h"
#include "extract_fixture.h"
#include "table/extract_preload.h"

namespace quarnel::bench {
namespace {

std::string g_self;

// This process's peak resident memory so far. The parent cannot ask: a child
// it starts carries the parent's own peak over into the program it runs.
long PeakBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  return 0;
}

class FirstLoadedPaint : public QObject {
 public:
  explicit FirstLoadedPaint(TForm1& form) : form_(form) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && form_.Table().RowCounter() > 0) {
      std::printf("painted %ld\n", PeakBytes());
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

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A folder of the run's own holding extract as spotdesk.txt.
std::filesystem::path WindowFolder(const std::string& name, const std::string& extract) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("quarnel-window-bench-" + std::to_string(::getpid())) / name;
  std::filesystem::create_directories(folder);
  std::filesystem::remove(folder / "spotdesk.txt");
  std::filesystem::create_symlink(std::filesystem::absolute(extract), folder / "spotdesk.txt");
  return folder;
}

struct WindowStart {
  double seconds = 0;  // to the first paint of the loaded grid
  long peak_bytes = 0;
  bool painted = false;
};

WindowStart StartWindow(const std::filesystem::path& folder) {
  const auto start = std::chrono::steady_clock::now();
  ChildProcess child({g_self, "--window-child", folder.string()});
  std::string said;
  for (std::string more;
       said.find('\n') == std::string::npos && !(more = child.ReadSome()).empty();)
    said += more;
  WindowStart result;
  result.seconds = SecondsSince(start);
  child.Wait();
  std::istringstream words(said);
  std::string word;
  result.painted = words >> word >> result.peak_bytes && word == "painted";
  return result;
}

// Each iteration also starts the window on the 200-entry sample extract,
// the yardstick: on a machine shared with other work both slow down alike,
// so their ratio (x_sample) is the figure to compare. The memory counters
// set the child's peak against the sample's, Qt's own baseline.
void BM_WindowStartup(benchmark::State& state) {
  const std::string& extract = ExtractPath(state.range(0));
  const auto folder = WindowFolder(std::to_string(state.range(0)), extract);
  const auto sample_folder = WindowFolder("sample", QUARNEL_SAMPLE_EXTRACT);
  const auto config = folder.parent_path() / "config";
  std::filesystem::create_directories(config);
  // Qt warns on every start without a private runtime folder.
  const auto runtime = folder.parent_path() / "runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  double seconds = 0;
  double sample_seconds = 0;
  long peak_bytes = 0;
  long sample_peak_bytes = 0;
  for (auto _ : state) {
    const WindowStart start = StartWindow(folder);
    const WindowStart sample = StartWindow(sample_folder);
    if (!start.painted || !sample.painted) {
      state.SkipWithError("the window never painted");
      break;
    }
    state.SetIterationTime(start.seconds);
    seconds += start.seconds;
    sample_seconds += sample.seconds;
    peak_bytes = std::max(peak_bytes, start.peak_bytes);
    sample_peak_bytes = std::max(sample_peak_bytes, sample.peak_bytes);
  }
  std::filesystem::remove_all(folder.parent_path());
  const auto file_bytes = static_cast<double>(std::filesystem::file_size(extract));
  state.counters["x_sample"] = sample_seconds > 0 ? seconds / sample_seconds : 0;
  state.counters["peak_bytes"] = static_cast<double>(peak_bytes);
  state.counters["sample_peak_bytes"] = static_cast<double>(sample_peak_bytes);
  state.counters["peak_above_sample_per_file_byte"] =
      static_cast<double>(peak_bytes - sample_peak_bytes) / file_bytes;
}
BENCHMARK(BM_WindowStartup)
    ->Arg(200)
    ->Apply(TargetEntryCounts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
