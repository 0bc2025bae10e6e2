// When a changed extract is loaded again, on a clock the test sets.

#include "table/reload_rule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "table/extract_reload.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

using std::chrono::milliseconds;
using Kind = FileObservation::Kind;

// Two versions differ only by size or number, as the other parts are fixed. File(10, 8) therefore
// stands for another file of the loaded one's size, told apart by its number alone.
FileIdentity Version(std::uint64_t size, std::uint64_t number = 7) {
  return {1, number, size, 100, 0};
}

// What the path holds at a moment, and what the rule must answer.
struct Step {
  // Counted from the start of the case, not from the step before.
  int ms;
  FileObservation seen;
  ReloadStep step;
  // Also counted from the start of the case: 1900 at the step with ms 900 means another 1000 ms of
  // quiet. Table compares it for those two answers only, so the -1 elsewhere is never read.
  int look_again_ms = -1;  // for kWait and kNoteWaiting
};

// A file the system says nobody writes.
FileObservation File(std::uint64_t size, std::uint64_t number = 7) {
  // The helpers below start from this and change one member each, so a different answer for the
  // same size comes from that member alone.
  return {Kind::kFile, Version(size, number), "", WriterState::kNone, false};
}
// One a program holds open for writing.
FileObservation Written(std::uint64_t size) {
  FileObservation seen = File(size);
  // The identity stays that of File(size). When Written(40) at 7000 becomes File(40) at 8000, only
  // the writer has gone, and the cases still expect a fresh wait, to 9000.
  seen.writers = WriterState::kWriting;
  return seen;
}
// One whose writers the system cannot tell.
FileObservation Untold(std::uint64_t size) {
  FileObservation seen = File(size);
  // The table expects 3000 ms of quiet for this state, against 1000 where no writer is known to
  // exist.
  seen.writers = WriterState::kUnknown;
  return seen;
}
// One whose text stops inside a line.
FileObservation CutShort(std::uint64_t size) {
  FileObservation seen = File(size);
  // With no writer left, such a text is still held back for 30000 ms in the table. A whole text
  // seen meanwhile needs only its own 1000.
  seen.ends_inside_line = true;
  return seen;
}
// These three have no identity to compare, so the kind decides which note is due. The writer state
// and the line-end flag keep their defaults.
const FileObservation kGone{Kind::kMissing, {}, ""};
const FileObservation kDenied{Kind::kUnreadable, {}, "File access denied"};
const FileObservation kFifo{Kind::kNotRegular, {}, "'x' is not a regular file"};

// The steps of a case run in order on one rule, because an answer depends on what was seen and
// said before: the same kGone gives kWait, then kNoteMissing, then kNothing.
struct Case {
  const char* name;
  std::vector<Step> steps;
};

