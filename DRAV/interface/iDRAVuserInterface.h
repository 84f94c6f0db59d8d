#pragma once
// A user interface as the control core sees it once attached: the core hands it every
// notification and text, fills its meter records between fetches, and tells it when the
// core goes away. The first six operations are in the fixed order of the interface's
// table; the last three give the core the user interface's database pointer and meter
// records without knowing the object's layout.
#include "DRAV/interface/DravTypes.h"
#include "DRAV/interface/MeterBuffer.h"

class cAsynchronousDatabaseResponse;
class iDRAVsystemDatabase;

class iDRAVuserInterface {
public:
    // Called for each notification while the core holds its broadcast mutex.
    virtual void DatabaseResponseHandler(cAsynchronousDatabaseResponse* response) = 0;
    virtual ERRVAL Stdout(const char* text) = 0;
    virtual int LocalPrintf(const char* format, ...) = 0;
    // Taken around every write of the meter records.
    virtual void GrabMeters() = 0;
    virtual void FreeMeters() = 0;
    // The core is being destroyed: forget it and its database.
    virtual void DetachFromDRAV() = 0;

    // Set on attach, cleared (null) on detach.
    virtual void SetSystemDatabase(iDRAVsystemDatabase* database) = 0;
    // The meter record of unit 0 to MAX_DSP_UNITS - 1 and its fetched mark (1 after the
    // user interface fetched the record: the core then overwrites instead of accumulating);
    // null for any other unit.
    virtual METER_BUFFER* MeterRecord(DSP_UNIT_ID unit) = 0;
    virtual u8* MeterFetchedMark(DSP_UNIT_ID unit) = 0;

protected:
    ~iDRAVuserInterface() = default;
};
