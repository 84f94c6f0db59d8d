// The built-in partition groups and their machine descriptors.
#include "DRAV/IO/ShellLayouts.h"
#include "DRAV/Mixer/cChipRouting.h"
#include "DRAV/Unit/PartitionGroupRecords.h"
#include "DRAV/Unit/PartitionGroups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// What a table row must hold at a given position: its group id, machine count and name.
struct Expected {
  PARTITION_GROUP id;
  u32 machines;
  const char* name;
};

// Listed in table order, not id order: id 63 sits between 3 and 4.
const Expected kNormal[] = {{0, 4, "Four Stereo"},      {1, 2, "5-in/5-out and 2-in/5-out"},
                            {2, 2, "Two 2-in/5-out"},   {3, 2, "Two 4-in/4-out"},
                            {63, 1, "One 8-in/8-out"},  {4, 4, "Stereo Cascade 1"},
                            {5, 4, "Stereo Cascade 2"}, {6, 2, "5-in Cascade"},
                            {7, 2, "4-in Cascade"},     {8, 4, "Four Mono-In"}};
// The double-speed ids start at 64, and 127 sits between 67 and 68 in table order.
const Expected kDouble[] = {{64, 2, "Two Stereo"},     {65, 1, "One 5-in/5-out"},
                            {66, 1, "One 2-in/5-out"}, {67, 1, "One 4-in/4-out"},
                            {127, 1, "One 8-in/8-out"}, {68, 2, "Stereo Cascade"},
                            {72, 2, "Two Mono-In"}};

// Walks each table from index 0 until GetPartitionGroupRow returns null. Normal rows come first,
// then double-speed rows.
std::vector<const PARTITION_GROUP_ROW*> AllGroups() {
  std::vector<const PARTITION_GROUP_ROW*> rows;
  for (bool doubleSpeed : {false, true})
    for (u32 i = 0; const PARTITION_GROUP_ROW* row = GetPartitionGroupRow(doubleSpeed, i); ++i)
      rows.push_back(row);
  return rows;
}

// count one-bits starting at bit first, for example Bits(2, 5) = 3 << 5 = 0x60. The tests keep
// count at most 8, so the shift does not overflow.
u32 Bits(u32 count, u32 first) { return ((1u << count) - 1u) << first; }

// The card codes a machine's link lines take (at double speed each line also code + 16).
std::set<u32> LinkCodes(const MACHINE_DESCRIPTOR& m, bool doubleSpeed) {
  std::set<u32> codes;
  // For a first link code f, two lines and double speed, this gives {f, f+1, f+off, f+1+off},
  // where off is CARD_DOUBLE_LINK_OFFSET.
  for (u32 c = 0; c < m[MD_LINK_LINES]; ++c) {
    codes.insert(m[MD_FIRST_LINK_CODE] + c);
    if (doubleSpeed) codes.insert(m[MD_FIRST_LINK_CODE] + c + CARD_DOUBLE_LINK_OFFSET);
  }
  return codes;
}

// True when no element of a is in b; an empty set is disjoint from anything.
bool Disjoint(const std::set<u32>& a, const std::set<u32>& b) {
  for (u32 x : a)
    if (b.count(x) != 0) return false;
  return true;
}

}  // namespace