// The loaded file is Version(10).
const Case kCases[] = {
    {"unchanged: nothing",
     {{0, File(10), ReloadStep::kNothing}, {5000, File(10), ReloadStep::kNothing}}},
    {"changed: loaded once settled",
     {{0, File(20), ReloadStep::kWait, 1000},
      {400, File(20), ReloadStep::kWait, 1000},
      {1000, File(20), ReloadStep::kReload},
      {3000, File(20), ReloadStep::kNothing}}},
    {"still growing: the wait starts again",
     {{0, File(20), ReloadStep::kWait, 1000},
      {900, File(30), ReloadStep::kWait, 1900},
      {1500, File(30), ReloadStep::kWait, 1900},
      {1900, File(30), ReloadStep::kReload}}},
    {"renamed over, same size: another file",
     {{0, File(10, 8), ReloadStep::kWait, 1000}, {1000, File(10, 8), ReloadStep::kReload}}},
    {"gone: said once, then back and loaded",
     {{0, kGone, ReloadStep::kWait, 1000},
      {1000, kGone, ReloadStep::kNoteMissing},
      {4000, kGone, ReloadStep::kNothing},
      {5000, File(20, 9), ReloadStep::kWait, 6000},
      {6000, File(20, 9), ReloadStep::kReload}}},
    {"gone and back unchanged: nothing to do",
     {{0, kGone, ReloadStep::kWait, 1000},
      {500, File(10), ReloadStep::kNothing},
      {2000, File(10), ReloadStep::kNothing}}},
    {"unreadable: said once",
     {{0, kDenied, ReloadStep::kWait, 1000},
      {1000, kDenied, ReloadStep::kNoteUnreadable},
      {2000, kDenied, ReloadStep::kNothing}}},
    {"a FIFO put in its place: said once",
     {{0, kFifo, ReloadStep::kWait, 1000},
      {1200, kFifo, ReloadStep::kNoteNotRegular},
      {9000, kFifo, ReloadStep::kNothing}}},
    {"held open for writing: waits, said once, however long it stays the same",
     {{0, Written(20), ReloadStep::kNoteWaiting, 1000},
      {1000, Written(20), ReloadStep::kWait, 2000},
      {6000, Written(20), ReloadStep::kWait, 7000},
      {7000, Written(40), ReloadStep::kWait, 8000},
      // Closed: loaded once it settles.
      {8000, File(40), ReloadStep::kWait, 9000},
      {9000, File(40), ReloadStep::kReload}}},
    {"nobody known to write it: a longer quiet time",
     {{0, Untold(20), ReloadStep::kWait, 3000},
      {1000, Untold(20), ReloadStep::kWait, 3000},
      {3000, Untold(20), ReloadStep::kReload}}},
    {"cut inside a line: waits, said, then the rest comes",
     {{0, CutShort(20), ReloadStep::kNoteWaiting, 30000},
      {6000, CutShort(20), ReloadStep::kWait, 30000},
      {7000, File(40), ReloadStep::kWait, 8000},
      {8000, File(40), ReloadStep::kReload}}},
    {"cut inside a line for good: loaded after the long wait",
     {{0, CutShort(20), ReloadStep::kNoteWaiting, 30000},
      {30000, CutShort(20), ReloadStep::kReload}}},
    {"a writer that never changed the loaded file: nothing",
     {{0, Written(10), ReloadStep::kNothing}, {5000, Written(10), ReloadStep::kNothing}}},
    {"a download given up: the loaded file back, what was said cleared once",
     {{0, Written(20), ReloadStep::kNoteWaiting, 1000},
      {500, File(10), ReloadStep::kNoteCleared},
      {900, File(10), ReloadStep::kNothing}}},
    {"gone, then back as loaded: the note cleared",
     {{0, kGone, ReloadStep::kWait, 1000},
      {1000, kGone, ReloadStep::kNoteMissing},
      {2000, File(10), ReloadStep::kNoteCleared},
      {3000, File(10), ReloadStep::kNothing}}},
};

TEST(ReloadRuleTest, Table) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Time reaches the rule only as an argument of Observe, so the test never sleeps and any fixed
    // origin will do.
    const ReloadRule::Time start{};
    // A new rule for each case, so no wait or note carries over from the one before.
    ReloadRule rule(Version(10));
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.ms);
      const ReloadDecision d = rule.Observe(s.seen, start + milliseconds(s.ms));
      EXPECT_EQ(d.step, s.step);
      if (s.step == ReloadStep::kWait || s.step == ReloadStep::kNoteWaiting) {
        EXPECT_EQ(d.look_again, start + milliseconds(s.look_again_ms));
      }
    }
  }
}

