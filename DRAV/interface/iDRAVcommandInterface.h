#pragma once
// The control core as its host and its user interfaces see it. The one core object is made
// by StartupDRAV and destroyed with DeleteDRAV, never deleted through this interface.
// Operations are in the fixed order of the interface's table.
#include "DRAV/interface/CommandCodes.h"
#include "DRAV/interface/DravTypes.h"

class cCommand;
class iDRAVuserInterface;
class iFennocStandard;

class iDRAVcommandInterface {
public:
    // Runs the start-up steps; the first failing step's ERRVAL becomes the runnable status.
    virtual ERRVAL Startup() = 0;
    // Destroys the core object.
    virtual void DeleteDRAV() = 0;
    // Hands a text to every attached user interface.
    virtual void StdoutServer(const char* text) = 0;
    // 22 until Startup has ended, then Startup's result.
    virtual ERRVAL GetRunnableStatus() = 0;
    // Gives the core the one DSP-card interface; called once, before Startup.
    virtual ERRVAL AddReverbCard(iFennocStandard* card) = 0;
    virtual bool DetachUI(iDRAVuserInterface* userInterface) = 0;
    virtual bool AttachUI(iDRAVuserInterface* userInterface) = 0;
    // Stores the event and the tag in the command and queues it; false when the queue is full.
    virtual bool QueueCommand(cCommand* command, void* event, u32 tag) = 0;
    // Sends a text message (notification 5) to every attached user interface.
    virtual void BroadcastText(const char* text) = 0;
    // A new tag, unique in the process; 0 and 1 are never handed out.
    virtual u32 CreateTag() = 0;
    virtual iFennocStandard* GetFennoc() = 0;
    // Rebuilds the state saved at the last power-down.
    virtual ERRVAL RestorePowerupState() = 0;
    // The automation time code and its rate; true while a session's time code runs.
    virtual bool FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate) = 0;
    // The stable name of a command number, for log lines.
    virtual const char* GetCommandString(COMMAND code) = 0;

protected:
    ~iDRAVcommandInterface() = default;
};