TEST(PartitionGroups, TablesHoldTheGroupsInOrder) {
  for (bool doubleSpeed : {false, true}) {
    const Expected* expected = doubleSpeed ? kDouble : kNormal;
    const u32 count = doubleSpeed ? PARTITION_GROUPS_DOUBLE : PARTITION_GROUPS_NORMAL;
    // Asserted rather than expected, so expected[i] below never reads past the table.
    ASSERT_EQ(doubleSpeed ? std::size(kDouble) : std::size(kNormal), count);
    // A lookup one past count must return null, so each table ends exactly at its count.
    EXPECT_EQ(GetPartitionGroupRow(doubleSpeed, count), nullptr);
    for (u32 i = 0; i < count; ++i) {
      const PARTITION_GROUP_ROW* row = GetPartitionGroupRow(doubleSpeed, i);
      EXPECT_EQ(row->id, expected[i].id);
      EXPECT_EQ(row->machineCount, expected[i].machines);
      EXPECT_STREQ(row->name, expected[i].name);
      EXPECT_EQ(FindPartitionGroup(row->id, doubleSpeed), row);
      // No id appears in both tables, and IsDoubleSpeedGroup must agree with the table each row is
      // in.
      EXPECT_EQ(FindPartitionGroup(row->id, !doubleSpeed), nullptr) << row->id;
      EXPECT_EQ(IsDoubleSpeedGroup(row->id), doubleSpeed);
    }
  }
  u32 machines = 0;
  for (const PARTITION_GROUP_ROW* row : AllGroups()) machines += row->machineCount;
  // The normal rows sum to 4+2+2+2+1+4+4+2+2+4 = 27 machines and the double-speed rows to
  // 2+1+1+1+1+2+2 = 10, giving 37.
  EXPECT_EQ(machines, 37u);
  // The normal ids are 0 to 8 plus 63, so 9 must not be found.
  EXPECT_EQ(FindPartitionGroup(9, false), nullptr);
}

TEST(PartitionGroups, TextsAreTerminatedWithinTheirFields) {
  for (const PARTITION_GROUP_ROW* row : AllGroups()) {
    // strnlen returning less than the field size means a terminating NUL lies inside the field.
    EXPECT_LT(strnlen(row->name, sizeof row->name), sizeof row->name);
    EXPECT_LT(strnlen(row->description, sizeof row->description), sizeof row->description);
    EXPECT_LT(strnlen(row->information, sizeof row->information), sizeof row->information);
    EXPECT_GT(std::strlen(row->description), 0u);
  }
  // Compared byte for byte, so these texts must stay exactly as stored.
  EXPECT_STREQ(FindPartitionGroup(7, false)->description,
               "Four Channel Cascade. Each machine has indpendent outputs.");
  EXPECT_STREQ(FindPartitionGroup(72, true)->description,
               "Two Stereo Machines with mono in. Similar to the Vesk mono split.");
}

TEST(MachineDescriptors, ChipsAreContiguousDisjointAndOnTheCard) {
  for (const PARTITION_GROUP_ROW* row : AllGroups()) {
    std::set<u32> used;
    for (u32 i = 0; i < row->machineCount; ++i) {
      const MACHINE_DESCRIPTOR& m = row->machines[i];
      SCOPED_TRACE(std::string(row->name) + " machine " + std::to_string(i));
      // Each machine's MD_INDEX must equal its position in the row.
      EXPECT_EQ(m[MD_INDEX], i);
      const u32 chips = m[MD_CHIP_COUNT];
      EXPECT_TRUE(chips == 1 || chips == 2 || chips == 4);
      u32 count = 0, first = 0;
      // CheckDescriptor must accept the descriptor; the count and first it reports are not
      // checked.
      EXPECT_EQ(cChipRouting::CheckDescriptor(m.data(), &count, &first), 0);
      for (u32 c = 0; c < chips; ++c) {
        // A machine's chips take consecutive positions from its first one. used is shared by the
        // whole group, so no two machines claim the same position.
        const u32 position = m[MD_FIRST_CHIP_POSITION] + c;
        EXPECT_LT(position, CARD_CHIP_POSITIONS);
        EXPECT_TRUE(used.insert(position).second) << "chip position " << position;
        // Each chip slot holds the position split into a pair, position / 2 then position % 2, so
        // position 5 is stored as (2, 1).
        EXPECT_EQ(m[MD_CHIPS + 2 * c], position / 2);
        EXPECT_EQ(m[MD_CHIPS + 2 * c + 1], position % 2);
      }
      // Chip slots past the machine's chip count must be all zero.
      for (u32 c = chips; c < 4; ++c) EXPECT_EQ(m[MD_CHIPS + 2 * c] | m[MD_CHIPS + 2 * c + 1], 0u);
    }
  }
}