// Loaded moves the baseline from size 10 to size 20. The last expectation is the telling one: size
// 10, which was the loaded file at first, now counts as a change and has to settle.
TEST(ReloadRuleTest, AfterALoadOnlyTheNextChangeCounts) {
  const ReloadRule::Time start{};
  ReloadRule rule(Version(10));
  // The answer is not checked here, but the call is needed: it starts the 1000 ms wait that the
  // next line sees run out.
  rule.Observe(File(20), start);
  EXPECT_EQ(rule.Observe(File(20), start + milliseconds(1000)).step, ReloadStep::kReload);
  rule.Loaded(Version(20));
  EXPECT_EQ(rule.Observe(File(20), start + milliseconds(1100)).step, ReloadStep::kNothing);
  EXPECT_EQ(rule.Observe(File(10), start + milliseconds(1200)).step, ReloadStep::kWait);
}

TEST(ReloadRuleTest, AChangeDuringTheLoadSettlesAgain) {
  const ReloadRule::Time start{};
  ReloadRule rule(Version(10));
  rule.Observe(File(20), start);
  EXPECT_EQ(rule.Observe(File(20), start + milliseconds(1000)).step, ReloadStep::kReload);
  // The quiet time restarts at the moment passed in, 1500 + 1000 = 2500. So the same file still
  // waits at 2000, although it has looked unchanged since 0.
  EXPECT_EQ(rule.ChangedWhileLoading(start + milliseconds(1500)), start + milliseconds(2500));
  EXPECT_EQ(rule.Observe(File(20), start + milliseconds(2000)).step, ReloadStep::kWait);
  EXPECT_EQ(rule.Observe(File(20), start + milliseconds(2500)).step, ReloadStep::kReload);
}

TEST(ReloadRuleTest, AFailedLoadsNoteIsClearedWhenTheLoadedFileComesBack) {
  const ReloadRule::Time start{};
  ReloadRule rule(Version(10));
  rule.Observe(File(20), start);
  EXPECT_EQ(rule.Observe(File(20), start + milliseconds(1000)).step, ReloadStep::kReload);
  // The baseline stays Version(10). The file that failed is not tried again while it stays the
  // same, and the return of size 10 is answered with kNoteCleared once, then kNothing.
  rule.LoadFailed();
  EXPECT_EQ(rule.Observe(File(20), start + milliseconds(4000)).step, ReloadStep::kNothing);
  EXPECT_EQ(rule.Observe(File(10), start + milliseconds(5000)).step, ReloadStep::kNoteCleared);
  EXPECT_EQ(rule.Observe(File(10), start + milliseconds(6000)).step, ReloadStep::kNothing);
}

TEST(ExtractReloadTest, ObservesWhatThePathHolds) {
  const std::filesystem::path folder = NewTempFolder("quarnel_reload_");
  const std::string path = (folder / "spotdesk.txt").string();
  EXPECT_EQ(ObserveExtract(path).kind, Kind::kMissing);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is observed.
  std::ofstream(path) << "Callsign\tN\tS\tL\tX\tD\tVK3XYZ Dist\r\n"
                         "VK3ABC\tJo\tTown VIC\tQF22le\tx\tdate\t1 km @ 5 deg\r\n";
  const FileObservation seen = ObserveExtract(path);
  EXPECT_EQ(seen.kind, Kind::kFile);
  // Compared with the size on disk, not the literal's length: a text-mode stream on Windows writes
  // more bytes than the literal holds.
  EXPECT_EQ(seen.identity.size, std::filesystem::file_size(path));
  const ReloadedExtract reloaded = ReloadExtract(path);
  EXPECT_TRUE(reloaded.Usable());
  // Nothing wrote the file between the two calls, so both must name the same version.
  EXPECT_EQ(reloaded.identity, seen.identity);
  // The heading line counts as a row, so one station gives 2.
  EXPECT_EQ(reloaded.loaded.rows.RowCounter(), 2);
  // The file has to go first, as a directory cannot be created under a name a file still holds.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_EQ(ObserveExtract(path).kind, Kind::kNotRegular);
  EXPECT_FALSE(ReloadExtract(path).Usable());
  // Reached even when an expectation above fails, since EXPECT macros do not leave the test. It
  // also removes the directory made at path.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quarnel
