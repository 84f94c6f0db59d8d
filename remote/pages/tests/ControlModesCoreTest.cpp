// Machine and Control mode end to end: a started core with three simulated cards, a bridge
// linked up with the test peer; the Machine key lists the machines and a digit makes one
// current; the METERS tab titles the current machine's card; the SYSTEM tab shows both
// revisions and collects a text the core broadcasts.
#include "DRAV/System/cDRAV.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/widgets/RemoteObjects.h"

namespace {

using Bytes = std::vector<u8>;

constexpr u32 kWaitMs = 20000;
constexpr u8 kMachineKey = 170;
constexpr u8 kControlKey = 169;
constexpr u8 kSoftKeyFirst = 193;

class ControlModesCoreTest : public DRAVTest {
 protected:
  void TearDown() override {
    remote.Close();
    DRAVTest::TearDown();
  }

  std::string Text(u8 id, u16 command, const std::vector<u8>& part1) const { return remote.Text(id, command, part1); }
  bool Press(u8 key) { return remote.Press(key); }
  bool Eventually(const std::function<bool()>& condition) {
    return peer->WaitUntil(condition, kWaitMs);
  }

  REMOTE_ON_CORE remote;
  cRemotePeer* peer = nullptr;
  cRemoteBridge* bridge = nullptr;
};

TEST_F(ControlModesCoreTest, MachinesMetersAndSystemInformationOverTheLine) {
  cDRAV* core = MakeCore(3);
  ASSERT_EQ(0, core->Startup());
  ASSERT_EQ(0, core->RestorePowerupState());
  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, core, kWaitMs));
  peer = remote.peer.get();
  bridge = remote.bridge.get();

  // Machine mode lists a line per machine; digit 2 makes the second machine current.
  ASSERT_TRUE(Press(kMachineKey));
  ASSERT_TRUE(Eventually([&] { return Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {0, 1}) == "ALL"; }));
  ASSERT_TRUE(Eventually([&] { return Text(OBJECT_MACHINE_LIST, 1025, {2, 1}) == "3"; }));
  ASSERT_TRUE(peer->SendKey(148, 0));
  EXPECT_TRUE(Eventually([&] { return Text(0, FIXED_SCREEN_STATUS_TEXT, {1, 0}) == "Machine 2"; }))
      << Text(0, FIXED_SCREEN_STATUS_TEXT, {1, 0});

  // Control mode: METERS titles the current machine's card, SYSTEM shows the revisions.
  ASSERT_TRUE(Press(kControlKey));
  ASSERT_TRUE(Eventually([&] { return Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {2, 1}) == "METERS"; }));
  ASSERT_TRUE(peer->SendKey(kSoftKeyFirst + 2, 0));
  EXPECT_TRUE(Eventually([&] {
    return Text(OBJECT_INPUT_METERS, 1032, {0, 0}).rfind("DSP CARD ", 0) == 0;
  })) << Text(OBJECT_INPUT_METERS, 1032, {0, 0});
  ASSERT_TRUE(peer->SendKey(kSoftKeyFirst + 1, 0));
  EXPECT_TRUE(Eventually([&] { return Text(OBJECT_REVISION_BOX_1, 1026, {0, 0}) == "Rev:  2.00A"; }))
      << Text(OBJECT_REVISION_BOX_1, 1026, {0, 0});
  EXPECT_TRUE(Eventually([&] {
    return Text(OBJECT_REVISION_BOX_2, 1026, {0, 0}).rfind("Rev:  4.02R  (Build 3)", 0) == 0;
  })) << Text(OBJECT_REVISION_BOX_2, 1026, {0, 0});

  core->BroadcastText("Card check 50% done");
  EXPECT_TRUE(Eventually([&] {
    const std::string body = Text(OBJECT_SYSTEM_MESSAGES, 1026, {1, 0});
    return body.find("Viewing Message 1\n\nCard check 50% done") != std::string::npos;
  })) << Text(OBJECT_SYSTEM_MESSAGES, 1026, {1, 0});
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, bridge->Stop());
}

}  // namespace
