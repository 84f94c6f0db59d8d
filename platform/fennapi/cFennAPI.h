#pragma once
// The simulated DSP-card library: one object serves one to three simulated cards behind the
// card interface, together with the I/O backplane that card 0 drives. It is thread-safe (every
// call is serialised, in arrival order), deterministic, records every call when a test asks and
// lets tests inject
// faults, script the periodic data and inspect every memory and register.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fennapi/FennCallLog.h"
#include "platform/fennapi/FennDescription.h"
#include "platform/fennapi/cFennBackplane.h"
#include "platform/fennapi/cFennCard.h"
#include "platform/fennapi/cFennFaults.h"
#include "platform/fennapi/iFennocStandard.h"
#include "platform/fennapi/iZ80Engine.h"

// The entries a test keeps when it switches the call log on.
constexpr std::size_t FENN_TEST_CALL_LOG_CAPACITY = 100000;

// The library's text output (printf-like), given by its user.
using FENN_PRINTF = int (*)(const char* format, ...);

struct FennSetup {
  u32 cardCount = 1;  // 0 to 3 cards present (cards 0 to count - 1)
  std::array<u8, FENN_BACKPLANE_SLOTS> slotIds = {0x02, 0x33, 0x11, 0x21, FENN_EMPTY_SLOT_ID};
  bool doubleSpeedMixer = false;
  u32 z80InstructionsPerCall = 1000;
  Z80EngineFactory z80Engine;  // empty: the Z80s execute nothing
  std::size_t callLogCapacity = 0;  // entries of the call log kept; 0: no log (tests switch it on)
  u32 dpramBytes = FENN_DPRAM_BYTES;  // 1024: the window shows a 1 KB DPRAM twice
  bool jitterFree = false;            // the clock board's jitter-free input
  std::string descriptionFile;        // read by Init (see FennDescription.h); empty: none
};

class cFennAPI : public iFennocStandard {
 public:
  cFennAPI(FENN_PRINTF print, const FennSetup& setup);
  cFennAPI(FENN_PRINTF print, u32 cardCount);
  cFennAPI(const cFennAPI&) = delete;
  cFennAPI& operator=(const cFennAPI&) = delete;
  ~cFennAPI() override;

  // Library life cycle: Init reads the description file (a bad line is printed and gives -1)
  // and starts the standard Z80 code on every card; it gives 0 or the description's init
  // result. Card calls before Init or after Shutdown give "Fennoc init error". DownloadCode
  // puts the standard Z80 code on a card again (bank 0 selected). Z80 memory, commands, chip
  // loads and programs need the standard code running: without it they give 0x10004.
  virtual ERRVAL Init();
  virtual ERRVAL DownloadCode(u32 card);
  virtual void Shutdown();

  // iFennocStandard
  ERRVAL GetConfiguration(_fennconfig_* config) override;
  ERRVAL GetPeriodicData(u32 card, u8* buffer) override;
  ERRVAL WriteCardMemory(u32 card, u32 space, u32 address, u32 value) override;
  ERRVAL ReadCardMemory(u32 card, u32 space, u32 address, u32* value) override;
  ERRVAL WriteIOBackplane(u32 card, u32 offset, u32 value) override;
  ERRVAL ReadIOBackplane(u32 card, u32 offset, u8* value) override;
  ERRVAL SetIOMaster(u32 card) override;
  ERRVAL WriteCMIXRegister(u32 card, u32 block, u32 reg, u32 value, s32 timeoutMs) override;
  ERRVAL WriteCMIXMemory(u32 card, u32 block, u32 address, u32 value, s32 timeoutMs) override;
  ERRVAL UpdateCMIXInputMap(u32 card, u32 block, const u8* map, s32 timeoutMs) override;
  ERRVAL SendCMIXMap(u32 card, u32 block, const u8* map) override;
  bool GetDoublespeedMixer() override;
  u32 GetAlgLineCount() override;
  ERRVAL WriteMixerCoefficient(u32 card, u32 half, u32 input, u32 output, double gain) override;
  ERRVAL ApplyMuteMask(u32 card, u32 channelMask, u32 reasons) override;
  ERRVAL ApplyUnmuteMask(u32 card, u32 channelMask, u32 reasons) override;
  ERRVAL EnableWordclockProcessing(u32 card, u32 enable) override;
  ERRVAL SendZ80Command(u32 card, u32 z80, u32 chip, const u8* message, u32 length) override;
  ERRVAL RunBootDiagnostics(u32 card) override;
  ERRVAL InitAudioKernel(u32 card) override;
  ERRVAL LoadChipProgram(u32 card, u32 z80, u32 chip, const void* programSource) override;
  ERRVAL LoadExtensionKernel(u32 card, u32 z80, u32 chip, const void* kernel) override;
  ERRVAL StopBackground(u32 card, u32 z80, u32 chip) override;
  ERRVAL ReadZ80Memory(u32 card, u32 z80, u32 bank, u32 address, u32 count, u8* data) override;
  ERRVAL WriteZ80Memory(u32 card, u32 z80, u32 bank, u32 address, u32 count, const u8* data) override;
  ERRVAL StartZ80Program(u32 card, u32 z80, u32 startAddress, u32 reserved1, u32 reserved2,
                         u32 reserved3) override;
  ERRVAL SetDoubleSpeed(u32 card, u32 doubleSpeed) override;
  ERRVAL WriteCMIXMap(u32 card, u32 block, const u8* data, u32 mapAddress, u32 count, s32 timeoutMs) override;
  ERRVAL HoldZ80Reset(u32 card, u32 z80) override;
  ERRVAL ReleaseZ80Reset(u32 card, u32 z80) override;
  ERRVAL HoldChipReset(u32 card, u32 z80) override;
  ERRVAL ReleaseChipReset(u32 card, u32 z80) override;
  ERRVAL EnableCMIXEngine(u32 card, u32 engine, u32 clocks, u32* flag, s32 timeoutMs) override;

