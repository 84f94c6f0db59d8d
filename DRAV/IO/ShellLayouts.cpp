/*
 * Builds the constant tables behind the two shell lookups: each shell type's parameter table, made
 * of rows from small constexpr builders, and the bus layouts. Every parameter table holds three
 * rows per channel slot, gain then X then Y, and each row's element index names the channel it
 * drives. The four-channel tables put a stub triple in the third slot, where the five-channel
 * tables have the centre channel, so their surround rows sit at the same positions. The lookups
 * only bounds-check the number and return the row at that index.
 */
#include "DRAV/IO/ShellLayouts.h"

#include "DRAV/IO/cShellGainParameter.h"
#include "DRAV/IO/cShellPanXParameter.h"
#include "DRAV/IO/cShellPanYParameter.h"
#include "DRAV/Parameter/cStub.h"

namespace {

// A gain row runs 0 to 50 and starts at 50; pan rows run 0 to 100, X from left to right and Y from
// rear (0) to front (100).
constexpr s16 kGainMax = 50;
constexpr s16 kPanMax = 100;
constexpr s16 kFront = 100;
constexpr s16 kRear = 0;

// The row's element index is the channel the parameter drives.
constexpr PARAMETER_INIT_STRUCT Gain(const char* name, u32 channel) {
  // Zero-initialised, so minimum, flags and unset name bytes stay 0; up to 8 name characters go
  // into both names.
  PARAMETER_INIT_STRUCT row{};
  for (u32 i = 0; i < 8 && name[i] != '\0'; ++i) row.shortName[i] = row.longName[i] = name[i];
  row.maximum = kGainMax;
  row.defaultValue = kGainMax;
  row.masterIndex = PARAMETER_NO_MASTER;
  row.factory = CreateShellGainParameter;
  row.elementIndex = channel;
  return row;
}

constexpr PARAMETER_INIT_STRUCT PanX(const char* name, u32 channel, s16 position) {
  // Built on a gain row, so names, channel and master index carry over; only range, default and
  // factory change.
  PARAMETER_INIT_STRUCT row = Gain(name, channel);
  row.maximum = kPanMax;
  row.defaultValue = position;
  row.factory = CreateShellPanXParameter;
  return row;
}

constexpr PARAMETER_INIT_STRUCT PanY(const char* name, u32 channel, s16 position) {
  PARAMETER_INIT_STRUCT row = PanX(name, channel, position);
  row.factory = CreateShellPanYParameter;
  return row;
}

// A Y position that cannot move: the channel stays on the front buses.
constexpr PARAMETER_INIT_STRUCT FixedY(const char* name, u32 channel) {
  // Minimum and maximum are both 100, so front is the only value.
  PARAMETER_INIT_STRUCT row = PanY(name, channel, kFront);
  row.minimum = kPanMax;
  return row;
}

// Every field but flags and factory stays zero; it fills a slot no channel uses.
constexpr PARAMETER_INIT_STRUCT Stub() {
  PARAMETER_INIT_STRUCT row{};
  row.flags = PARAMETER_FLAG_PLACEHOLDER;
  row.factory = CreateStub;
  return row;
}

#define STUB_TRIPLE Stub(), Stub(), Stub()

const PARAMETER_INIT_STRUCT kStereoIn[] = {
    Gain("L In", 0), PanX("LeftX", 0, 0), FixedY("LeftY", 0),
    Gain("R In", 1), PanX("RightX", 1, 100), FixedY("RightY", 1)};

const PARAMETER_INIT_STRUCT kFiveIn[] = {
    Gain("L In", 0),   PanX("LeftX", 0, 0),   PanY("LeftY", 0, kFront),
    Gain("R In", 1),   PanX("RightX", 1, 100), PanY("RightY", 1, kFront),
    Gain("C In", 2),   PanX("CtrX", 2, 50),   PanY("CtrY", 2, kFront),
    Gain("L S In", 3), PanX("LS X", 3, 0),    PanY("LS Y", 3, kRear),
    Gain("R S In", 4), PanX("RS X", 4, 100),  PanY("RS Y", 4, kRear)};

const PARAMETER_INIT_STRUCT kFourIn[] = {
    Gain("L In", 0),   PanX("LeftX", 0, 0),   PanY("LeftY", 0, kFront),
    Gain("R In", 1),   PanX("RightX", 1, 100), PanY("RightY", 1, kFront),
    STUB_TRIPLE,
    Gain("L S In", 2), PanX("LS X", 2, 0),    PanY("LS Y", 2, kRear),
    Gain("R S In", 3), PanX("RS X", 3, 100),  PanY("RS Y", 3, kRear)};

const PARAMETER_INIT_STRUCT kEightIn[] = {
    Gain("In 1", 0), PanX("1X", 0, 0),   PanY("1Y", 0, kFront),
    Gain("In 2", 1), PanX("2X", 1, 25),  PanY("2Y", 1, kFront),
    Gain("In 3", 2), PanX("3X", 2, 50),  PanY("3Y", 2, kFront),
    Gain("In 4", 3), PanX("4X", 3, 75),  PanY("4Y", 3, kFront),
    Gain("In 5", 4), PanX("5X", 4, 100), PanY("5Y", 4, kFront),
    Gain("In 6", 5), PanX("6X", 5, 0),   PanY("6Y", 5, kRear),
    Gain("In 7", 6), PanX("7X", 6, 50),  PanY("7Y", 6, kRear),
    Gain("In 8", 7), PanX("8X", 7, 100), PanY("8Y", 7, kRear)};

// One channel: its gain, a stub where the X row would be, a fixed Y, then a stub triple, six rows
// in all.
const PARAMETER_INIT_STRUCT kMonoIn[] = {Gain("L In", 0), Stub(), FixedY("LeftY", 0), STUB_TRIPLE};

const PARAMETER_INIT_STRUCT kStereoOut[] = {
    Gain("L Out", 0), PanX("LeftX", 0, 0), FixedY("LeftY", 0),
    Gain("R Out", 1), PanX("RightX", 1, 100), FixedY("RightY", 1)};

const PARAMETER_INIT_STRUCT kFiveOut[] = {
    Gain("L Out", 0),   PanX("LeftX", 0, 0),   PanY("LeftY", 0, kFront),
    Gain("R Out", 1),   PanX("RightX", 1, 100), PanY("RightY", 1, kFront),
    Gain("C Out", 2),   PanX("CtrX", 2, 50),   PanY("CtrY", 2, kFront),
    Gain("L S Out", 3), PanX("LS X", 3, 0),    PanY("LS Y", 3, kRear),
    Gain("R S Out", 4), PanX("RS X", 4, 100),  PanY("RS Y", 4, kRear)};

const PARAMETER_INIT_STRUCT kFourOut[] = {
    Gain("L Out", 0),   PanX("LeftX", 0, 0),   PanY("LeftY", 0, kFront),
    Gain("R Out", 1),   PanX("RightX", 1, 100), PanY("RightY", 1, kFront),
    STUB_TRIPLE,
    Gain("L S Out", 2), PanX("LS X", 2, 0),    PanY("LS Y", 2, kRear),
    Gain("R S Out", 3), PanX("RS X", 3, 100),  PanY("RS Y", 3, kRear)};

const PARAMETER_INIT_STRUCT kEightOut[] = {
    Gain("Out 1", 0), PanX("1X", 0, 0),   PanY("1Y", 0, kFront),
    Gain("Out 2", 1), PanX("2X", 1, 25),  PanY("2Y", 1, kFront),
    Gain("Out 3", 2), PanX("3X", 2, 50),  PanY("3Y", 2, kFront),
    Gain("Out 4", 3), PanX("4X", 3, 75),  PanY("4Y", 3, kFront),
    Gain("Out 5", 4), PanX("5X", 4, 100), PanY("5Y", 4, kFront),
    Gain("Out 6", 5), PanX("6X", 5, 0),   PanY("6Y", 5, kRear),
    Gain("Out 7", 6), PanX("7X", 6, 50),  PanY("7Y", 6, kRear),
    Gain("Out 8", 7), PanX("8X", 7, 100), PanY("8Y", 7, kRear)};

#undef STUB_TRIPLE

// Counts an array's rows at compile time, so each parameterCount matches its table, e.g. 15 for
// kFourIn.
template <u32 N>
constexpr u32 Rows(const PARAMETER_INIT_STRUCT (&)[N]) {
  return N;
}

// Each row: type, input flag, channel count, row count, table. The type equals the row's index;
// even numbers are inputs, with the mono input at 8.
const SHELL_TYPE_ROW kTypes[SHELL_TYPES] = {
    {0, 1, 2, Rows(kStereoIn), kStereoIn},   {1, 0, 2, Rows(kStereoOut), kStereoOut},
    {2, 1, 5, Rows(kFiveIn), kFiveIn},       {3, 0, 5, Rows(kFiveOut), kFiveOut},
    {4, 1, 4, Rows(kFourIn), kFourIn},       {5, 0, 4, Rows(kFourOut), kFourOut},
    {6, 1, 8, Rows(kEightIn), kEightIn},     {7, 0, 8, Rows(kEightOut), kEightOut},
    {8, 1, 1, Rows(kMonoIn), kMonoIn}};

// Each layout: bus count, front and rear counts, front and rear bus lists, an Lt/Rt flag and its
// two buses; unlisted entries are zero. Layout 3 has 8 buses, fronts 0, 2, 1, rears 3 and 4, and
// Lt/Rt on 6 and 7; layouts 4 and 5 are identical.
const SHELL_BUS_LAYOUT kLayouts[SHELL_BUS_LAYOUTS] = {
    {1, 1, 0, {0}, {}, 0, 0, 0},
    {2, 2, 0, {0, 1}, {}, 0, 0, 0},
    {5, 3, 2, {0, 2, 1}, {3, 4}, 0, 0, 0},
    {8, 3, 2, {0, 2, 1}, {3, 4}, 1, 6, 7},
    {4, 2, 2, {0, 1}, {2, 3}, 0, 0, 0},
    {4, 2, 2, {0, 1}, {2, 3}, 0, 0, 0},
    {8, 5, 3, {0, 1, 2, 3, 4}, {5, 6, 7}, 0, 0, 0}};

}  // namespace

// The number is the array index; 7 or more gives null.
const SHELL_BUS_LAYOUT* FindShellBusLayout(u32 layout) {
  return layout < SHELL_BUS_LAYOUTS ? &kLayouts[layout] : nullptr;
}

const SHELL_TYPE_ROW* FindShellType(u32 type) {
  return type < SHELL_TYPES ? &kTypes[type] : nullptr;
}
