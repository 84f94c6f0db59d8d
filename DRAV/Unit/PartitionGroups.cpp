/*
 * Builds the normal-speed and double-speed partition group tables at compile time. Each machine is
 * written as a short MACHINE_ROW. Machines() runs Describe() over a list of rows and expands each
 * into a full descriptor, taking counts from the layout, shell and type tables. Group() then adds
 * the group's texts, each machine's name written by cMachineName, and the ORed unit input and
 * output masks. GetPartitionGroupRow and FindPartitionGroup hand out pointers into these static
 * tables, and the rows point at the static descriptor arrays, so nothing is copied or freed.
 */
#include "DRAV/Unit/PartitionGroups.h"

#include <cstddef>

namespace {

// One machine in short; Describe() expands it into its 78 descriptor words.
// Shells are (type row, bus layout) of DRAV/IO/ShellLayouts.h; unit inputs and outputs
// are (count, first); chips (count, first position); the link range starts at the chip
// position linkChip and spans linkChips chips (a cascade's head and tail share it).
struct MACHINE_ROW {
  // type indexes kTypeLines and kFirstAlgorithmOfType; kind is independent, cascade head or
  // cascade tail in every row below.
  u32 type, kind;
  u32 inShell, inLayout, outShell, outLayout;
  u32 inputs, firstInput, outputs, firstOutput;
  u8 sharedOutputs;  // the outputs are mixed with another machine's
  // linkChip and linkChips set the link range at normal speed; at double speed linkChips is not
  // read and each machine gets 16 link lines.
  u32 chips, firstChip, linkChip, linkChips;
};

// kLayoutBusses gives an input shell's columns and an output shell's rows, and kShellChannels
// gives the other side of each. kOneEight's layout 6 with shells 6 and 7 gives 8 by 8 on both
// sides.
constexpr u32 kLayoutBusses[] = {1, 2, 5, 8, 4, 4, 8};    // by bus layout row
constexpr u32 kShellChannels[] = {2, 2, 5, 5, 4, 4, 8, 8, 1};  // by shell type row
constexpr u32 kTypeLines[] = {2, 5, 8, 4};                // by PARTITION_TYPE
// At normal speed a machine gets 8 link lines per chip its range spans; at double speed it gets
// 16, whatever the span.
constexpr u32 kLinkLinesPerChip = 8;
constexpr u32 kDoubleSpeedLinkLines = 16;

// Sets count bits starting at bit first: Mask(2, 4) is 0x30 and Mask(5, 0) is 0x1F.
constexpr u32 Mask(u32 count, u32 first) { return ((1u << count) - 1u) << first; }

// Fills the six words of one shell descriptor starting at words; half 0 is the input side of the
// mixer and half 1 the output side.
constexpr void Shell(u32* words, u32 layout, u32 half, u32 firstColumn, u32 columns, u32 rows,
                     u32 firstRow) {
  words[SD_BUS_LAYOUT] = layout;
  words[SD_MIXER_HALF] = half;
  words[SD_FIRST_COLUMN] = firstColumn;
  words[SD_COLUMNS] = columns;
  words[SD_ROWS] = rows;
  words[SD_FIRST_ROW] = firstRow;
}

// Lines start at 4 times the first chip, or 2 times at double speed. A machine whose first chip is
// 2 therefore gets codes from 8 on, or from 4 on, and both shells and both code lists start there.
constexpr MACHINE_DESCRIPTOR Describe(u32 index, const MACHINE_ROW& m, bool doubleSpeed) {
  MACHINE_DESCRIPTOR d{};
  d[MD_INDEX] = index;
  d[MD_TYPE] = m.type;
  d[MD_KIND] = m.kind;
  const u32 lines = kTypeLines[m.type];
  const u32 lineBase = (doubleSpeed ? 2 : 4) * m.firstChip;
  Shell(&d[MD_INPUT_SHELL], m.inLayout, 0, lineBase, kLayoutBusses[m.inLayout],
        kShellChannels[m.inShell], m.firstInput);
  Shell(&d[MD_OUTPUT_SHELL], m.outLayout, 1, lineBase, kShellChannels[m.outShell],
        kLayoutBusses[m.outLayout], m.firstOutput);
  d[MD_INPUT_SHELL_TYPE] = m.inShell;
  d[MD_OUTPUT_SHELL_TYPE] = m.outShell;
  d[MD_INPUT_LINES] = lines;
  d[MD_OUTPUT_LINES] = lines;
  for (u32 c = 0; c < lines; ++c) {
    d[MD_INPUT_CODES + c] = lineBase + c;
    d[MD_OUTPUT_CODES + c] = lineBase + c;
  }
  d[MD_INPUT_BUS_MASK] = Mask(m.inputs, m.firstInput);
  // A cascade tail gets an empty input mute mask because its inputs are its head's; a machine with
  // shared outputs gets an empty output mute mask.
  d[MD_INPUT_MUTE_MASK] = m.kind == MACHINE_CASCADE_TAIL ? 0 : d[MD_INPUT_BUS_MASK];
  d[MD_OUTPUT_BUS_MASK] = Mask(m.outputs, m.firstOutput);
  d[MD_OUTPUT_MUTE_MASK] = m.sharedOutputs != 0 ? 0 : d[MD_OUTPUT_BUS_MASK];
  d[MD_UNIT_INPUT_COUNT] = m.inputs;
  d[MD_FIRST_UNIT_INPUT] = m.firstInput;
  d[MD_UNIT_OUTPUT_COUNT] = m.outputs;
  d[MD_FIRST_UNIT_OUTPUT] = m.firstOutput;
  // At normal speed, kCascade1's head and tail both have link chip 0 spanning 2 chips, so both get
  // 16 lines from code 16, and its third machine (chip 2, span 1) gets 8 lines from 32. At double
  // speed the first code is 16 plus 16 times the link chip, so kTwoStereo's second machine starts
  // at 48.
  d[MD_LINK_LINES] = doubleSpeed ? kDoubleSpeedLinkLines : kLinkLinesPerChip * m.linkChips;
  d[MD_FIRST_LINK_CODE] =
      CARD_FIRST_LINK_CODE + (doubleSpeed ? kDoubleSpeedLinkLines : kLinkLinesPerChip) * m.linkChip;
  d[MD_CHIP_COUNT] = m.chips;
  d[MD_FIRST_CHIP_POSITION] = m.firstChip;
  // Writes one (position / 2, position % 2) pair per chip: two chips from position 2 give (1, 0)
  // and (1, 1).
  for (u32 i = 0; i < m.chips; ++i) {
    d[MD_CHIPS + 2 * i] = (m.firstChip + i) / 2;
    d[MD_CHIPS + 2 * i + 1] = (m.firstChip + i) % 2;
  }
  // type must stay 0 to 3, both here and for kTypeLines.
  d[MD_FIRST_ALGORITHM] = kFirstAlgorithmOfType[m.type];
  return d;
}

// Numbers the machines 0 to N - 1 in row order, and that number becomes each descriptor's index
// word.
template <std::size_t N>
constexpr std::array<MACHINE_DESCRIPTOR, N> Machines(const MACHINE_ROW (&rows)[N],
                                                     bool doubleSpeed) {
  std::array<MACHINE_DESCRIPTOR, N> machines{};
  for (u32 i = 0; i < N; ++i) machines[i] = Describe(i, rows[i], doubleSpeed);
  return machines;
}

// Shorthands for the rows below.
constexpr u32 ST = PARTITION_TYPE_STEREO, FIVE = PARTITION_TYPE_FIVE_CHANNEL,
              FOUR = PARTITION_TYPE_FOUR_CHANNEL, EIGHT = PARTITION_TYPE_EIGHT_CHANNEL;
constexpr u32 IND = MACHINE_INDEPENDENT, HEAD = MACHINE_CASCADE_HEAD, TAIL = MACHINE_CASCADE_TAIL;

// type kind | in shell, layout, out shell, layout | inputs | outputs, shared | chips | link
// A cascade's tail listens to its head's unit inputs.
constexpr auto kFourStereo = Machines({{ST, IND, 0, 1, 1, 1, 2, 0, 2, 0, 0, 1, 0, 0, 1},
                                       {ST, IND, 0, 1, 1, 1, 2, 2, 2, 2, 0, 1, 1, 1, 1},
                                       {ST, IND, 0, 1, 1, 1, 2, 4, 2, 4, 0, 1, 2, 2, 1},
                                       {ST, IND, 0, 1, 1, 1, 2, 6, 2, 6, 0, 1, 3, 3, 1}}, false);
// The second machine takes unit inputs 5 and 6 (mask 0x60, so the group input mask is 0x7F). Both
// machines feed all eight outputs with shared set, so neither has an output mute mask.
constexpr auto kFiveAndTwo = Machines({{FIVE, IND, 2, 2, 3, 3, 5, 0, 8, 0, 1, 2, 0, 0, 2},
                                       {FIVE, IND, 0, 2, 3, 3, 2, 5, 8, 0, 1, 2, 2, 2, 2}}, false);
constexpr auto kTwoTwoFive = Machines({{FIVE, IND, 0, 2, 3, 3, 2, 0, 8, 0, 1, 2, 0, 0, 2},
                                       {FIVE, IND, 0, 2, 3, 3, 2, 2, 8, 0, 1, 2, 2, 2, 2}}, false);
constexpr auto kTwoFourFour = Machines({{FOUR, IND, 4, 4, 5, 5, 4, 0, 4, 0, 0, 2, 0, 0, 2},
                                        {FOUR, IND, 4, 4, 5, 5, 4, 4, 4, 4, 0, 2, 2, 2, 2}}, false);
constexpr auto kOneEight = Machines({{EIGHT, IND, 6, 6, 7, 6, 8, 0, 8, 0, 0, 4, 0, 0, 4}}, false);
// The head and tail both take inputs 0 and 1 and share link codes 16 to 31; the tail sits on chip
// 1 and feeds outputs 2 and 3.
constexpr auto kCascade1 = Machines({{ST, HEAD, 0, 1, 1, 1, 2, 0, 2, 0, 0, 1, 0, 0, 2},
                                     {ST, TAIL, 0, 1, 1, 1, 2, 0, 2, 2, 0, 1, 1, 0, 2},
                                     {ST, IND, 0, 1, 1, 1, 2, 4, 2, 4, 0, 1, 2, 2, 1},
                                     {ST, IND, 0, 1, 1, 1, 2, 6, 2, 6, 0, 1, 3, 3, 1}}, false);
// The second pair repeats this on inputs 4 and 5, with link codes 32 to 47.
constexpr auto kCascade2 = Machines({{ST, HEAD, 0, 1, 1, 1, 2, 0, 2, 0, 0, 1, 0, 0, 2},
                                     {ST, TAIL, 0, 1, 1, 1, 2, 0, 2, 2, 0, 1, 1, 0, 2},
                                     {ST, HEAD, 0, 1, 1, 1, 2, 4, 2, 4, 0, 1, 2, 2, 2},
                                     {ST, TAIL, 0, 1, 1, 1, 2, 4, 2, 6, 0, 1, 3, 2, 2}}, false);
// Both machines span four link chips from chip 0, so they share 32 link lines from code 16.
constexpr auto kFiveCascade = Machines({{FIVE, HEAD, 2, 2, 3, 3, 5, 0, 8, 0, 1, 2, 0, 0, 4},
                                        {FIVE, TAIL, 2, 2, 3, 3, 5, 0, 8, 0, 1, 2, 2, 0, 4}}, false);
constexpr auto kFourCascade = Machines({{FOUR, HEAD, 4, 4, 5, 5, 4, 0, 4, 0, 0, 2, 0, 0, 4},
                                        {FOUR, TAIL, 4, 4, 5, 5, 4, 0, 4, 4, 0, 2, 2, 0, 4}}, false);
// Shell type 8 with layout 0 gives a one-by-one input shell. Each machine takes one input, 0 to 3
// (group mask 0x0F), and is named Mono-In.
constexpr auto kFourMono = Machines({{ST, IND, 8, 0, 1, 1, 1, 0, 2, 0, 0, 1, 0, 0, 1},
                                     {ST, IND, 8, 0, 1, 1, 1, 1, 2, 2, 0, 1, 1, 1, 1},
                                     {ST, IND, 8, 0, 1, 1, 1, 2, 2, 4, 0, 1, 2, 2, 1},
                                     {ST, IND, 8, 0, 1, 1, 1, 3, 2, 6, 0, 1, 3, 3, 1}}, false);

// At double speed, chips 0 and 2 give line bases 0 and 4.
constexpr auto kTwoStereo = Machines({{ST, IND, 0, 1, 1, 1, 2, 0, 2, 0, 0, 2, 0, 0, 2},
                                      {ST, IND, 0, 1, 1, 1, 2, 2, 2, 2, 0, 2, 2, 2, 2}}, true);
// The machine spans four chips, but linkChips is not read at double speed, so it gets 16 link
// lines from 16.
constexpr auto kOneFive = Machines({{FIVE, IND, 2, 2, 3, 3, 5, 0, 8, 0, 0, 4, 0, 0, 4}}, true);
constexpr auto kOneTwoFive = Machines({{FIVE, IND, 0, 2, 3, 3, 2, 0, 8, 0, 0, 4, 0, 0, 4}}, true);
constexpr auto kOneFour = Machines({{FOUR, IND, 4, 4, 5, 5, 4, 0, 4, 0, 0, 4, 0, 0, 4}}, true);
constexpr auto kOneEightDouble =
    Machines({{EIGHT, IND, 6, 6, 7, 6, 8, 0, 8, 0, 0, 4, 0, 0, 4}}, true);
constexpr auto kCascadeDouble = Machines({{ST, HEAD, 0, 1, 1, 1, 2, 0, 2, 0, 0, 2, 0, 0, 4},
                                          {ST, TAIL, 0, 1, 1, 1, 2, 0, 2, 2, 0, 2, 2, 0, 4}}, true);
constexpr auto kTwoMono = Machines({{ST, IND, 8, 0, 1, 1, 1, 0, 2, 0, 0, 2, 0, 0, 2},
                                    {ST, IND, 8, 0, 1, 1, 1, 1, 2, 2, 0, 2, 2, 2, 2}}, true);

// ORs one word over all machines and keeps the low byte: kFourStereo's input masks 0x03, 0x0C,
// 0x30 and 0xC0 give 0xFF.
template <std::size_t N>
constexpr u8 OrOf(const std::array<MACHINE_DESCRIPTOR, N>& machines, u32 word) {
  u32 mask = 0;
  for (const MACHINE_DESCRIPTOR& machine : machines) mask |= machine[word];
  return static_cast<u8>(mask);
}

// Copies text into a field and keeps the field's last byte as the terminator.
template <std::size_t S>
constexpr void CopyText(char (&field)[S], const char* text) {
  // Leaves the bytes after the text untouched, so the terminator comes from the field being zeroed
  // first, as row{} in Group does.
  for (std::size_t i = 0; i + 1 < S && text[i] != '\0'; ++i) field[i] = text[i];
}

// Writes a machine's name into its field of the information block, say "Stereo 2-in/2-out,
// In 3-4" or "Cascade Tail 5-in/5-out": its kind, its input and output count and the unit
// inputs it takes (1-based); a cascade's tail takes its head's and leaves them out.
class cMachineName {
 public:
  constexpr explicit cMachineName(char* field) : mAt(field) {}
  // The out number is the machine's line count, not its unit output count. Independent machines of
  // types other than stereo get no prefix. kFourMono's third machine, for example, reads Mono-In,
  // 1-in/, its line count, -out, then In 3.
  constexpr void Write(const MACHINE_DESCRIPTOR& machine) {
    const u32 inputs = machine[MD_UNIT_INPUT_COUNT];
    if (machine[MD_KIND] == MACHINE_CASCADE_HEAD) {
      mAdd("Cascade Head ");
    } else if (machine[MD_KIND] == MACHINE_CASCADE_TAIL) {
      mAdd("Cascade Tail ");
    } else if (machine[MD_TYPE] == PARTITION_TYPE_STEREO) {
      mAdd(inputs == 1 ? "Mono-In " : "Stereo ");
    }
    mDigit(inputs);
    mAdd("-in/");
    mDigit(machine[MD_OUTPUT_LINES]);
    mAdd("-out");
    if (machine[MD_KIND] == MACHINE_CASCADE_TAIL) return;
    mAdd(", In ");
    mDigit(machine[MD_FIRST_UNIT_INPUT] + 1);
    // A one-input machine shows only its input, as In 3.
    if (inputs < 2) return;
    mAdd("-");
    mDigit(machine[MD_FIRST_UNIT_INPUT] + inputs);
  }

