// Scripts of the card tests, as a technician runs them: every test passes on healthy cards,
// and a planted fault is named in the final report by the test meant to catch it.
#include "diagnostics/tests/CardFixture.h"
#include "platform/fennapi/FennFirmwareFiles.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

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
    for (std::size_t at = script.find('#'); at != std::string::npos; at = script.find('#')) {
      script[at] = char('0' + cardIndex);
    }
    WriteFile("F/Orvex/Diags/cards.txt", script);
    return Run("SCRIPT F:\\Orvex\\Diags\\cards.txt");
  }
};

TEST_F(CardScripts, EveryCardTestPassesOnHealthyCards) {
  OpenCard();
  for (u32 cardIndex : {0u, 2u}) {
    SCOPED_TRACE(cardIndex);
    const std::string text = RunScript(cardIndex);
    EXPECT_THAT(text, HasSubstr("\r\nFinal report:\r\nAll tests passed.\r\n"));
  }
}

TEST_F(CardScripts, EachPlantedFaultIsNamedByItsTest) {
  struct Row {
    const char* fault;
    const char* test;
    bool alone;  // no other test reaches the faulty part
  };
  const Row rows[] = {
      // The DPRAM is tested from both sides; every chip access needs the chip bus.
      {"stuck dpram:0:0:0x40 0x01 0", "DpramTest", false},
      {"hang chipbus 0 1", "Z80WaitTest", false},
      {"stuck cmixmem:0:1:0x40 0x000800 1", "CMixDspRamTest", true},
      {"stuck chip:0:3:0x08 0x02 0", "DorazadovAdfTest", true},
      {"link 0:5:0 zero", "SerialAudioTest", true},
      {"stuck dram:0:3:0x20 0x000100 0", "DorazadovDramTest", true},
      {"stuck backplane:0x401 0x10 1", "IOAInBdTest", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    OpenCard();
    ASSERT_TRUE(api->Describe(row.fault));
    const std::string text = RunScript(0);
    const std::size_t report = text.find("\r\nFinal report:\r\n");
    ASSERT_NE(report, std::string::npos);
    const std::string failures = text.substr(report);
    EXPECT_THAT(failures, HasSubstr(std::string("*** Failure in test ") + row.test + "\r\n"));
    if (row.alone) {
      EXPECT_EQ(failures.find("*** Failure"), failures.rfind("*** Failure")) << failures;
    }
  }
}

}  // namespace
