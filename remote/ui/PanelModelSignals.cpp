// The panel model's handling of the notifications that concern the whole user interface:
// configuration, program and machine changes and the floppy results.
#include "remote/ui/cPanelModel.h"

#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/FloppyAnswers.h"
#include "remote/ui/cAutomationController.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The remote's message for each notice of a floppy job the core keeps.
constexpr struct {
  DATABASE_RESPONSE_TYPE notice;
  ASYNC_MSG_TYPE message;
} FLOPPY_JOB_NOTICES[] = {
    {RESPONSE_FLOPPY_FORMAT, ASYNC_FLOPPY_FORMAT},      {RESPONSE_FLOPPY_FLUSH, ASYNC_FLOPPY_FLUSH},
    {RESPONSE_FLOPPY_LOAD, ASYNC_FLOPPY_LOAD},          {RESPONSE_BACKUP_STATE, ASYNC_AUTOMATION_BACKUP},
    {RESPONSE_RESTORE_STATE, ASYNC_AUTOMATION_RESTORE}, {RESPONSE_FLOPPY_PROGRESS, ASYNC_AUTOMATION_FLOPPY_PROGRESS},
};

bool IsFloppyJobMessage(ASYNC_MSG_TYPE type) {
  for (const auto& notice : FLOPPY_JOB_NOTICES) {
    if (notice.message == type) return true;
  }
  return false;
}

// OK on the end of a floppy job: closed as a notice, and the end is seen.
class cFloppyEndSeenCallback final : public cCloseOnOkCallback {
 public:
  explicit cFloppyEndSeenCallback(cPanelModel& panel) : cCloseOnOkCallback(panel.MessageBox()), mPanel(panel) {}
  void OnSoftKey3() override {
    mPanel.FloppyJobSeen();
    cCloseOnOkCallback::OnSoftKey3();
  }

 private:
  cPanelModel& mPanel;
};

}  // namespace

void cPanelModel::OnSignal(const cAsyncMsg& message) {
  // The bridge queues only the notices of this remote's own floppy jobs.
  if (IsFloppyJobMessage(message.Type())) mFloppyJobToShow = true;
  switch (message.Type()) {
    case ASYNC_LINK_STATE:
      if (static_cast<const cAsyncValueMsg&>(message).value != 0 && IsReady()) mRecallFloppyJob();
      break;
    case ASYNC_CONFIGURATION_CHANGE:
      mMessageBox.Close(false);
      BuildMachineList();
      mClearUnit(static_cast<const cAsyncMachineMsg&>(message).unit);
      break;
    case ASYNC_PROGRAM_CHANGE:
      mOnProgramChange(message);
      break;
    case ASYNC_MACHINE_CHANGE:
      mOnMachineChange(static_cast<s32>(static_cast<const cAsyncValueMsg&>(message).value));
      break;
    case ASYNC_TEXT_MESSAGE:
      mOnTextMessage(static_cast<const cAsyncTextMsg&>(message).text);
      break;
    case ASYNC_FLOPPY_FORMAT:
    case ASYNC_FLOPPY_FLUSH:
    case ASYNC_FLOPPY_LOAD:
      mOnFloppyResult(message.Type(), static_cast<const cAsyncValueMsg&>(message).SignedValue());
      break;
    default:
      break;
  }
  mAutomation->OnSignal(message);
  mOptionRows->OnSignal(message);
}

// A program the user loaded clears what the pages remember of the machine; one the core
// loaded itself (a recall) keeps the channel selections, and a change of the core's own
// that carries the third flag keeps everything. The own-change flag is not read.
void cPanelModel::mOnProgramChange(const cAsyncMsg& message) {
  const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
  if (change.mode != PROGRAM_CHANGE_LOAD) return;
  PANEL_MACHINE_RECORD* record = MachineRecord(change.unit, change.partition);
  if (FindMachine(change.unit, change.partition) < 0 || record == nullptr) return;
  if (!change.core) {
    record->ClearPagePositions();
    record->standardParameter = record->voiceParameter = record->vpageCell = 0;
    record->inputChannel = record->outputChannel = 0;
  } else if (!change.third) {
    record->ClearPagePositions();
    record->standardParameter = record->voiceParameter = record->vpageCell = 0;
  }
  // A failed load was told "Program Not Loadable" by the load itself; it is never "Loaded".
  if (change.failed || !IsCurrentMachine(change.unit, change.partition)) return;
  std::string name = ProgramName(mCurrent.load());
  name.erase(name.find_last_not_of(' ') + 1);
  char text[64];
  std::snprintf(text, sizeof text, "%s Loaded", name.c_str());
  SetStatusText(text);
}

// The core's texts that begin "ERROR: " tell of something the user asked for that was not
// done (System.cfg not written): they show as a notice with OK. Every text also goes to the
// System Information page's list.
void cPanelModel::mOnTextMessage(const char* text) {
  constexpr char kError[] = "ERROR: ";
  if (std::strncmp(text, kError, sizeof kError - 1) != 0) return;
  mMessageBox.Ask(text, {nullptr, nullptr, nullptr, "OK"}, std::make_unique<cCloseOnOkCallback>(mMessageBox),
                  false);
}

void cPanelModel::mOnMachineChange(s32 index) {
  mPrevious = mCurrent.load();
  mSetCurrent(index);
  s32 requested = index;
  mRequested.compare_exchange_strong(requested, -1);
  const PANEL_MACHINE_RECORD* record = CurrentMachineRecord();
  mLeds.SetLed(LED_FINE_ADJUST, record != nullptr && record->fineAdjust != 0 ? LED_ON : LED_OFF);
}

void cPanelModel::mOnFloppyResult(u32 signal, ERRVAL result) {
  const FLOPPY_ANSWER* answer = FindFloppyAnswer(static_cast<ASYNC_MSG_TYPE>(signal), result);
  if (answer == nullptr) return;
  SetStatusText(answer->status);
  if (answer->confirm) {
    AskFloppyEnd(answer->box);
  } else {
    mMessageBox.ShowMessage(answer->box, false);
  }
}

void cPanelModel::AskFloppyEnd(const char* text) {
  mMessageBox.Ask(text, {nullptr, nullptr, nullptr, "OK"}, std::make_unique<cFloppyEndSeenCallback>(*this), false);
}

// After a link-up, the remote's floppy job as the core keeps it, unless its end has been
// seen: the job under way, the prompt that waits for this remote's answer (with its
// buttons, which act on the job), or the end the remote missed. The notice goes through the
// queue like the core's own, so that it comes after what was queued before it.
void cPanelModel::mRecallFloppyJob() {
  if (!mFloppyJobToShow) return;
  FLOPPY_JOB_RECORD job;
  if (mCore.GetOwnFloppyJob(&job) && job.state != FLOPPY_JOB_NONE) {
    for (const auto& notice : FLOPPY_JOB_NOTICES) {
      if (notice.notice != job.notice) continue;
      mPoster.PostFloppyNotice(notice.message, job.value);
      return;
    }
  }
  mFloppyJobToShow = false;
}