TEST(MachineDescriptors, TypesLinesAndFirstAlgorithmAgree) {
  // Both arrays are indexed by MD_TYPE: type 2 means 8 lines in each direction and a first
  // algorithm of 1024.
  const u32 lines[] = {2, 5, 8, 4};
  const u32 firstAlgorithm[] = {0, 256, 1024, 512};
  for (const PARTITION_GROUP_ROW* row : AllGroups()) {
    const bool doubleSpeed = IsDoubleSpeedGroup(row->id);
    const u32 lineCount = doubleSpeed ? CARD_LINE_COUNT_DOUBLE : CARD_LINE_COUNT_NORMAL;
    std::set<u32> inputLines, outputLines;
    for (u32 i = 0; i < row->machineCount; ++i) {
      const MACHINE_DESCRIPTOR& m = row->machines[i];
      SCOPED_TRACE(std::string(row->name) + " machine " + std::to_string(i));
      const u32 type = m[MD_TYPE];
      // The type indexes lines and firstAlgorithm, so it is asserted below 4 before use.
      ASSERT_LT(type, 4u);
      EXPECT_EQ(m[MD_FIRST_ALGORITHM], firstAlgorithm[type]);
      EXPECT_TRUE(m[MD_KIND] == MACHINE_INDEPENDENT || m[MD_KIND] == MACHINE_CASCADE_HEAD ||
                  m[MD_KIND] == MACHINE_CASCADE_TAIL);
      EXPECT_EQ(m[MD_INPUT_LINES], lines[type]);
      EXPECT_EQ(m[MD_OUTPUT_LINES], lines[type]);
      for (u32 c = 0; c < lines[type]; ++c) {
        // Only input codes are range-checked. The sets span the whole group, so no two machines
        // share an input line code or an output line code.
        EXPECT_LT(m[MD_INPUT_CODES + c], lineCount);
        EXPECT_TRUE(inputLines.insert(m[MD_INPUT_CODES + c]).second);
        EXPECT_TRUE(outputLines.insert(m[MD_OUTPUT_CODES + c]).second);
      }
    }
  }
}

