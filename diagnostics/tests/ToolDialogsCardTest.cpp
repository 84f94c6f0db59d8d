// The serial audio and DRAM dialogs of the Tools menu on the frame's simulated cards.
#include "diagnostics/tests/TestBenchFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testbench_fixture;

// Each test starts from a started frame. The simulated card's API keeps its calls, and desk
// messages collect in messages, so a test can check both the hardware calls and the console's
// complaints.
class ToolDialogsCardTest : public TestBenchStartTest {
 protected:
  void SetUp() override {
    frame = Start();
    // Calls are kept from this point on, before any dialog input, so the actions of every test are
    // recorded.
    Api().KeepCalls();
    frame->Desk().SetMessageSink([this](const std::string& line) { messages.push_back(line); });
  }
  cFennAPI& Api() { return *frame->CardAccess().ReverbCard()->Api(); }
  // Counts the recorded calls of one kind; for example, All Inputs on block 2 should make 24
  // WriteCMIXRegister calls.
  size_t CallsOf(FennOp op) {
    size_t count = 0;
    for (const FennCall& call : Api().Calls()) count += call.op == op ? 1 : 0;
    return count;
  }
  cForm& Form(DIAG_TOOL_DIALOG dialog) { return frame->ToolDialogs().Dialog(dialog).Form(); }

  std::unique_ptr<cTestBenchFrame> frame;
  std::vector<std::string> messages;
};

TEST_F(ToolDialogsCardTest, TheSerialAudioDialogSendsAWordFromAMixerBlockThatAChipReceives) {
  frame->Desk().Input("menu Tools/Serial Audio Tool");
  frame->Desk().Input("type 1058 2");  // send: CMIX block 2, port 0 ...
  frame->Desk().Input("type 1057 0");
  frame->Desk().Input("type 1050 123456");  // ... to the first Dorazadov, port 0 (the defaults)
  frame->Desk().Input("click 1048");
  // Reading before any send gives 0x000000, so the later 0x123456 can only come from the send made
  // by clicking 1047.
  EXPECT_EQ(Form(DIAG_SERIAL_AUDIO).Text(TOOL_READ_VALUE), "0x000000") << "nothing sent yet";
  frame->Desk().Input("click 1047");
  frame->Desk().Input("click 1048");
  EXPECT_EQ(Form(DIAG_SERIAL_AUDIO).Text(TOOL_READ_VALUE), "0x123456");
  EXPECT_TRUE(messages.empty());

  Api().ClearCalls();
  frame->Desk().Input("click 1060");  // All Inputs of the send device, block 2
  EXPECT_EQ(CallsOf(FennOp::WriteCMIXRegister), 24u);
  Api().ClearCalls();
  // Receive device 3 is outside the 0 to 2 range, so this click writes no register and sends the
  // range message.
  frame->Desk().Input("click 1059");  // the receive device 3 is no mixer block
  EXPECT_EQ(CallsOf(FennOp::WriteCMIXRegister), 0u);
  EXPECT_EQ(messages, std::vector<std::string>{"Serial Audio Tool: Enter a number from 0 to 2."});
}

TEST_F(ToolDialogsCardTest, TheDramDialogWritesAWordAfterOnePassAndReadsItBack) {
  frame->Desk().Input("menu Tools/Dorazadov DRAM Tool");
  frame->Desk().Input("type 1078 1");
  frame->Desk().Input("type 1052 1234");
  frame->Desk().Input("type 1074 ABCDEF");
  frame->Desk().Input("click 1075");
  // The location and data fields are read as hex, so 1234 and ABCDEF land as 0x1234 and 0xABCDEF.
  EXPECT_EQ(Api().DramWord(0, 1, 0x1234), 0xABCDEFu);
  EXPECT_EQ(Api().Z80StartAddress(0, 0), 0x4020) << "the pass started the program in Z80 0";
  frame->Desk().Input("type 1054 1234");
  frame->Desk().Input("click 1077");
  EXPECT_EQ(Form(DIAG_DRAM_TOOL).Text(TOOL_READ_DATA), "0xABCDEF");
  frame->Desk().Input("type 1054 1235");
  frame->Desk().Input("click 1077");
  // The next location, 0x1235, reads as zero, which shows that the write changed only the one
  // word.
  EXPECT_EQ(Form(DIAG_DRAM_TOOL).Text(TOOL_READ_DATA), "0x000000");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
