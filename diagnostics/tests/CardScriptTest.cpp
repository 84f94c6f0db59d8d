// Scripts of the card tests, as a technician runs them: every test passes on healthy cards,
// and a planted fault is named in the final report by the test meant to catch it.
#include "diagnostics/tests/CardFixture.h"
#include "platform/fennapi/FennFirmwareFiles.h"

using ::testing::HasSubstr;

namespace {

// Each '#' stands for the card index, which RunScript fills in. UP leaves each group table before
// the next one is entered.
constexpr const char* kAllCardTests =
    "REVERBCARDTESTS\n"
    "DPRAMTEST # 0\nZ80BOOTTEST # 1\nZ80DPRAMTEST # 0\nZ80WAITTEST # 1 1\n56KTOZ80CMDTEST # 0\n"
    "Z80TO56KCMDTEST # 1\nDORAZADOVWCSTEST # 0 1\nZ80SRAMTEST # 1\nCMIXHOSTPORTTEST # 2\nCMIXDSPRAMTEST # 1\n"
    "CMIXPINGPONGRAMTEST # 0\nDORAZADOVADFTEST # 3\nSERIALAUDIOTEST #\nDORAZADOVDRAMTEST # 1 1\nUP\n"
    "IOTOOLS\nIOCLOCKBDTEST #\nIOAINBDTEST #\nIOAOUTBDTEST #\nIOAESBDTEST #\nUP\n";

class CardScripts : public CardFixture {
 protected:
  CardScripts() { EXPECT_TRUE(WriteFennDramTestProgram("D:")); }
  std::string RunScript(u32 cardIndex) {
    std::string script = kAllCardTests;
    // The search restarts from the beginning each time, since each replaced '#' is gone. char('0'
    // + cardIndex) gives the right digit only for indexes 0–9.
    for (std::size_t at = script.find('#'); at != std::string::npos; at = script.find('#')) {
      script[at] = char('0' + cardIndex);
    }
    // The file written under F is the one the SCRIPT line names as F:\Orvex\Diags\cards.txt.
    WriteFile("F/Orvex/Diags/cards.txt", script);
    return Run("SCRIPT F:\\Orvex\\Diags\\cards.txt");
  }
};

TEST_F(CardScripts, EveryCardTestPassesOnHealthyCards) {
  OpenCard();
  // Cards 0 and 2 run the same script, each with its own digit filled in.
  for (u32 cardIndex : {0u, 2u}) {
    SCOPED_TRACE(cardIndex);
    const std::string text = RunScript(cardIndex);
    EXPECT_THAT(text, HasSubstr("\r\nFinal report:\r\nAll tests passed.\r\n"));
  }
}

struct PlantedFault {
  const char* name;   // names the case
  const char* fault;
  const char* test;
  bool alone;  // no other test reaches the faulty part
};

// The DPRAM is tested from both sides; every chip access needs the chip bus.
const PlantedFault kPlantedFaults[] = {
    {"StuckDpram", "stuck dpram:0:0:0x40 0x01 0", "DpramTest", false},
    {"HungChipBus", "hang chipbus 0 1", "Z80WaitTest", false},
    {"StuckCMixMemory", "stuck cmixmem:0:1:0x40 0x000800 1", "CMixDspRamTest", true},
    {"StuckAdfChip", "stuck chip:0:3:0x08 0x02 0", "DorazadovAdfTest", true},
    {"ZeroSerialLink", "link 0:5:0 zero", "SerialAudioTest", true},
    {"StuckDram", "stuck dram:0:3:0x20 0x000100 0", "DorazadovDramTest", true},
    {"StuckBackplane", "stuck backplane:0x401 0x10 1", "IOAInBdTest", true},
};

// gtest prints each parameter as its fault string.
void PrintTo(const PlantedFault& row, std::ostream* out) { *out << row.fault; }

class PlantedFaults : public CardScripts, public ::testing::WithParamInterface<PlantedFault> {};

TEST_P(PlantedFaults, FaultIsNamedByItsTest) {
  const PlantedFault& row = GetParam();
  OpenCard();
  ASSERT_TRUE(api->Describe(row.fault));
  const std::string text = RunScript(0);
  const std::size_t report = text.find("\r\nFinal report:\r\n");
  ASSERT_NE(report, std::string::npos);
  const std::string failures = text.substr(report);
  EXPECT_THAT(failures, HasSubstr(std::string("*** Failure in test ") + row.test + "\r\n"));
  if (row.alone) {
    // When no other test reaches the faulty part, the first and last "*** Failure" in the report
    // are the same entry.
    EXPECT_EQ(failures.find("*** Failure"), failures.rfind("*** Failure")) << failures;
  }
}

INSTANTIATE_TEST_SUITE_P(CardScripts, PlantedFaults, ::testing::ValuesIn(kPlantedFaults),
                         [](const ::testing::TestParamInfo<PlantedFault>& info) {
                           // Each case is named by the row's name field, which holds only letters.
                           return std::string(info.param.name);
                         });

}  // namespace
