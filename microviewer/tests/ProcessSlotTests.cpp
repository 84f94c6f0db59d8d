// The process slots: the first interface a process registers serves all of its chip images.
#include "microviewer/tests/ChipImageFixture.h"

namespace {

TEST(ProcessSlots, ThirtySlotsAndTheFirstInterfaceServes) {
  cFennAPI first(nullptr, 1u), second(nullptr, 1u);
  ASSERT_EQ(first.Init(), 0);
  ASSERT_EQ(second.Init(), 0);
  CMicroListerApp app;
  EXPECT_EQ(app.InterfaceOfThisProcess(), nullptr);
  EXPECT_TRUE(app.Register(&first));
  for (u32 i = 1; i < CMicroListerApp::kSlots; ++i) EXPECT_TRUE(app.Register(&second)) << i;
  EXPECT_FALSE(app.Register(&second));  // the 31st stores nothing
  EXPECT_EQ(app.UsedSlots(), 30u);
  second.KeepCalls();
  CChipImage image(app);
  first.SetZ80Byte(0, 0, 0, 0x3600, 0x42);
  image.Reload(nullptr);
  EXPECT_EQ(image.Image()[0], 0x42);
  EXPECT_TRUE(second.Calls().empty());
}

TEST(ProcessSlots, WithoutASlotNothingIsRead) {
  CMicroListerApp app;
  CChipImage image(app);
  image.Reload(nullptr);
  u8 byte = 0;
  EXPECT_FALSE(image.ReadChipBytes(&byte, 1, 0x600));
  EXPECT_EQ(image.Image()[0], 0);
}

}  // namespace
