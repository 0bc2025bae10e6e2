// The window while the data file it shows is loaded again: how late a timer
// on the GUI thread runs while keys are typed into the grid search during
// the reload, against the same typing with no reload; the swap of the new
// list into the window against one keystroke's search; and how long from
// the change on disk to the new list shown, the settle time included.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "Unit1.h"
#include "desktop/extract_location.h"
#include "extract_fixture.h"
#include "extract_watcher.h"
#include "table/extract_reload.h"

namespace quarnel::bench {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "quarnel_bench";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Runs the event loop until done() or a minute passes, a key typed into the
// grid search box every 5 ms; gives the worst lateness of those ticks.
template <typename Done>
double TypeUntil(TForm1& form, Done done) {
  constexpr int kTick = 5;
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 worst = 0;
  int keys = 0;
  QTimer typing;
  typing.setTimerType(Qt::PreciseTimer);
  QObject::connect(&typing, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    worst = std::max(worst, now - last - kTick * 1000000LL);
    last = now;
    form.Edit3->setText(++keys % 2 == 0 ? QStringLiteral("QF2") : QStringLiteral("QF22"));
  });
  typing.start(kTick);
  while (!done() && clock.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return static_cast<double>(worst) / 1e6;
}

void BM_ReloadWhileTyping(benchmark::State& state) {
  App();
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("quarnel-reload-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder / "config");
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  const fs::path extract = folder / "spotdesk.txt";
  fs::remove(extract);
  fs::create_symlink(fs::absolute(ExtractPath(state.range(0))), extract);

  double late = 0, idle_late = 0, swap = 0, keystroke = 0, shown = 0;
  {
    TForm1 form;
    form.SetStartOptions(LocateExtract(extract.string()), false);
    form.show();
    while (form.Table().RowCounter() == 0) QCoreApplication::processEvents();
    int resets = 0;
    QObject::connect(form.StringGrid1->model(), &QAbstractItemModel::modelReset,
                     [&resets] { ++resets; });
    for (auto _ : state) {
      // A rewrite in place, as far as the watch can tell.
      const int before = resets;
      const auto start = std::chrono::steady_clock::now();
      fs::last_write_time(extract, fs::file_time_type::clock::now());
      late = std::max(late, TypeUntil(form, [&] { return resets > before; }));
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(seconds);
      shown += seconds;
      const auto idle_until =
          std::chrono::steady_clock::now() + (std::chrono::steady_clock::now() - start);
      idle_late =
          std::max(idle_late,
                   TypeUntil(form, [&] { return std::chrono::steady_clock::now() >= idle_until; }));

      ReloadResult reloaded;
      reloaded.extract = ReloadExtract(extract.string());
      QElapsedTimer timer;
      timer.start();
      form.ExtractReloaded(std::move(reloaded));
      swap = std::max(swap, static_cast<double>(timer.nsecsElapsed()) / 1e6);
      timer.restart();
      form.Edit3->setText(QStringLiteral("QF2"));
      form.Edit3->setText(QStringLiteral("QF22"));
      keystroke = std::max(keystroke, static_cast<double>(timer.nsecsElapsed()) / 2e6);
    }
  }
  fs::remove_all(folder);
  state.counters["worst_late_ms"] = late;
  state.counters["idle_worst_late_ms"] = idle_late;
  state.counters["swap_ms"] = swap;
  state.counters["keystroke_ms"] = keystroke;
  state.counters["shown_s"] = shown / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReloadWhileTyping)
    ->Arg(1000)
    ->Arg(3000000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarnel::bench