TEST(MachineDescriptors, MasksCountsAndShellsAreConsistent) {
  for (const PARTITION_GROUP_ROW* row : AllGroups()) {
    u32 inputs = 0, outputs = 0;
    for (u32 i = 0; i < row->machineCount; ++i) {
      const MACHINE_DESCRIPTOR& m = row->machines[i];
      SCOPED_TRACE(std::string(row->name) + " machine " + std::to_string(i));
      // first + count may reach but not pass 8, for example first 6 with count 2.
      EXPECT_LE(m[MD_UNIT_INPUT_COUNT] + m[MD_FIRST_UNIT_INPUT], 8u);
      EXPECT_LE(m[MD_UNIT_OUTPUT_COUNT] + m[MD_FIRST_UNIT_OUTPUT], 8u);
      // Bus masks must be one contiguous run: first input 5 with 2 inputs gives 0x60.
      EXPECT_EQ(m[MD_INPUT_BUS_MASK], Bits(m[MD_UNIT_INPUT_COUNT], m[MD_FIRST_UNIT_INPUT]));
      EXPECT_EQ(m[MD_OUTPUT_BUS_MASK], Bits(m[MD_UNIT_OUTPUT_COUNT], m[MD_FIRST_UNIT_OUTPUT]));
      // A mute mask may only hold bits that are also in the matching bus mask.
      EXPECT_EQ(m[MD_INPUT_MUTE_MASK] & ~m[MD_INPUT_BUS_MASK], 0u);
      EXPECT_EQ(m[MD_OUTPUT_MUTE_MASK] & ~m[MD_OUTPUT_BUS_MASK], 0u);
      inputs |= m[MD_INPUT_BUS_MASK];
      outputs |= m[MD_OUTPUT_BUS_MASK];

      // The shells' blocks: input rows are the unit inputs, output rows the unit outputs;
      // columns are the machine's algorithm lines from the first one on.
      const SHELL_TYPE_ROW* in = FindShellType(m[MD_INPUT_SHELL_TYPE]);
      const SHELL_TYPE_ROW* out = FindShellType(m[MD_OUTPUT_SHELL_TYPE]);
      const SHELL_BUS_LAYOUT* inLayout = FindShellBusLayout(m[MD_INPUT_SHELL + SD_BUS_LAYOUT]);
      const SHELL_BUS_LAYOUT* outLayout = FindShellBusLayout(m[MD_OUTPUT_SHELL + SD_BUS_LAYOUT]);
      // An ASSERT inside these loops ends the whole test, not just this machine.
      ASSERT_TRUE(in && out && inLayout && outLayout);
      EXPECT_TRUE(in->isInput && !out->isInput);
      // The input shell is rows by columns: its rows equal both the input shell type's channels
      // and the unit input count, and its columns equal the bus layout's count and may not exceed
      // the input lines.
      EXPECT_EQ(m[MD_INPUT_SHELL + SD_ROWS], in->channels);
      EXPECT_EQ(m[MD_INPUT_SHELL + SD_ROWS], m[MD_UNIT_INPUT_COUNT]);
      EXPECT_EQ(m[MD_INPUT_SHELL + SD_COLUMNS], inLayout->busCount);
      EXPECT_LE(m[MD_INPUT_SHELL + SD_COLUMNS], m[MD_INPUT_LINES]);
      EXPECT_EQ(m[MD_INPUT_SHELL + SD_FIRST_COLUMN], m[MD_INPUT_CODES]);
      EXPECT_EQ(m[MD_INPUT_SHELL + SD_FIRST_ROW], m[MD_FIRST_UNIT_INPUT]);
      EXPECT_EQ(m[MD_INPUT_SHELL + SD_MIXER_HALF], 0u);
      // The output shell is the other way round: columns are the output shell type's channels and
      // the output lines, and rows are the bus layout's count and the unit outputs. Its mixer half
      // is 1 where the input shell's is 0.
      EXPECT_EQ(m[MD_OUTPUT_SHELL + SD_COLUMNS], out->channels);
      EXPECT_EQ(m[MD_OUTPUT_SHELL + SD_COLUMNS], m[MD_OUTPUT_LINES]);
      EXPECT_EQ(m[MD_OUTPUT_SHELL + SD_ROWS], outLayout->busCount);
      EXPECT_EQ(m[MD_OUTPUT_SHELL + SD_ROWS], m[MD_UNIT_OUTPUT_COUNT]);
      EXPECT_EQ(m[MD_OUTPUT_SHELL + SD_FIRST_COLUMN], m[MD_OUTPUT_CODES]);
      EXPECT_EQ(m[MD_OUTPUT_SHELL + SD_FIRST_ROW], m[MD_FIRST_UNIT_OUTPUT]);
      EXPECT_EQ(m[MD_OUTPUT_SHELL + SD_MIXER_HALF], 1u);
    }
    // A group's masks are the OR of its machines' input and output bus masks.
    EXPECT_EQ(row->firstMask, inputs) << row->name;
    EXPECT_EQ(row->secondMask, outputs) << row->name;
  }
}

