// The INPUTS tab's options over the line from a started core: J-STICK gives the selected
// channel's axes to the joystick slots of the machine's soft row, I/O TYPE toggles the
// machine's global I/O there and back.
#include "DRAV/interface/SoftRowSlot.h"
#include "remote/pages/tests/EditModeCoreFixture.h"

namespace {

constexpr u32 kPentaSheet = 0x104;
constexpr u8 kInputsTab = 194, kOptionsKey = 199, kJoystickOption = 193, kIoTypeOption = 194;
constexpr u32 kJoystickX = 8, kJoystickY = 9;

class InputsOptionsCoreTest : public EditModeCoreTest {
 protected:
  void Press(u8 key) {
    ASSERT_TRUE(peer->SendKey(key, 0));
    ASSERT_TRUE(peer->SendKey(key, 1));
  }

  std::string Option(u8 column) const { return Text(OBJECT_SCREEN_OPTIONS_ROW, 1025, {column, 1}); }

  SOFT_ROW_SLOT Slot(u32 slot) const {
    SOFT_ROW_SLOT data{SOFT_ROW_EMPTY_OWNER, 0, 0};
    EXPECT_EQ(mDatabase->GetSoftRowData(0, 0, slot, &data), 0);
    return data;
  }
};

TEST_F(InputsOptionsCoreTest, JoystickTakesTheFirstChannelsAxesAndIoTypeToggles) {
  ASSERT_NO_FATAL_FAILURE(StartWith({"PentaSheet"}));
  ASSERT_NO_FATAL_FAILURE(Partition(1));
  ASSERT_NO_FATAL_FAILURE(Load(kPentaSheet));
  ASSERT_NO_FATAL_FAILURE(LinkRemote());
  ASSERT_NO_FATAL_FAILURE(PressEdit());
  ASSERT_NO_FATAL_FAILURE(Press(kInputsTab));
  ASSERT_TRUE(peer->WaitUntil(
      [&] {
        std::optional<PEER_OBJECT> placement;
        peer->InspectScreen([&](const cRemoteScreenModel& screen) { placement = screen.Object(OBJECT_INPUT_PLACEMENT); });
        return placement && placement->shown;
      },
      kWaitMs));
  ASSERT_NO_FATAL_FAILURE(Press(kOptionsKey));
  ASSERT_TRUE(peer->WaitUntil([&] { return Option(1) == "I/O TYPE"; }, kWaitMs));
  ASSERT_EQ(Option(0), "J-STICK");

  ASSERT_NO_FATAL_FAILURE(Press(kJoystickOption));
  // The core takes the two slots one command after the other: wait for both.
  ASSERT_TRUE(peer->WaitUntil(
      [&] {
        return Slot(kJoystickX).ownerClass == TARGET_INPUT_SHELL &&
               Slot(kJoystickY).ownerClass == TARGET_INPUT_SHELL;
      },
      kWaitMs));
  EXPECT_EQ(Slot(kJoystickX).parameterIndex, 1u);
  EXPECT_EQ(Slot(kJoystickY).parameterIndex, 2u);

  const bool before = mDatabase->GetGlobalIO(0, 0);
  ASSERT_NO_FATAL_FAILURE(Press(kIoTypeOption));
  ASSERT_TRUE(peer->WaitUntil([&] { return mDatabase->GetGlobalIO(0, 0) != before; }, kWaitMs));
  ASSERT_NO_FATAL_FAILURE(Press(kIoTypeOption));
  EXPECT_TRUE(peer->WaitUntil([&] { return mDatabase->GetGlobalIO(0, 0) == before; }, kWaitMs));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, bridge->Stop());
}

}  // namespace
