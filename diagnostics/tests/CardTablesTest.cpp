// REVERBCARDTESTS and REVERBCARDTOOLS hold every row in order, with its usage, minimum
// argument count, help page and (for the tests) the failure id a pass on a closed card leaves.
#include "diagnostics/tests/CardFixture.h"

namespace {

// One expected row of a table. keyword, usage and help are compared with the command's Keyword,
// Usage and HelpPath. minimum is compared with Count(), and the failure test passes that many
// arguments. failureId is read only for kTests rows.
struct TableRow {
  const char* keyword;
  const char* usage;
  s32 minimum;
  const char* help;
  u32 failureId;  // 0: none
};

// Order matters: ExpectRows compares by position, so a row moved here or in the tests table fails.
// The failure test also runs these rows in this order, each with minimum zero arguments.
const TableRow kTests[] = {
    {"DPRAMTEST", "DpramTest CardId Z80Id [NumRepeats]", 2, "ReverbCard\\DpramTest.htm", 7},
    {"Z80BOOTTEST", "Z80BootTest CardId Z80Id [NumRepeats]", 2, "ReverbCard\\Z80BootTest.htm", 16},
    {"Z80DPRAMTEST", "Z80DpramTest CardId Z80Id", 2, "ReverbCard\\Z80DpramTest.htm", 17},
    {"Z80WAITTEST", "Z80WaitTest CardId Z80Id DorazadovID [NumRepeats]", 3, "ReverbCard\\Z80WaitTest.htm", 20},
    {"56KTOZ80CMDTEST", "56kToZ80CmdTest CardId Z80Id [NumRepeats]", 2, "ReverbCard\\56kToZ80CmdTest.htm", 6},
    {"Z80TO56KCMDTEST", "Z80To56kCmdTest CardId Z80Id [NumRepeats]", 2, "ReverbCard\\Z80To56kCmdTest.htm", 19},
    {"DORAZADOVWCSTEST", "DorazadovWCSTest CardId Z80Id DorazadovId [NumRepeats]", 3,
     "ReverbCard\\DorazadovWCSTest.htm", 11},
    {"Z80SRAMTEST", "Z80SramTest CardID Z80ID", 2, "ReverbCard\\Z80SramTest.htm", 18},
    {"CMIXHOSTPORTTEST", "CMixHostPortTest CardId CMixId [NumRepeats]", 2, "ReverbCard\\CMixHostPortTest.htm", 14},
    {"CMIXDSPRAMTEST", "CMixDspRamTest CardId CMixId [NumRepeats]", 2, "ReverbCard\\CMixDspRamTest.htm", 13},
    {"CMIXPINGPONGRAMTEST", "CMixPingPongRamTest CardId CMixId [NumRepeats]", 2,
     "ReverbCard\\CMixPingPongRamTest.htm", 15},
    {"DORAZADOVADFTEST", "DorazadovAdfTest", 2, "ReverbCard\\DorazadovAdfTest.htm", 8},
    {"SERIALAUDIOTEST", "SerialAudioTest CardID", 1, "ReverbCard\\SerialAudioTest.htm", 12},
    {"DORAZADOVDRAMTEST", "DorazadovDramTest CardID Z80ID DorazadovID", 3, "ReverbCard\\DorazadovDramTest.htm", 9},
};

// Every failureId here is 0; only kTests rows are run on a closed card.
const TableRow kTools[] = {
    {"PEEKZ80", "PEEKZ80 Card Z80Index Bank [0xAddress 0xCount]", 3, "ReverbCard\\PeekZ80.htm", 0},
    {"POKEZ80", "PokeZ80 Card Z80Index Bank 0xAddress 0xData", 5, "ReverbCard\\PokeZ80.htm", 0},
    {"PEEK56K", "Peek56k CardID MemSpace 0xAddress Count", 3, "ReverbCard\\Peek56k.htm", 0},
    {"POKE56K", "Poke56k CardID MemSpace Address Data", 4, "ReverbCard\\Poke56k.htm", 0},
    {"RESETZ80", "ResetZ80 CardId Z80Id", 2, "ReverbCard\\ResetZ80.htm", 0},
    {"UNRESETZ80", "UnResetZ80 CardID Z80Id", 2, "ReverbCard\\UnResetZ80.htm", 0},
    {"RESETDORAZADOV", "ResetDorazadov CardId Z80Id", 2, "ReverbCard\\ResetDorazadov.htm", 0},
    {"UNRESETDORAZADOV", "UnResetDorazadov CardId Z80Id", 2, "ReverbCard\\UnResetDorazadov.htm", 0},
    {"SERIALAUDIOTOOL", "SerialAudioTool CardId DeviceID PortID ChanID Data", 7, "ReverbCard\\SerialAudioTool.htm", 0},
    {"DORAZADOVADFTOOL", "DorazadovAdfTool", 4, "ReverbCard\\DorazadovAdfTool.htm", 0},
};

// Adds nothing to CardFixture; OpenCard, engine, commands, console and card all come from it.
class CardTables : public CardFixture {};

// Checks the children of table from index first onwards against rows. The size is asserted first,
// so children[first + i] stays in range. For the tests table, first is 1 and count is 14, so there
// must be exactly 15 children.
void ExpectRows(cCommandTable& table, const TableRow* rows, size_t count, size_t first) {
  const auto& children = table.Children();
  ASSERT_EQ(children.size(), first + count);
  for (size_t i = 0; i < count; ++i) {
    const cDiagCommand& row = *children[first + i];
    // Puts the keyword on each failure message, so a mismatch in any field names its row.
    SCOPED_TRACE(rows[i].keyword);
    EXPECT_EQ(row.Keyword(), rows[i].keyword);
    EXPECT_EQ(row.Usage(), rows[i].usage);
    EXPECT_EQ(row.Count(), rows[i].minimum);
    EXPECT_EQ(row.HelpPath(), rows[i].help);
  }
}

TEST_F(CardTables, BothTablesHoldEveryRowInOrder) {
  OpenCard();
  // The fixture's own test row comes first in the tests table.
  ExpectRows(engine->Root().ReverbCardTestsTable(), kTests, std::size(kTests), 1);
  ExpectRows(engine->Root().ReverbCardToolsTable(), kTools, std::size(kTools), 0);
  // Each keyword must be found through commands->Find and must give a non-empty short help.
  for (const TableRow& row : kTests) EXPECT_FALSE(commands->Find(row.keyword)->m_GetShortHelp().empty()) << row.keyword;
  for (const TableRow& row : kTools) EXPECT_FALSE(commands->Find(row.keyword)->m_GetShortHelp().empty()) << row.keyword;
}

TEST_F(CardTables, EveryTestLeavesItsOwnFailureIdOnAClosedCard) {
  // The card is made but never opened, so each test meets a closed card.
  card = std::make_unique<cReverbCard>(&RecordCardPrint, 3);
  commands = std::make_unique<cReverbCardCommands>(*console, engine->Root(), card.get());
  for (const TableRow& row : kTests) {
    SCOPED_TRACE(row.keyword);
    std::string line = row.keyword;
    // Builds the line from the keyword, minimum zeros and a repeat count of 1. For example,
    // DPRAMTEST with minimum 2 becomes "DPRAMTEST 0 0 1".
    for (s32 i = 0; i < row.minimum; ++i) line += " 0";
    RunIn("REVERBCARDTESTS", line + " 1");  // one pass
    // PopFailure gives the newest id first. The row's id must come first, and then 0, which marks
    // an empty stack. So each test leaves exactly one id, and the stack is empty again before the
    // next row.
    EXPECT_EQ(console->Failures().PopFailure(), row.failureId);
    EXPECT_EQ(console->Failures().PopFailure(), 0u);
  }
}

}  // namespace
