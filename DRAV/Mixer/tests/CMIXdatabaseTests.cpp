/*
 * Tests cCMIXdatabase against a cFennAPI instance that logs its calls. Each test runs a CMIX
 * program and either compares a short trace of the register writes, memory clears and map sends
 * with the expected sequence, or reads back the register and map values the instance holds. A
 * fault injection checks that a failing call ends the program.
 */
#include "DRAV/Mixer/cCMIXdatabase.h"
#include "DRAV/Mixer/cCMIXmaps.h"
#include "platform/enums/Errval.h"
#include "platform/fennapi/cFennAPI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The CMIX calls of the call log, one short text each: "R<block>:<reg>=<value>/<time-out>",
// "D<block>:<first>-<last>/<time-out>" for a run of dual-port clears, "M<block>" a map.
std::vector<std::string> CmixTrace(const cFennAPI& fennoc) {
  std::vector<std::string> trace;
  for (const FennCall& call : fennoc.Calls()) {
    const auto& a = call.args;
    if (call.op == FennOp::WriteCMIXRegister) {
      trace.push_back("R" + std::to_string(a[0]) + ":" + std::to_string(a[1]) + "=" + std::to_string(a[2]) + "/" +
                      std::to_string(a[3]));
    } else if (call.op == FennOp::WriteCMIXMemory) {
      const std::string head = "D" + std::to_string(a[0]) + ":";
      const std::string tail = "/" + std::to_string(a[3]);
      // Memory writes are expected to be clears only; a nonzero value adds a "bad value" entry,
      // which makes the comparison fail.
      if (a[2] != 0) trace.push_back("bad value");
      // A clear of the same block as the previous entry extends that run: "D0:768-768" followed by
      // address 769 becomes "D0:768-769". The end is simply the latest address, and whether
      // addresses are consecutive is not checked.
      if (!trace.empty() && trace.back().rfind(head, 0) == 0) {
        const std::string first = trace.back().substr(head.size(), trace.back().find('-') - head.size());
        trace.back() = head + first + "-" + std::to_string(a[1]) + tail;
      } else {
        trace.push_back(head + std::to_string(a[1]) + "-" + std::to_string(a[1]) + tail);
      }
    } else if (call.op == FennOp::SendCMIXMap) {
      trace.push_back("M" + std::to_string(a[0]));
    }
  }
  return trace;
}

std::string Reg(u32 block, u32 reg, u32 value, s32 timeout) {
  return "R" + std::to_string(block) + ":" + std::to_string(reg) + "=" + std::to_string(value) + "/" +
         std::to_string(timeout);
}

class CMIXdatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    fennoc = std::make_unique<cFennAPI>(nullptr, 3u);
    ASSERT_EQ(fennoc->Init(), 0);
    cmix.Initialise(fennoc.get(), nullptr);
    // Calls are kept only from here on, so the traces start after the fixture's own setup.
    fennoc->KeepCalls();
  }
  std::unique_ptr<cFennAPI> fennoc;
  cCMIXdatabase cmix;
};

TEST_F(CMIXdatabaseTest, RegisterProgramsOfTheThreeBlocks) {
  const CMIX_MAP block0 = cCMIXmaps::DefaultBlock0Map(1);
  ASSERT_EQ(cmix.InitCMIX_0(1, block0), 0);
  std::vector<std::string> expected = {Reg(0, 123, 28, 200), Reg(0, 126, 192, 200), Reg(0, 127, 0, 200),
                                       Reg(0, 102, 4, 200),  Reg(0, 99, 4, 200),    Reg(0, 124, 251, 200), "M0"};
  // After the block-0 map is sent, registers 72 to 95 are each written 0 before the two writes of
  // 128 and the clear run.
  for (u32 reg = 72; reg <= 95; ++reg) expected.push_back(Reg(0, reg, 0, 200));
  expected.insert(expected.end(), {Reg(0, 78, 128, 200), Reg(0, 79, 128, 200), "D0:768-1023/-1",
                                   Reg(0, 123, 0, 200), Reg(0, 125, 205, 200)});
  EXPECT_EQ(CmixTrace(*fennoc), expected);
  EXPECT_EQ(fennoc->CmixMap(1, 0), block0);

  fennoc->ClearCalls();
  ASSERT_EQ(cmix.InitCMIX_1(0, cCMIXmaps::DefaultBlock1Map(0)), 0);
  expected = {Reg(1, 123, 28, 200), Reg(1, 126, 192, 200), Reg(1, 127, 9, 200), Reg(1, 124, 251, 200), "M1",
              "D1:768-1023/-1"};
  // Card 0's block 1 gets eight registers written 128 after its clear run, each with time-out -1.
  for (u32 reg : {72, 73, 74, 75, 80, 81, 82, 83}) expected.push_back(Reg(1, reg, 128, -1));
  expected.insert(expected.end(), {Reg(1, 123, 0, 200), Reg(1, 125, 205, 200)});
  EXPECT_EQ(CmixTrace(*fennoc), expected);

  fennoc->ClearCalls();
  ASSERT_EQ(cmix.InitCMIX_1(2, cCMIXmaps::DefaultBlock1Map(2)), 0);
  // Entry 6 is the first register write after card 2's clear run, and entry 8 already ends the
  // program, so card 2 writes two registers where card 0 writes eight.
  EXPECT_EQ(CmixTrace(*fennoc)[6], Reg(1, 78, 128, -1));  // card 2 drives link 3 only
  EXPECT_EQ(CmixTrace(*fennoc)[8], Reg(1, 123, 0, 200));

  fennoc->ClearCalls();
  ASSERT_EQ(cmix.InitDaughtercardCMIX(2, cCMIXmaps::DefaultBlock2Map()), 0);
  expected = {Reg(2, 123, 28, 200),  Reg(2, 126, 0, 200), Reg(2, 127, 0, 200),  Reg(2, 124, 251, 200),
              Reg(2, 117, 255, 200), Reg(2, 116, 0, 200), Reg(2, 119, 255, 200), Reg(2, 118, 0, 200),
              "M2",                  Reg(2, 72, 128, 200), Reg(2, 73, 128, 200), Reg(2, 74, 128, 200),
              Reg(2, 75, 128, 200),  "D2:768-1023/-1",     Reg(2, 123, 0, 200),  Reg(2, 125, 205, 200)};
  EXPECT_EQ(CmixTrace(*fennoc), expected);
}

