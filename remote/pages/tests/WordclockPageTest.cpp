/*
 * Each queued command is passed to the scripted answer, and every wordclock source command has its
 * source and double-speed flag recorded. The tests start from the internal 44.1 kHz clock at 44100
 * Hz. Rate steps and digits are sent only when the apply timer expires or the page is deactivated.
 * Options choices are sent at once. A refusal while automation is active shows a box and puts the
 * source display back.
 */
#include "DRAV/interface/SystemCommands.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/cWordclockPage.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/tests/PanelFixture.h"

namespace {

class WordclockPage : public PanelFixture {
 protected:
  WordclockPage() {
    core.onQueue = [this](cCommand* command) {
      // The answer is applied before recording, so a refused command is still recorded.
      mAnswer(command);
      if (command->code == CMD_SET_WORDCLOCK_SOURCE) {
        auto* set = static_cast<cSetWordclockSourceCommand*>(command);
        sent.emplace_back(set->source, set->doubleSpeed != 0);
      }
    };
    database.wordclockSource = WORD_CLOCK_INTERNAL_44K1;
    database.sampleRate = 44100;
    page.Create();
    page.Activate();
  }
  void Press(u8 key) { page.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0); }
  // Expiry of the apply timer is simulated directly, because the page queues its pending change
  // only then.
  void Expire() { page.OnTimer(TimerRecord(TIMER_WORD_CLOCK_APPLY)); }

  std::vector<std::pair<u32, bool>> sent;
  cWordclockPage page{REMOTE_UI_CONTEXT{&screen, &panel, nullptr, &panel, nullptr}, 0};
};

TEST_F(WordclockPage, InternalRatesAreSentOnlyAtTheTimersExpiry) {
  Press(KEY_RIGHT);  // the rate element
  Press(KEY_NEXT);
  Press(KEY_NEXT);
  // Three steps from 44.1 kHz reach 96 kHz, which is sent as the 48 kHz internal source with
  // double speed on.
  Press(KEY_NEXT);  // 44.1 -> 96 kHz
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(screen.model.IsTimerRunning(TIMER_WORD_CLOCK_APPLY));
  Expire();
  EXPECT_EQ(sent, (std::vector<std::pair<u32, bool>>{{WORD_CLOCK_INTERNAL_48K, true}}));

  struct CASE {
    u8 digit;
    u32 source;
    bool doubleSpeed;
  };
  // Digits 1 to 4 map to source 0 or 1, without double speed for digits 1 and 2 and with it for
  // digits 3 and 4.
  for (const CASE& item : {CASE{1, 0, false}, CASE{2, 1, false}, CASE{3, 0, true}, CASE{4, 1, true}}) {
    sent.clear();
    database.sampleRate = item.digit == 1 ? 48000 : 44100;  // so that the digit is a change
    page.Refresh();
    Press(static_cast<u8>(KEY_DIGIT_0 + item.digit));
    Expire();
    EXPECT_EQ(sent, (std::vector<std::pair<u32, bool>>{{item.source, item.doubleSpeed}}))
        << int(item.digit);
  }
}

TEST_F(WordclockPage, ExternalSourcesSendTheirFamily) {
  // Choosing BNC switches the rate element to source families at once, without waiting for the
  // timer.
  Press(KEY_DIGIT_0 + 2);  // BNC: the rate element switches to the families at once
  EXPECT_EQ(screen.model.LastCommand(OBJECT_SAMPLE_RATE, 1027), (std::vector<u8>{1, 0}));
  Press(KEY_RIGHT);
  Press(KEY_DIGIT_0 + 2);
  Expire();
  EXPECT_EQ(sent, (std::vector<std::pair<u32, bool>>{{WORD_CLOCK_EXTERNAL, true}}));

  // The second AES card keeps its identity through a rate step.
  sent.clear();
  database.wordclockSource = WORD_CLOCK_AES_CARD_2;
  database.doubleSpeed = false;
  // The signal points the page at the second AES card, so the rate step keeps that source and only
  // turns on double speed.
  page.OnSignal(cAsyncValueFlagMsg(ASYNC_WORDCLOCK_SOURCE, nullptr, WORD_CLOCK_AES_CARD_2, false));
  Press(KEY_NEXT);
  page.Deactivate();  // leaving applies at once
  EXPECT_EQ(sent, (std::vector<std::pair<u32, bool>>{{WORD_CLOCK_AES_CARD_2, true}}));
}

TEST_F(WordclockPage, OptionsSendAtOnceAndAutomationRefuses) {
  // An options choice is sent immediately and starts no apply timer.
  page.OnOptionsEvent(0, OPTIONS_CHOSEN, 4, 0);  // "96K AES"
  EXPECT_EQ(sent, (std::vector<std::pair<u32, bool>>{{WORD_CLOCK_AES_CARD_1, true}}));
  EXPECT_FALSE(screen.model.IsTimerRunning(TIMER_WORD_CLOCK_APPLY));

  // The automation-active refusal shows a box, resets the source element to 0 and leaves no timer
  // running.
  answers[CMD_SET_WORDCLOCK_SOURCE] = ERRVAL_AUTOMATION_ACTIVE;
  Press(KEY_DIGIT_0 + 3);  // AES
  Expire();
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(screen.model.LastCommand(OBJECT_CLOCK_SOURCE, 1025), (std::vector<u8>{0, 0}));  // back
  EXPECT_FALSE(screen.model.IsTimerRunning(TIMER_WORD_CLOCK_APPLY));
}

}  // namespace
