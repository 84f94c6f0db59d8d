/*
 * Checks DIAGPRINTF_Printf routed to the engine's line editor. It returns the count of characters
 * kept, ends each text with CR LF, drops a text that begins with a line feed, keeps at most 1055
 * characters, and queues a call from another thread until the loop pumps.
 */
#include "diagnostics/app/DiagPrintf.h"
#include "diagnostics/engine/cDiagEngine.h"
#include "diagnostics/tests/DiagFakes.h"
#include "platform/ui/cUiHeadlessDriver.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class DiagPrintfTest : public ::testing::Test {
 protected:
  DiagPrintfTest() {
    console.SetSink(DiagSink::View, &view);
    // The editor and loop are members of this fixture, so the destructor clears the registration
    // before they are destroyed.
    SetDiagPrintConsole(&engine.LineEditor(), &loop);
  }
  ~DiagPrintfTest() override { SetDiagPrintConsole(nullptr, nullptr); }

  cUiLoop loop;
  cTextSink view;
  cDiagConsole console{loop, DefaultDiagSettings("F:", "D:")};
  cDiagEngine engine{console};
};

TEST_F(DiagPrintfTest, TextsGetALineEndAndALeadingLineFeedDropsThem) {
  EXPECT_EQ(DIAGPRINTF_Printf("Card %d found", 2), 12);
  EXPECT_EQ(DIAGPRINTF_Printf("\nhidden"), 0);
  const std::string longText(2000, 'z');
  // 2000 characters are cut to 1055, and 1055 is also the returned count.
  EXPECT_EQ(DIAGPRINTF_Printf("%s", longText.c_str()), 1055);
  EXPECT_EQ(view.written, "Card 2 found\r\n" + std::string(1055, 'z') + "\r\n");
}

TEST_F(DiagPrintfTest, ACallFromAnotherThreadAppearsWhenTheLoopPumps) {
  std::thread card([] { DIAGPRINTF_Printf("from the card thread"); });
  card.join();
  // After the thread has finished, nothing has reached the view until PumpMessages runs.
  EXPECT_EQ(view.written, "");
  loop.PumpMessages();
  EXPECT_EQ(view.written, "from the card thread\r\n");
}

}  // namespace
