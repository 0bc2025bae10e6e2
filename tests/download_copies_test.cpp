#include "desktop/download_copies.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(DownloadCopies, TheNamesBrowsersGiveAFurtherDownload) {
  struct Case {
    const char* name;
    const char* original;
  };
  for (const Case& c : {
           Case{"spotdesk (1).txt", "spotdesk.txt"},  // Chrome, Edge
           Case{"spotdesk (12).txt", "spotdesk.txt"},
           Case{"spotdesk(1).txt", "spotdesk.txt"},  // Firefox
           Case{"spotdesk.txt", "spotdesk.txt"},
           Case{"spotdesk (1)", "spotdesk"},  // no extension
           Case{"my list (2).txt", "my list.txt"},
           Case{"spotdesk ().txt", "spotdesk ().txt"},  // no number: a name of its own
           Case{"spotdesk (x).txt", "spotdesk (x).txt"},
           Case{"(1).txt", "(1).txt"},                              // nothing before the number
           Case{"spotdesk (1).txt.part", "spotdesk (1).txt.part"},  // still downloading
           Case{"spotdesk 1.txt", "spotdesk 1.txt"},
           Case{".hidden (1)", ".hidden"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DownloadOriginalName(c.name), c.original);
  }
  EXPECT_TRUE(IsDownloadOf("spotdesk.txt", "spotdesk (3).txt"));
  EXPECT_FALSE(IsDownloadOf("spotdesk.txt", "other (3).txt"));
  EXPECT_FALSE(IsDownloadOf("spotdesk.txt", "spotdesk (3).csv"));
}

TEST(DownloadCopies, TheNewestCopyNewerThanTheFollowedFile) {
  const FileTime loaded{1000, 0};
  const std::vector<FolderFile> files = {
      {"spotdesk.txt", {1000, 0}},    {"spotdesk (1).txt", {1500, 0}},
      {"spotdesk(2).txt", {1500, 1}}, {"other (3).txt", {9000, 0}},
      {"spotdesk (4).txt", {900, 0}}, {"spotdesk (5).txt.crdownload", {9000, 0}},
  };
  EXPECT_EQ(NewerDownload(files, "spotdesk.txt", loaded),
            (FolderFile{"spotdesk(2).txt", {1500, 1}}));
  // Following a copy, the original name's other downloads are its rivals,
  // the original itself included; the followed file is never offered.
  EXPECT_EQ(NewerDownload(files, "spotdesk(2).txt", {1500, 1}), std::nullopt);
  EXPECT_EQ(NewerDownload(files, "spotdesk (1).txt", {1500, 0}),
            (FolderFile{"spotdesk(2).txt", {1500, 1}}));
  EXPECT_EQ(NewerDownload(files, "spotdesk (4).txt", {900, 0}),
            (FolderFile{"spotdesk(2).txt", {1500, 1}}));
  // Only newer, not as new.
  EXPECT_EQ(NewerDownload({{"spotdesk (1).txt", {1000, 0}}}, "spotdesk.txt", loaded), std::nullopt);
  EXPECT_EQ(NewerDownload({}, "spotdesk.txt", loaded), std::nullopt);
}

}  // namespace
}  // namespace quarnel
