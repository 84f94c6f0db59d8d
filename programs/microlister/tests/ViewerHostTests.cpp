// The viewer host's headless mode: in-process on a prepared chip, and the program end to end.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

#include "microviewer/CTerviSheet.h"
#include "platform/fennapi/cFennAPI.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "programs/microlister/ViewerHeadless.h"

namespace {

TEST(ViewerHeadless, ShowsTheDisassemblyAndAnEditInRed) {
  cFennAPI card(nullptr, 1u);
  ASSERT_EQ(card.Init(), 0);
  CMicroListerApp app;
  ASSERT_TRUE(app.Register(&card));
  CTerviSheet sheet(app);
  card.SetZ80Byte(0, 0, 0, 0x3600 + 2, 0x40);  // step 2: P0 = 64
  std::istringstream in("reload\nreload\nselect 2\nadd 1\nchanges 1\nrows\ncontrols\nbogus 1\nselect x\nquit\nrows\n");
  std::ostringstream out;
  RunViewerHeadless(sheet, in, out);
  EXPECT_EQ(out.str(),
            "> 0:*  2:  252:*acc0 = 64/256 * c0 + (c0 * 4) 594:*c0 = acc0\n"
            "coef 64/256\n"
            "offset -\n"
            "memwrite - memadf -1\n"
            "timesone 0 add 1 usedlmu 0 step 0\n"
            "read 0 write 0\n"
            "time \n"
            "? bogus 1\n"
            "? select x\n");
  EXPECT_EQ(card.Z80Byte(0, 0, 0, 0x3702), 0x10);  // P1's add bit is in the chip
}

TEST(ViewerHost, RunsHeadlessOnARoot) {
  char pattern[] = "/tmp/viewer-host-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  std::ofstream(root + "/commands") << "card 1\nreload\nhex 1\nselect 0\ntimesone 1\nrows\nreload\nreload\nchanges 1\nrows\n";
  const std::string command = std::string(VIEWER_HOST_PATH) + " --root " + root + " --headless < " + root + "/commands > " +
                              root + "/rows 2> " + root + "/errors";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream rows(root + "/rows");
  const std::string text((std::istreambuf_iterator<char>(rows)), std::istreambuf_iterator<char>());
  // 256 hex rows, the edited one red; after two reloads nothing has changed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
  EXPECT_NE(text.find("> 0:*  0: 216:*(wcs) 00 00 00 01 00\n"), std::string::npos) << text.substr(0, 200);
  std::filesystem::remove_all(root);
}

// A settings file the viewer host may not change (read-only, as on a read-only root) stops
// it with that reason, not with a complaint about the card count it could not store.
TEST(ViewerHost, ASettingsFileItCannotWriteIsSaidWithTheReason) {
  char pattern[] = "/tmp/viewer-host-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  const std::string settings = root + "/Settings.ini";
  std::ofstream(settings) << ORVEX_SECTION + "WRITEABLE_DRIVE=s:F:\n";
  std::filesystem::permissions(settings, std::filesystem::perms::owner_read);
  const std::string command = std::string(VIEWER_HOST_PATH) + " --root " + root + " --headless < /dev/null 2> " + root + "/errors";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  std::ifstream errors(root + "/errors");
  const std::string text((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("MicroListerHost: cannot write the settings file " + settings + ": " + std::strerror(EACCES) + "\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("SimulatedCards"), std::string::npos) << text;
  std::filesystem::remove_all(root);
}

}  // namespace