 private:
  // Writes no terminator; the zeroed bytes after the text end the name.
  constexpr void mAdd(const char* text) {
    while (*text != '\0') *mAt++ = *text++;
  }
  // Each number is one character, so values must stay 0 to 9.
  constexpr void mDigit(u32 value) { *mAt++ = static_cast<char>('0' + value); }

  // The next byte to write in the name field.
  char* mAt;
};

// row.machines points into the array passed in, so that array must outlive the row, as the
// namespace-scope constants here do.
template <std::size_t N>
constexpr PARTITION_GROUP_ROW Group(PARTITION_GROUP id, const char* name, const char* description,
                                    const std::array<MACHINE_DESCRIPTOR, N>& machines) {
  static_assert(N <= MAX_PARTITIONS_PER_UNIT);
  PARTITION_GROUP_ROW row{};
  row.id = id;
  row.machineCount = N;
  CopyText(row.name, name);
  CopyText(row.description, description);
  for (u32 i = 0; i < N; ++i)
    cMachineName(row.information + i * PARTITION_GROUP_MACHINE_NAME_SIZE).Write(machines[i]);
  row.machines = machines.data();
  row.firstMask = OrOf(machines, MD_INPUT_BUS_MASK);
  row.secondMask = OrOf(machines, MD_OUTPUT_BUS_MASK);
  return row;
}

// Ids are not in index order: the 8-in/8-out group has id 63 but sits at index 4, so look groups
// up with FindPartitionGroup rather than by index.
constexpr PARTITION_GROUP_ROW kNormalGroups[PARTITION_GROUPS_NORMAL] = {
    Group(0, "Four Stereo", "Four stereo machines with independent I/O.", kFourStereo),
    Group(1, "5-in/5-out and 2-in/5-out",
          "A 5-in/5-out and a 2-in/5-out machine with combined outputs and LtRt.", kFiveAndTwo),
    Group(2, "Two 2-in/5-out",
          "Two machines with combined outputs and LtRt. Both machines are 2-in/5-Out.",
          kTwoTwoFive),
    Group(3, "Two 4-in/4-out",
          "Two machines with independent I/O. Both machines are 4-in/4-Out.", kTwoFourFour),
    Group(63, "One 8-in/8-out", "Single machine 8-in/8-out.", kOneEight),
    Group(4, "Stereo Cascade 1",
          "Two stereo machines cascaded + two independent stereo machines. Cascade is similar "
          "to Vesk cascade.", kCascade1),
    Group(5, "Stereo Cascade 2",
          "Four stereo machines setup as two cascaded pairs. Cascades are similar to Vesk "
          "cascade.", kCascade2),
    Group(6, "5-in Cascade", "Two cascaded five channel machines with combined outputs and LtRt.",
          kFiveCascade),
    Group(7, "4-in Cascade", "Four Channel Cascade. Each machine has indpendent outputs.",
          kFourCascade),
    Group(8, "Four Mono-In",
          "Four Stereo Machines with mono inputs. Similar to the Vesk mono splits.", kFourMono),
};

// Every id here is 64 or more, the range IsDoubleSpeedGroup reports as double speed; id 127 sits
// at index 4.
constexpr PARTITION_GROUP_ROW kDoubleGroups[PARTITION_GROUPS_DOUBLE] = {
    Group(64, "Two Stereo", "Two stereo machines with independent I/O.", kTwoStereo),
    Group(65, "One 5-in/5-out", "Single machine 5-in/5-out with LtRt.", kOneFive),
    Group(66, "One 2-in/5-out", "Single machine 2-in/5-out with LtRt.", kOneTwoFive),
    Group(67, "One 4-in/4-out", "Single machine with 4-in/4-Out.", kOneFour),
    Group(127, "One 8-in/8-out", "Single machine 8-in/8-out.", kOneEightDouble),
    Group(68, "Stereo Cascade", "Stereo cascade. Cascade is similar to Vesk cascade.",
          kCascadeDouble),
    Group(72, "Two Mono-In", "Two Stereo Machines with mono in. Similar to the Vesk mono split.",
          kTwoMono),
};

}  // namespace

// An index past the speed's table gives null, which is what ends the scan in FindPartitionGroup.
const PARTITION_GROUP_ROW* GetPartitionGroupRow(bool doubleSpeed, u32 index) {
  if (doubleSpeed) return index < PARTITION_GROUPS_DOUBLE ? &kDoubleGroups[index] : nullptr;
  return index < PARTITION_GROUPS_NORMAL ? &kNormalGroups[index] : nullptr;
}

// Scans only the chosen speed's table, in index order, so an id from the other table gives null.
const PARTITION_GROUP_ROW* FindPartitionGroup(PARTITION_GROUP id, bool doubleSpeed) {
  const PARTITION_GROUP_ROW* row = nullptr;
  for (u32 i = 0; (row = GetPartitionGroupRow(doubleSpeed, i)) != nullptr; ++i)
    if (row->id == id) return row;
  return nullptr;
}