// Machines share unit inputs only as a cascade's head and tail, and outputs only where
// both mix into them (output mute mask 0); link ranges only within a cascade.
TEST(MachineDescriptors, OnlyCascadesAndMixedOutputsShare) {
  for (const PARTITION_GROUP_ROW* row : AllGroups()) {
    const bool doubleSpeed = IsDoubleSpeedGroup(row->id);
    for (u32 i = 0; i < row->machineCount; ++i) {
      const MACHINE_DESCRIPTOR& a = row->machines[i];
      const std::set<u32> links = LinkCodes(a, doubleSpeed);
      // Every link code, shifted ones included, must stay within the card.
      for (u32 code : links) EXPECT_LE(code, CARD_LAST_CODE);
      if (doubleSpeed) {
        // At double speed a machine has at most offset lines, so its shifted codes cannot land on
        // its own unshifted ones.
        EXPECT_LE(a[MD_LINK_LINES], CARD_DOUBLE_LINK_OFFSET);
      }
      for (u32 j = i + 1; j < row->machineCount; ++j) {
        const MACHINE_DESCRIPTOR& b = row->machines[j];
        SCOPED_TRACE(std::string(row->name) + " machines " + std::to_string(i) + ", " +
                     std::to_string(j));
        // Only a head followed directly by a tail forms a cascade; a head and a tail further apart
        // are checked as unrelated machines.
        const bool cascade = a[MD_KIND] == MACHINE_CASCADE_HEAD && j == i + 1 &&
                             b[MD_KIND] == MACHINE_CASCADE_TAIL;
        if (cascade) {
          // Head and tail read the same unit inputs, only the head may mute them, and both use the
          // same link codes.
          EXPECT_EQ(a[MD_INPUT_BUS_MASK], b[MD_INPUT_BUS_MASK]);
          EXPECT_EQ(b[MD_INPUT_MUTE_MASK], 0u);
          EXPECT_EQ(links, LinkCodes(b, doubleSpeed));
        } else {
          // Any other pair must share no unit input and no link code.
          EXPECT_EQ(a[MD_INPUT_BUS_MASK] & b[MD_INPUT_BUS_MASK], 0u);
          EXPECT_TRUE(Disjoint(links, LinkCodes(b, doubleSpeed)));
        }
        if ((a[MD_OUTPUT_BUS_MASK] & b[MD_OUTPUT_BUS_MASK]) != 0) {
          // Overlapping outputs are allowed only when neither machine mutes any output.
          EXPECT_EQ(a[MD_OUTPUT_MUTE_MASK] | b[MD_OUTPUT_MUTE_MASK], 0u);
        }
      }
    }
  }
}

TEST(PartitionGroups, DatabaseRecordCopiesTheRow) {
  const PARTITION_GROUP_ROW* row = FindPartitionGroup(1, false);
  const DatabasePartitionGroup group = MakeDatabasePartitionGroup(*row);
  EXPECT_EQ(group.id, 1u);
  EXPECT_EQ(group.machineCount, 2u);
  EXPECT_EQ(group.machineTypes[0], PARTITION_TYPE_FIVE_CHANNEL);
  EXPECT_EQ(group.machineTypes[1], PARTITION_TYPE_FIVE_CHANNEL);
  EXPECT_STREQ(group.name, "5-in/5-out and 2-in/5-out");
  EXPECT_STREQ(group.description,
               "A 5-in/5-out and a 2-in/5-out machine with combined outputs and LtRt.");
  EXPECT_STREQ(group.information.text, row->information);
  // The row's inputs 0 to 6 form 0x7F; moving channel c to bit 7 - c turns bits 0 to 6 into bits 7
  // to 1, which is 0xFE.
  EXPECT_EQ(group.firstMask, 0xFE) << "inputs 0 to 6: bit 7 - c for channel c";
  EXPECT_EQ(group.secondMask, 0xFF);
  EXPECT_EQ(group.available, 1);
}

// Channel c of the row is bit 7 - c of the record, for every group.
TEST(PartitionGroups, DatabaseRecordMasksCarryChannelCInBitSevenMinusC) {
  for (bool doubleSpeed : {false, true}) {
    // Tries every id below 128 at each speed and skips ids with no group.
    for (u32 id = 0; id < 128; ++id) {
      const PARTITION_GROUP_ROW* row = FindPartitionGroup(id, doubleSpeed);
      if (row == nullptr) continue;
      const DatabasePartitionGroup group = MakeDatabasePartitionGroup(*row);
      for (u32 c = 0; c < 8; ++c) {
        // Bit c of the row mask must reappear as bit 7 - c of the record mask, for both masks.
        EXPECT_EQ((group.firstMask >> (7 - c)) & 1, (row->firstMask >> c) & 1) << row->name;
        EXPECT_EQ((group.secondMask >> (7 - c)) & 1, (row->secondMask >> c) & 1) << row->name;
      }
    }
  }
}

