#include "remote/link/SystemMessages.h"
#include "remote/link/cLinkMonitor.h"
#include "remote/link/cSystemMessageHandler.h"
#include "remote/link/tests/FakeLinkHost.h"
#include "remote/link/tests/RecordingLinkSender.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<u8>;

const Bytes kBacklightOn{4, 0, 0x10, 0x04, 0, 0, 2, 0, 2, 0};
const Bytes kBacklightOff{4, 0, 0x10, 0x04, 0, 0, 2, 0, 1, 0};

class LinkMonitorFixture : public ::testing::Test {
protected:
  std::vector<Bytes> SentBytes() const {
    std::vector<Bytes> out;
    for (const auto& r : sender.sent) out.push_back(r.bytes);
    return out;
  }

  cRecordingLinkSender sender;
  cFakeLinkHost host;
  cLinkMonitor monitor{PELLORAN_COM1, &sender, &host};
};

TEST_F(LinkMonitorFixture, UpAfterAHeardPeriodDownAfterASilentOne) {
  monitor.WatchdogPeriod();
  EXPECT_TRUE(host.States().empty());  // nothing heard, link already down

  monitor.NoteHeard();
  monitor.WatchdogPeriod();
  EXPECT_EQ(host.States(), (std::vector<u32>{1}));
  EXPECT_TRUE(monitor.IsLinkUp());
  EXPECT_TRUE(sender.sent.empty());  // the backlight was on from construction

  monitor.NoteRecord();  // the panel is ready now: any record counts
  monitor.WatchdogPeriod();
  EXPECT_EQ(host.States().size(), 1u);

  monitor.WatchdogPeriod();
  EXPECT_EQ(host.States(), (std::vector<u32>{1, 0}));
  EXPECT_FALSE(monitor.IsLinkUp());
  EXPECT_FALSE(monitor.IsBacklightOn());

  monitor.NoteHeard();
  monitor.WatchdogPeriod();
  EXPECT_EQ(host.States(), (std::vector<u32>{1, 0, 1}));
  EXPECT_EQ(SentBytes(), (std::vector<Bytes>{kBacklightOn}));  // the next link-up turns it on
}

// A remote that restarts while its link is up goes on being heard, so only its announcement
// ends the old link; what was heard before the link went down does not bring it up again.
// Before any link-up an announcement is the ordinary handshake and changes nothing.
TEST_F(LinkMonitorFixture, ARestartAnnouncedWhileUpTakesTheLinkDownOnce) {
  monitor.NoteRestart();
  monitor.NoteHeard();
  monitor.WatchdogPeriod();
  ASSERT_EQ(host.States(), (std::vector<u32>{1}));

  monitor.NoteRestart();
  monitor.NoteRecord();
  monitor.WatchdogPeriod();
  EXPECT_EQ(host.States(), (std::vector<u32>{1, 0}));
  monitor.WatchdogPeriod();
  EXPECT_EQ(host.States(), (std::vector<u32>{1, 0}));

  monitor.NoteHeard();
  monitor.WatchdogPeriod();
  monitor.NoteRecord();
  monitor.WatchdogPeriod();
  EXPECT_EQ(host.States(), (std::vector<u32>{1, 0, 1}));
}

// A line that hung up ends a link that is up at once, as a silent period would, and what was
// heard on it goes too. On a link that is not up it ends the handshake so far (the keep-alive
// flag), so whatever comes onto the line is asked to restart, as at first contact.
TEST_F(LinkMonitorFixture, AHungUpLineEndsTheLinkOrTheHandshakeAtOnce) {
  monitor.SetKeepAliveFlag(true);
  monitor.NoteHeard();
  monitor.WatchdogPeriod();
  ASSERT_EQ(host.States(), (std::vector<u32>{1}));
  monitor.NoteRecord();
  monitor.LineDropped();
  EXPECT_EQ(host.States(), (std::vector<u32>{1, 0}));
  EXPECT_FALSE(monitor.IsLinkUp());
  monitor.WatchdogPeriod();
  EXPECT_EQ(host.States(), (std::vector<u32>{1, 0})) << "heard before the hang-up";

  monitor.SetKeepAliveFlag(true);  // a remote restarted but is not linked yet
  monitor.NoteHeard();
  monitor.LineDropped();
  EXPECT_FALSE(monitor.IsKeepAliveSet());
  monitor.WatchdogPeriod();
  EXPECT_EQ(host.States(), (std::vector<u32>{1, 0}));
  EXPECT_FALSE(monitor.IsLinkUp());
}

TEST_F(LinkMonitorFixture, RecordsBeforeThePanelIsReadyAreNotHeard) {
  monitor.NoteRecord();
  monitor.WatchdogPeriod();
  EXPECT_TRUE(host.States().empty());
}

TEST_F(LinkMonitorFixture, BacklightGoesOffAfterAnIdleHourAndTheWakingRecordIsSwallowed) {
  for (u32 period = 0; period <= LINK_BACKLIGHT_IDLE_PERIODS; ++period) {
    monitor.NoteHeard();
    monitor.WatchdogPeriod();
    if (period < LINK_BACKLIGHT_IDLE_PERIODS) {
      ASSERT_TRUE(sender.sent.empty()) << period;
      if (period == LINK_BACKLIGHT_IDLE_PERIODS / 2) {
        EXPECT_FALSE(monitor.NoteUserActivity());
      }
    }
  }
  // The activity half-way restarted the count: one hour from then, not from the start.
  EXPECT_TRUE(sender.sent.empty());
  for (u32 period = 0; period <= LINK_BACKLIGHT_IDLE_PERIODS / 2; ++period) {
    monitor.NoteHeard();
    monitor.WatchdogPeriod();
  }
  EXPECT_EQ(SentBytes(), (std::vector<Bytes>{kBacklightOff}));
  EXPECT_TRUE(monitor.NoteUserActivity());   // switched on; the caller drops the record
  EXPECT_FALSE(monitor.NoteUserActivity());  // the next one is acted on
  EXPECT_EQ(SentBytes(), (std::vector<Bytes>{kBacklightOff, kBacklightOn}));
}