  // ---- Test API: call log -------------------------------------------------------------------
  // The log is off unless the set-up or KeepCalls switched it on; a test that reads it switches
  // it on first (Calls throws std::logic_error while it is off, so a missed switch is told).
  void KeepCalls(std::size_t capacity = FENN_TEST_CALL_LOG_CAPACITY);
  std::vector<FennCall> Calls() const;
  void ClearCalls();

  // ---- Test API: faults ---------------------------------------------------------------------
  u32 InjectFault(const FennFault& fault);
  void RemoveFault(u32 id);
  void ClearFaults();  // also opens every gate
  // Matching calls (card -1: any) wait until the gate is opened.
  u32 BlockCalls(FennOp op, s32 card = -1);
  bool WaitForBlockedCall(u32 gate, u32 timeoutMs) const;  // true once a call waits at the gate
  void ReleaseCalls(u32 gate);

  // ---- Test API: the set-up and faults of the description file, one line or call each ----
  bool Describe(std::string_view line);  // false (and the reason printed) for a bad line
  void SetDpramBytes(u32 bytes);
  void SetZ80Budget(u32 instructions);
  void SetJitterFree(bool present);
  void SetInitResult(ERRVAL result);
  void StickBits(const FennPlace& place, u32 cell, u32 mask, bool high);
  void AliasBit(const FennPlace& place, u32 bit);
  void PlantZ80Fault(u32 card, u32 z80, FennZ80Fault fault);
  void StopClocks(u32 card);
  void SetLinkFault(u32 card, u32 device, u32 port, const FennLinkFault& fault);

  // ---- Test API: hardware set-up ------------------------------------------------------------
  void SetCardPresent(u32 card, bool present);
  void SetSlotId(u32 slot, u8 id);
  void SetBackplaneLatch(u32 offset, u8 value);
  void SetPeriodicData(u32 card, const FennPeriodicRecord& record);
  void QueuePeriodicData(u32 card, const FennPeriodicRecord& record);
  void SetWordclockPeriod(u32 card, u32 period);
  void SetCardWord(u32 card, u32 space, u32 address, u32 value);
  void SetZ80Byte(u32 card, u32 z80, u32 bank, u16 address, u8 value);
  // The Z80's own view of memory and ports, for a test standing in for a running program. Not
  // locked: use it only while no other thread calls the card.
  iZ80Bus& Z80Bus(u32 card, u32 z80);

  // ---- Test API: inspection -----------------------------------------------------------------
  bool Initialised() const;
  s32 IOMaster() const;
  u8 SlotId(u32 slot) const;
  u8 BackplaneLatch(u32 offset) const;
  u32 CardWord(u32 card, u32 space, u32 address) const;
  u32 HostStatus(u32 card) const;
  u8 Z80Byte(u32 card, u32 z80, u32 bank, u16 address) const;
  bool Z80InReset(u32 card, u32 z80) const;
  bool Z80Running(u32 card, u32 z80) const;
  bool Z80StandardCode(u32 card, u32 z80) const;
  u32 Z80Bank(u32 card, u32 z80) const;  // the bank the Z80's own view uses
  u32 AdfWord(u32 card, u32 device, u32 location) const;
  u32 DramWord(u32 card, u32 device, u32 word) const;
  u16 Z80StartAddress(u32 card, u32 z80) const;
  bool ChipsInReset(u32 card, u32 z80) const;
  std::vector<std::vector<u8>> Z80Commands(u32 card, u32 z80, u32 chip) const;
  FennChipRecord ChipRecord(u32 card, u32 z80, u32 chip) const;
  u8 CmixRegister(u32 card, u32 block, u32 reg) const;
  std::array<u8, FENN_CMIX_MAP_BYTES> CmixMap(u32 card, u32 block) const;
  u32 CmixWord(u32 card, u32 block, u32 address) const;
  double MixerCoefficient(u32 card, u32 half, u32 input, u32 output) const;
  u32 MuteReasons(u32 card, u32 channel) const;
  bool WordclockProcessing(u32 card) const;
  bool DoubleSpeed(u32 card) const;
  bool CmixEngine(u32 card) const;
  bool AudioKernelRunning(u32 card) const;
  u32 BootDiagnosticsRuns(u32 card) const;
  u32 CodeDownloads(u32 card) const;

 private:
  class cCall;
  class cDescriber;
  friend class cDescriber;

  void mMakeDescriber();
  bool mDescribe(std::string_view line, const std::string& place);
  bool mReadDescriptionFile();
  ERRVAL mNeedStandardCode(cFennCard& card, u32 z80) const;
  ERRVAL mNeedZ80Access(cFennCard& card, u32 z80, u32 address, u32 count) const;
  cFennCard& mCardAt(u32 card);  // test API: throws std::out_of_range for a bad index
  const cFennCard& mCardAt(u32 card) const;

  FENN_PRINTF mPrint;
  FennSetup mSetup;
  mutable std::mutex mLock;
  mutable std::condition_variable mGateChanged;
  bool mInitialised = false;
  bool mDoubleSpeedMixer;
  cFennBackplane mBackplane;
  std::array<std::unique_ptr<cFennCard>, FENN_MAX_CARDS> mCards;
  cFennCallLog mLog;
  cFennFaults mFaults;
  ERRVAL mInitResult = 0;
  bool mDescriptionRead = false;
  std::unique_ptr<cDescriber> mDescriber;
};