// The information block names each machine in its own 33-byte field: kind, inputs and outputs
// and the unit inputs it takes; the fields beyond the group's machines stay empty.
TEST(PartitionGroups, TheInformationBlockNamesEachMachine) {
  struct Case {
    PARTITION_GROUP id;
    bool doubleSpeed;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {0, false, {"Stereo 2-in/2-out, In 1-2", "Stereo 2-in/2-out, In 3-4",
                  "Stereo 2-in/2-out, In 5-6", "Stereo 2-in/2-out, In 7-8"}},
      {1, false, {"5-in/5-out, In 1-5", "2-in/5-out, In 6-7"}},
      {5, false, {"Cascade Head 2-in/2-out, In 1-2", "Cascade Tail 2-in/2-out",
                  "Cascade Head 2-in/2-out, In 5-6", "Cascade Tail 2-in/2-out"}},
      {8, false, {"Mono-In 1-in/2-out, In 1", "Mono-In 1-in/2-out, In 2",
                  "Mono-In 1-in/2-out, In 3", "Mono-In 1-in/2-out, In 4"}},
      {63, false, {"8-in/8-out, In 1-8"}},
      {68, true, {"Cascade Head 2-in/2-out, In 1-2", "Cascade Tail 2-in/2-out"}},
  };
  for (const Case& c : cases) {
    const PARTITION_GROUP_ROW* row = FindPartitionGroup(c.id, c.doubleSpeed);
    ASSERT_NE(row, nullptr);
    for (u32 i = 0; i < MAX_PARTITIONS_PER_UNIT; ++i) {
      // Field i starts i * PARTITION_GROUP_MACHINE_NAME_SIZE bytes into the information block.
      const char* field = row->information + i * PARTITION_GROUP_MACHINE_NAME_SIZE;
      // std::string reads the field up to its NUL; fields at or past the expected name count must
      // be empty.
      EXPECT_EQ(std::string(field), i < c.names.size() ? c.names[i] : "") << row->name << " " << i;
    }
  }
  for (const PARTITION_GROUP_ROW* row : AllGroups()) {
    for (u32 i = 0; i < MAX_PARTITIONS_PER_UNIT; ++i) {
      const char* field = row->information + i * PARTITION_GROUP_MACHINE_NAME_SIZE;
      // The last byte of every field is NUL, so each name stays inside its field, and a field is
      // non-empty exactly when its machine exists.
      EXPECT_EQ(field[PARTITION_GROUP_MACHINE_NAME_SIZE - 1], '\0') << row->name << " " << i;
      EXPECT_EQ(field[0] != '\0', i < row->machineCount) << row->name << " " << i;
    }
  }
}

// The record keeps each machine's input bus mask as the mask of its position, bit 7 - c for
// channel c, as the group masks are.
TEST(PartitionGroups, DatabaseRecordKeepsEachMachinesInputs) {
  const DatabasePartitionGroup fiveAndTwo = MakeDatabasePartitionGroup(*FindPartitionGroup(1, false));
  // Machine 0 takes inputs 0 to 4, which become bits 7 to 3 (0xF8); machine 1 takes inputs 5 and
  // 6, which become bits 2 and 1 (0x06).
  EXPECT_EQ(fiveAndTwo.machineMasks[0], 0xF8) << "inputs 0 to 4";
  EXPECT_EQ(fiveAndTwo.machineMasks[1], 0x06) << "inputs 5 and 6";
  for (const PARTITION_GROUP_ROW* row : AllGroups()) {
    const DatabasePartitionGroup group = MakeDatabasePartitionGroup(*row);
    for (u32 i = 0; i < MAX_PARTITIONS_PER_UNIT; ++i) {
      u8 inputs = 0;
      // Builds the expected mask by reversing the machine's input bus mask. Positions past the
      // group's machines must stay 0.
      for (u32 c = 0; c < 8; ++c)
        if (i < row->machineCount && (row->machines[i][MD_INPUT_BUS_MASK] >> c & 1) != 0)
          inputs |= static_cast<u8>(0x80u >> c);
      EXPECT_EQ(group.machineMasks[i], inputs) << row->name << " " << i;
    }
  }
}