TEST_F(LinkMonitorFixture, KeepAliveOnlyWhileTheFlagIsSet) {
  monitor.SendKeepAlive();
  EXPECT_TRUE(sender.sent.empty());
  monitor.SetKeepAliveFlag(true);
  monitor.SendKeepAlive();
  EXPECT_EQ(SentBytes(), (std::vector<Bytes>{{5, 0, 0x0D, 0, 0, 0}}));
}

// The system-message state table: keep-alive flag before, message received ->
// message answered, keep-alive flag after, whether the remote counts as heard.
TEST(SystemMessageHandler, FollowsTheStateTable) {
  struct Case {
    bool keepAliveBefore;
    Bytes record;
    Bytes answer;  // empty: no answer
    bool keepAliveAfter;
    bool heard;
  };
  const Case cases[] = {
      {false, {5, 7}, {5, 0, 2, 0, 0, 0}, false, false},       // running, not restarted: restart
      {true, {5, 7}, {}, true, true},                          // running after restart: heard
      {false, {5, 6}, {5, 0, 9, 0, 0, 0}, true, false},        // boot firmware restarted
      {false, {5, 10}, {}, true, false},                       // application restarted
      {false, {5, 8}, {5, 0, 7, 0, 0, 0}, false, false},       // boot instruction: run it
      {true, {5, 1}, {}, true, false},                         // ignored ids
      {false, {5, 3}, {}, false, false},
      {false, {5, 4}, {}, false, false},
      {false, {5, 5, 8, 0}, {}, false, false},
      {true, {5, 9}, {}, true, false},
      {true, {5, 42}, {}, true, false},
      {false, {1, 7, 0}, {}, false, false},                    // not a system record
  };
  for (const Case& c : cases) {
    cRecordingLinkSender sender;
    cFakeLinkHost host;
    cLinkMonitor monitor(PELLORAN_COM1, &sender, &host);
    cSystemMessageHandler handler(&monitor, &host);
    monitor.SetKeepAliveFlag(c.keepAliveBefore);
    LINK_RECEIVED_RECORD record{};
    std::copy(c.record.begin(), c.record.end(), record.data);
    record.length = static_cast<u32>(c.record.size());
    handler.Handle(record);
    const std::string name = ::testing::PrintToString(c.record);
    if (c.answer.empty()) {
      EXPECT_TRUE(sender.sent.empty()) << name;
    } else {
      ASSERT_EQ(sender.sent.size(), 1u) << name;
      EXPECT_EQ(sender.sent[0].bytes, c.answer) << name;
    }
    EXPECT_EQ(monitor.IsKeepAliveSet(), c.keepAliveAfter) << name;
    monitor.WatchdogPeriod();
    EXPECT_EQ(monitor.IsLinkUp(), c.heard) << name;
  }
}

// On a link that is up and heard, "rebooted" and "application rebooted" end the link at the
// next period; every other system message leaves it up.
TEST(SystemMessageHandler, OnlyARestartAnnouncementEndsALinkThatIsUp) {
  for (u8 id = 1; id <= 11; ++id) {
    cRecordingLinkSender sender;
    cFakeLinkHost host;
    cLinkMonitor monitor(PELLORAN_COM1, &sender, &host);
    cSystemMessageHandler handler(&monitor, &host);
    monitor.SetKeepAliveFlag(true);
    monitor.NoteHeard();
    monitor.WatchdogPeriod();
    ASSERT_TRUE(monitor.IsLinkUp());
    LINK_RECEIVED_RECORD record{{5, id, 2, 0, 'A', 1}, 6};
    handler.Handle(record);
    monitor.NoteRecord();
    monitor.WatchdogPeriod();
    EXPECT_EQ(monitor.IsLinkUp(), id != PSYS_REBOOTED && id != PSYS_APP_REBOOTED) << int{id};
  }
}

TEST(SystemMessageHandler, FirmwareVersionIsStoredOnlyWhenComplete) {
  cRecordingLinkSender sender;
  cFakeLinkHost host;
  cLinkMonitor monitor(PELLORAN_COM1, &sender, &host);
  cSystemMessageHandler handler(&monitor, &host);
  LINK_RECEIVED_RECORD record{{5, 2, 3, 1, 'B'}, 5};
  handler.Handle(record);
  EXPECT_TRUE(host.Firmware().empty());
  record.data[5] = 7;
  record.length = 6;
  handler.Handle(record);
  EXPECT_EQ(host.Firmware(), (Bytes{3, 1, 'B'}));
}

TEST(SystemMessageHandler, RunningBeforeAnyRestartNeverBringsTheLinkUp) {
  cRecordingLinkSender sender;
  cFakeLinkHost host;
  cLinkMonitor monitor(PELLORAN_COM1, &sender, &host);
  cSystemMessageHandler handler(&monitor, &host);
  const LINK_RECEIVED_RECORD running{{5, 7}, 2};
  for (int i = 0; i < 5; ++i) {
    handler.Handle(running);
    monitor.WatchdogPeriod();
  }
  EXPECT_EQ(sender.sent.size(), 5u);  // a restart request every time
  EXPECT_TRUE(host.States().empty());
}

}  // namespace
