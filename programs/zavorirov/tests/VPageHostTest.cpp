// The V-Page end to end: the host's remotes on a started core with a simulated card and a
// loaded plug-in program, the remote test peer on COM1. A fader record sets the slot's
// parameter on the core and the strip's lower label follows; fine adjustment moves it from
// there; a slot reassigned on the core redraws its strip; with the joystick locked the
// stick moves the parameters of both assigned axes.
#include "algorithms/plugins/tests/PluginCoreFixture.h"
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "programs/zavorirov/HostRemotes.h"
#include "platform/serial/SerialPortMap.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/ui/RemoteKeys.h"
#include "tests/remote_peer/cRemotePeer.h"

namespace {

constexpr u32 kWaitMs = 20000;
constexpr u32 kMidRt = 4;   // PentaSheet rows: MidRT 0 to 100, Shape and Spread 0 to 255
constexpr u32 kShape = 2;
constexpr u32 kSpread = 3;
constexpr u32 kSize = 11;
constexpr u8 kFaderStrip = 1;  // high byte of a strip's label word

using Bytes = std::vector<u8>;

class VPageHostTest : public PluginCoreTest {
 protected:
  void TearDown() override {
    StopHostRemotes();
    peer.reset();
    SetSerialPortDevice("COM1:", "");
    SetSerialPortDevice("COM2:", "");
    for (ParameterAttachmentStructure& record : records) Detach(&record);
    PluginCoreTest::TearDown();
  }

  u32 Tag() { return mDatabase->CurrentPartitionTag(0, 0); }

  void AssignSlot(u32 slot, u32 row) {
    cSetSoftRowSlotCommand assign(0, Tag(), slot, SOFT_ROW_SLOT{TARGET_ALGORITHM, 0, row});
    ASSERT_EQ(Send(assign), 0);
  }

  // The test's own attachment to a row of the running algorithm, to read the core's value.
  ParameterAttachmentStructure* Attach(u32 row) {
    ParameterAttachmentStructure* record = &records[attached++];
    cParameterCommand attach(CMD_ATTACH_PARAMETER, TARGET_ALGORITHM, 0, Tag(), MATCH_ANY_TAG, 0, 0, row, record);
    EXPECT_EQ(Send(attach), 0);
    return record;
  }
  void Detach(ParameterAttachmentStructure* record) {
    if (!IsAttachmentHeld(*record)) return;
    cParameterCommand detach(CMD_DETACH_PARAMETER, TARGET_ALGORITHM, 0, Tag(), MATCH_ANY_TAG, 0, 0,
                             record->parameterIndex, record);
    Send(detach);
  }

  std::optional<Bytes> Command(u16 command, const Bytes& part1) const {
    std::optional<Bytes> last;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) { last = screen.LastCommandFor(0, command, part1); });
    return last;
  }
  static Bytes Text(const char* text) {
    Bytes bytes(text, text + std::strlen(text));
    bytes.push_back(0);
    return bytes;
  }

  std::unique_ptr<cRemotePeer> peer;
  std::array<ParameterAttachmentStructure, 3> records{};
  u32 attached = 0;
};

TEST_F(VPageHostTest, FaderAndLockedJoystickSetTheLoadedProgramsParameters) {
  ASSERT_NO_FATAL_FAILURE(StartWith({"PentaSheet"}));
  ASSERT_NO_FATAL_FAILURE(Partition(1));
  ASSERT_NO_FATAL_FAILURE(LoadAndExpectOnCard(0x104, 1, 0, false));
  ASSERT_NO_FATAL_FAILURE(AssignSlot(0, kMidRt));
  ASSERT_NO_FATAL_FAILURE(AssignSlot(8, kShape));
  ASSERT_NO_FATAL_FAILURE(AssignSlot(9, kSpread));
  ParameterAttachmentStructure* midRt = Attach(kMidRt);
  ParameterAttachmentStructure* shape = Attach(kShape);
  ParameterAttachmentStructure* spread = Attach(kSpread);

  WriteFirmwareImage(mRoot, 2, 0, 'A');
  REMOTE_PEER_OPTIONS options;
  options.heartbeatMs = 250;
  peer = std::make_unique<cRemotePeer>(options);
  ASSERT_TRUE(peer->Start());
  SetSerialPortDevice("COM1:", peer->DevicePath().c_str());
  testing::internal::CaptureStdout();
  StartHostRemotes(mDrav, mCard.get(), 0);
  testing::internal::GetCapturedStdout();

  // Program mode shows the machine's V-Page: strip 1 carries the MidRT slot.
  const Bytes strip0 = {0, kFaderStrip};
  ASSERT_TRUE(peer->WaitUntil([&] { return Command(FIXED_SCREEN_FADER_UPPER_LABEL, strip0) == Text("MidRT"); }, kWaitMs));
  const s16 before = SnapshotAttachment(*midRt).value;
  EXPECT_EQ(before, 72);

  // Fader 1 at the top: the core's MidRT moves there, and the strip's lower label shows the
  // core's display text of the new value.
  ASSERT_TRUE(peer->SendFader(0, 255));
  ASSERT_TRUE(peer->WaitUntil([&] { return SnapshotAttachment(*midRt).value >= 99; }, kWaitMs));
  const PARAMETER_SNAPSHOT moved = SnapshotAttachment(*midRt);
  EXPECT_TRUE(peer->WaitUntil(
      [&] { return Command(FIXED_SCREEN_FADER_LOWER_LABEL, strip0) == Text(moved.shortDisplay); }, kWaitMs));

  // Fine adjustment from the value reached: the fader's bottom moves it (0 - 127) / 8 down.
  ASSERT_TRUE(peer->SendKey(KEY_FINE_ADJUST, KEY_PRESSED));
  ASSERT_TRUE(peer->SendKey(KEY_FINE_ADJUST, KEY_RELEASED));
  ASSERT_TRUE(peer->SendFader(0, 0));
  EXPECT_TRUE(peer->WaitUntil([&] { return SnapshotAttachment(*midRt).value == moved.value - 15; }, kWaitMs))
      << SnapshotAttachment(*midRt).value;

  // A slot reassigned on the core: its notification redraws the strip with the new row.
  ASSERT_NO_FATAL_FAILURE(AssignSlot(0, kSize));
  EXPECT_TRUE(peer->WaitUntil([&] { return Command(FIXED_SCREEN_FADER_UPPER_LABEL, strip0) == Text("Size"); }, kWaitMs));

  // The joystick locked: the stick's far right and its middle set Shape to its maximum and
  // Spread to the middle of its range.
  ASSERT_TRUE(peer->SendKey(KEY_JOYSTICK_LOCK, KEY_PRESSED));
  ASSERT_TRUE(peer->SendKey(KEY_JOYSTICK_LOCK, KEY_RELEASED));
  ASSERT_TRUE(peer->SendJoystick(230, 115));
  EXPECT_TRUE(peer->WaitUntil(
      [&] { return SnapshotAttachment(*shape).value == 255 && SnapshotAttachment(*spread).value == 128; }, kWaitMs))
      << SnapshotAttachment(*shape).value << " " << SnapshotAttachment(*spread).value;
}

}  // namespace
