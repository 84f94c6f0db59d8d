// Saving a parameter list into a file image and restoring it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/Parameter/cStub.h"
#include "DRAV/Parameter/tests/ParameterDoubles.h"
#include "platform/enums/Errval.h"

namespace {

constexpr FILE_OBJECT_TYPE kList = FILE_OBJECT_ALGORITHM_PARAMETERS;

// There are four rows: a signed range, a never-stored row with default 3, a placeholder stub with
// range 0..0, and a 0..1000 row. Only three of them are written to the image.
std::vector<PARAMETER_INIT_STRUCT> Table() {
  return {Row("Level", -47, 47, 0),
          Row("Never", 0, 10, 3, PARAMETER_FLAG_NEVER_STORED),
          Row("Spare", 0, 0, 0, PARAMETER_FLAG_PLACEHOLDER, PARAMETER_NO_MASTER, CreateStub),
          Row("Time", 0, 1000, 250)};
}

TEST(ParameterStorage, ASavedListRestoresIntoANewOwnerByteExactly) {
  auto image = std::make_unique<cCorvathFileStruct>();
  Machine saved(Table());
  ASSERT_EQ(0, saved.Build());
  ASSERT_EQ(0, saved.SetValue(0, -12));
  // Row 1 is never stored, so this 9 does not reach the image.
  ASSERT_EQ(0, saved.SetValue(1, 9));
  ASSERT_EQ(0, saved.SetValue(3, 999));
  ASSERT_EQ(0, saved.owner.SaveParameterList(image.get(), kList));
  // A successful save makes the current value the initial one.
  EXPECT_EQ(-12, saved.At(0)->GetInitialValue());

  // Header, then one 4-byte image per stored row (the never-stored row writes nothing).
  ASSERT_EQ(20u + 3 * 4u, image->GetSize());
  // Each image holds the mode byte, the spare byte, then the value in little-endian order. So -12
  // (0xFFF4) gives F4 FF, the placeholder gives four zeros, and 999 (0x03E7) gives E7 03.
  const u8 images[] = {0, 0, 0xF4, 0xFF, 0, 0, 0, 0, 0, 0, 0xE7, 0x03};
  EXPECT_EQ(0, std::memcmp(images, image->GetData() + 20, sizeof images));

  ParameterAttachmentStructure record{};
  Machine restored(Table());
  ASSERT_EQ(0, restored.Build());
  // Moves the never-stored row off its default, so the restore has to put 3 back.
  ASSERT_EQ(0, restored.SetValue(1, 7));
  // Attaching a record to row 3 and running the list before restoring means the record's changed
  // flag afterwards comes from the restore.
  ASSERT_EQ(0, restored.Command(CMD_ATTACH_PARAMETER, 3, &record));
  ASSERT_EQ(0, restored.owner.SystemRunParameterList(true, nullptr));
  ASSERT_EQ(0, image->SetPosition(0));
  ASSERT_EQ(0, restored.owner.RestoreParameterList(image.get(), kList));

  EXPECT_EQ(-12, restored.At(0)->GetValue());
  EXPECT_EQ(3, restored.At(1)->GetValue());  // back to its default, nothing read
  EXPECT_TRUE(restored.At(1)->IsDirty());
  EXPECT_FALSE(restored.At(2)->IsDirty());   // placeholder: silent
  EXPECT_EQ(999, restored.At(3)->GetValue());
  EXPECT_EQ(999, restored.At(3)->GetInitialValue());
  // The restore copies the value into the slot's current and record values.
  EXPECT_EQ(999, restored.slots[3].currentValue);
  EXPECT_EQ(999, restored.slots[3].recordValue);
  EXPECT_EQ(1, record.changed);
  EXPECT_EQ(999, record.state.value);
  // After the restore the initial value equals the current one, so the record sees no change since
  // storing.
  EXPECT_EQ(0, record.state.changedSinceStored);
  // The restore consumed exactly the whole image.
  EXPECT_EQ(image->GetSize(), image->GetPosition());

  // Saving the restored owner gives the same image.
  auto again = std::make_unique<cCorvathFileStruct>();
  ASSERT_EQ(0, restored.owner.SaveParameterList(again.get(), kList));
  ASSERT_EQ(image->GetSize(), again->GetSize());
  EXPECT_EQ(0, std::memcmp(image->GetData(), again->GetData(), image->GetSize()));
  restored.owner.DetachParameterList();
}

TEST(ParameterStorage, RestoreRefusesAnotherListAndClampsStoredValues) {
  auto image = std::make_unique<cCorvathFileStruct>();
  Machine longer({Row("A", 0, 100, 1), Row("B", 0, 100, 2), Row("C", 0, 100, 3)});
  ASSERT_EQ(0, longer.Build());
  ASSERT_EQ(0, longer.SetValue(0, 90));
  ASSERT_EQ(0, longer.owner.SaveParameterList(image.get(), kList));

  Machine shorter({Row("A", 0, 50, 1), Row("B", 0, 100, 2)});
  ASSERT_EQ(0, shorter.Build());
  ASSERT_EQ(0, image->SetPosition(0));
  // A two-row list reading a three-row image runs out of data. The refused restore leaves row A at
  // 1.
  EXPECT_EQ(ERRVAL_FILE_TRUNCATED, shorter.owner.RestoreParameterList(image.get(), kList));
  EXPECT_EQ(1, shorter.At(0)->GetValue());

  ASSERT_EQ(0, image->SetPosition(0));
  // An image holding an algorithm list has no shell list to find.
  EXPECT_EQ(ERRVAL_NOT_FOUND,
            longer.owner.RestoreParameterList(image.get(), FILE_OBJECT_SHELL_PARAMETERS));

  Machine narrower({Row("A", 0, 50, 1), Row("B", 0, 100, 2), Row("C", 0, 100, 3)});
  ASSERT_EQ(0, narrower.Build());
  ASSERT_EQ(0, image->SetPosition(0));
  ASSERT_EQ(0, narrower.owner.RestoreParameterList(image.get(), kList));
  // The stored 90 is clamped to the narrower maximum of 50.
  EXPECT_EQ(50, narrower.At(0)->GetValue());
}

TEST(ParameterStorage, PlaybackValueWinsOverTheStoredOne) {
  auto image = std::make_unique<cCorvathFileStruct>();
  Machine m({Row("Level", 0, 100, 10)});
  ASSERT_EQ(0, m.Build());
  ASSERT_EQ(0, m.SetValue(0, 20));
  ASSERT_EQ(0, m.owner.SaveParameterList(image.get(), kList));

  // With playback active and a value waiting, Restore takes 66 over the stored 20 and clears the
  // waiting flag.
  m.slots[0].playbackState = 1;
  m.slots[0].newValueWaiting = 1;
  m.slots[0].deliveredValue = 66;
  ASSERT_EQ(0, image->SetPosition(0));
  ASSERT_EQ(0, m.owner.RestoreParameterList(image.get(), kList));
  EXPECT_EQ(66, m.At(0)->GetValue());
  EXPECT_EQ(0, m.slots[0].newValueWaiting);
}

}  // namespace