TEST_F(CMIXdatabaseTest, SetLEDLightsEachBit) {
  for (u8 value = 0; value < 8; ++value) {
    ASSERT_EQ(cmix.SetLED(2, value), 0);
    for (u32 bit = 0; bit < 3; ++bit)
      EXPECT_EQ(fennoc->CmixRegister(2, 1, 99 + bit), (value >> bit & 1) ? 4 : 6) << int(value) << "/" << bit;
  }
  const std::vector<std::string> trace = CmixTrace(*fennoc);
  const std::vector<std::string> last(trace.end() - 3, trace.end());
  // The last value, 7, writes all three registers in order, each with time-out -1.
  EXPECT_EQ(last, (std::vector<std::string>{Reg(1, 99, 4, -1), Reg(1, 100, 4, -1), Reg(1, 101, 4, -1)}));
}

TEST_F(CMIXdatabaseTest, AFailingCallEndsTheProgramWithItsError) {
  fennoc->InjectFault({FennOp::WriteCMIXMemory, 0, FennFaultMode::OnNthCall, 10, ERRVAL_FENNOC_COMMAND_TIMEOUT});
  EXPECT_EQ(cmix.InitCMIX_1(0, cCMIXmaps::DefaultBlock1Map(0)), ERRVAL_FENNOC_COMMAND_TIMEOUT);
  const std::vector<std::string> trace = CmixTrace(*fennoc);
  // The run ends at the tenth clear, 768 to 777, so the failing call still appears in the log and
  // nothing after it is issued.
  EXPECT_EQ(trace.back(), "D1:768-777/-1");  // no wet outputs, no run registers

  fennoc->ClearFaults();
  fennoc->InjectFault({FennOp::WriteCMIXRegister, 1, FennFaultMode::OnNthCall, 2, ERRVAL_FENNOC_REGISTER});
  EXPECT_EQ(cmix.SetLED(1, 7), ERRVAL_FENNOC_REGISTER);
  // The fault stops SetLED at its second register, so register 101 never gets the 4 that value 7
  // would give.
  EXPECT_NE(fennoc->CmixRegister(1, 1, 101), 4);
}

TEST_F(CMIXdatabaseTest, SpeedChangeReprogramsTheDaughtercardAndResetsTheCardsOwnLinks) {
  CMIX_MAP block1 = cCMIXmaps::DefaultBlock1Map(0);
  block1[32] = 144;  // a link slot on card 0's own link 0
  block1[64] = 128;  // a chained output into card 1's link: kept
  ASSERT_EQ(cmix.SetHighSampleRate(0, &block1, true), 0);
  EXPECT_TRUE(cmix.GetHighSampleRate());
  // The slot on card 0's own link is reset to 254; the sent block-1 map equals this updated local
  // copy.
  EXPECT_EQ(block1[32], 254);
  EXPECT_EQ(block1[64], 128);
  EXPECT_EQ(fennoc->CmixMap(0, 1), block1);
  const u32 doubleSpeed[][2] = {{126, 12}, {117, 127}, {116, 0}, {119, 127}, {118, 0}};
  for (const auto& r : doubleSpeed) EXPECT_EQ(fennoc->CmixRegister(0, 2, r[0]), r[1]) << r[0];

  ASSERT_EQ(cmix.SetHighSampleRate(0, &block1, false), 0);
  EXPECT_FALSE(cmix.GetHighSampleRate());
  // Going back to normal speed restores the block-2 values 0 and 255 that the daughter-card
  // program wrote in the first test.
  EXPECT_EQ(fennoc->CmixRegister(0, 2, 126), 0);
  EXPECT_EQ(fennoc->CmixRegister(0, 2, 117), 255);
}

}  // namespace
