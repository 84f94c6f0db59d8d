// Start, stop, locks, loading and the resolution of bank numbers.
#include "DRAV/Presets/cPresetLibrary.h"

#include "DRAV/Files/FileSystemFlush.h"
#include "DRAV/Files/FolderChain.h"
#include "DRAV/Presets/PresetProgramFile.h"
#include "DRAV/Presets/cLibraryLockHold.h"
#include "DRAV/Presets/iPresetLibraryOwner.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <cstdio>
#include <vector>

namespace {
// Startup waits this long for the floppy thread to signal that it has started.
constexpr u32 kFloppyStartWaitMs = 4000;
// Grab gives up after this long and logs a time-out, whereas TryGrab does not wait at all.
constexpr u32 kGrabWaitMs = 12000;
constexpr u32 kDriveStringLength = 4;

// LED codes passed to the owner as loading moves from factory to register to floppy banks.
constexpr u8 kLedFactoryBanks = 5;
constexpr u8 kLedRegisterBanks = 6;
constexpr u8 kLedFloppyBanks = 7;

// FindBank treats 1 as forcing user banks and 2 as forcing session banks; any other value follows
// UsingSessionRegisters.
constexpr u32 kRegisterTypeUser = 1;
constexpr u32 kRegisterTypeSession = 2;
// The four-channel partition shares the five-channel factory banks in FindBank.
constexpr u32 kPartitionStereo = 0;
constexpr u32 kPartitionFiveChannel = 1;
constexpr u32 kPartitionEightChannel = 2;
constexpr u32 kPartitionFourChannel = 3;

// Scratch name used when converting temporary programs in the user presets folder.
constexpr const char* kTemporaryConversionName = "TempPreset.pre";

// Fills a format with one string and one character; the result is cut to 255 characters.
std::string Format(const char* format, const std::string& a, char b) {
  char text[256];
  std::snprintf(text, sizeof text, format, a.c_str(), b);
  return text;
}
}  // namespace

cPresetLibrary::~cPresetLibrary() {
  // Each handle is freed only if it was created, so a Startup that failed partway is also torn
  // down.
  Stop();
  if (mFloppyStarted != nullptr) DeleteCorvathEvent(mFloppyStarted);
  if (mLibraryLock != nullptr) DeleteCorvathMutex(mLibraryLock);
  if (mFloppyLock != nullptr) OsCloseHandle(mFloppyLock);
}

ERRVAL cPresetLibrary::Startup(const char* writeableDrive, const char* systemDrive,
                               iPresetLibraryOwner* owner) {
  mOwner = owner;
  mFloppyStarted = CreateCorvathEvent();
  mLibraryLock = CreateCorvathMutex();
  mFloppyLock = OsCreateSemaphore(1, 1);
  // Each drive string is cut to four characters and also bounded by the size of its member.
  std::snprintf(mWriteableDrive, sizeof mWriteableDrive, "%.*s", kDriveStringLength, writeableDrive);
  std::snprintf(mSystemDrive, sizeof mSystemDrive, "%.*s", kDriveStringLength, systemDrive);
  // The drive strings are copied before this check, so they are set even when startup fails.
  if (mFloppyStarted == nullptr || mLibraryLock == nullptr || mFloppyLock == nullptr) {
    ErrorMessage(ERRVAL_NO_RESOURCE, "Starting preset library");
    return ERRVAL_NO_RESOURCE;
  }
  CreateFolderChain(std::string(mWriteableDrive) + "\\Orvex\\Temp");
  mWriteFloppyFormatFiles();
  mOwner->SetBootPartition(mSystemDrive[0]);
  // Startup fails if the thread cannot be launched or does not signal mFloppyStarted within four
  // seconds. Banks are loaded only after that.
  if (!mFloppyThreadBlock.LaunchCorvathThread(&cPresetLibrary::FloppyThread, this,
                                              CORVATH_PRIORITY_BELOW_NORMAL, mFloppyStarted,
                                              "Floppy Thread") ||
      !WaitForCorvathEvent(mFloppyStarted, kFloppyStartWaitMs)) {
    ErrorMessage(ERRVAL_NO_RESOURCE, "Starting Floppy Thread");
    return ERRVAL_NO_RESOURCE;
  }
  return mLoadBanks();
}

bool cPresetLibrary::Grab() {
  if (WaitForCorvathMutex(mLibraryLock, kGrabWaitMs)) return true;
  ErrorMessage(ERRVAL_TIMED_OUT, "Grabbing Preset Library");
  return false;
}

bool cPresetLibrary::TryGrab() { return WaitForCorvathMutex(mLibraryLock, 0); }

void cPresetLibrary::Release() { ReleaseCorvathMutex(mLibraryLock); }

void cPresetLibrary::mInitBanks(cPresetBank* banks, u32 count, const std::string& parent,
                                const char* nameFormat, const char* label, bool load) {
  CreateFolderChain(parent);
  for (u32 index = 0; index < count; ++index) {
    char name[16];
    std::snprintf(name, sizeof name, nameFormat, index);
    const std::string folder = parent + "\\" + name;
    // A folder that cannot be made leaves its bank uninitialised; FindBank then returns null for
    // it, and the other banks carry on.
    if (!OsCreateFolder(folder)) {
      ErrorMessage(ERRVAL_FILESYSTEM, "Creating bank folder %s", folder.c_str());
      continue;
    }
    banks[index].Init(mOwner, index, folder, label);
    // Session banks pass load false because ClearSessionRegisters empties them right after.
    if (load) banks[index].Load();
  }
}

ERRVAL cPresetLibrary::mLoadBanks() {
  const char letter = mSystemDrive[0];
  // Factory banks live on the system drive. User, session and floppy banks live on the writeable
  // drive, under a folder named after the system drive letter: writeable "D:" and system "C:" give
  // D:\Orvex\DriveC\UserPresets.
  const std::string factory = std::string(1, letter) + ":\\Orvex\\FactoryPresets\\";
  mOwner->SignalAllLeds(kLedFactoryBanks);
  mUserPresetsFolder = Format("%s\\Orvex\\Drive%c\\UserPresets", mWriteableDrive, letter);
  CreateFolderChain(mUserPresetsFolder);
  mSystemConfigPath = mUserPresetsFolder + "\\System.cfg";

  mInitBanks(mStereoBanks, STEREO_FACTORY_BANKS, factory + "Stereo", "%03u.bnk", "Preset Bank", true);
  mInitBanks(mFiveChannelBanks, FIVE_CHANNEL_FACTORY_BANKS, factory + "5Chan", "%03u.bnk",
             "Preset Bank", true);
  mInitBanks(mEightChannelBanks, EIGHT_CHANNEL_FACTORY_BANKS, factory + "8Chan", "%03u.bnk",
             "Preset Bank", true);
  mOwner->SignalAllLeds(kLedRegisterBanks);
  mInitBanks(mUserBanks, REGISTER_BANKS, mUserPresetsFolder, "%03u.bnk", "User Bank", true);
  mInitBanks(mSessionBanks, REGISTER_BANKS,
             Format("%s\\Orvex\\Drive%c\\Auto\\Temp", mWriteableDrive, letter), "%03u.bnk",
             "User Bank", false);
  mOwner->SignalAllLeds(kLedFloppyBanks);
  // Floppy bank folders share the user presets folder and are told apart by the X prefix, as in
  // X003.bnk.
  mInitBanks(mFloppyBanks, FLOPPY_BANKS, mUserPresetsFolder, "X%03u.bnk", "Floppy Bank", true);
  // Session registers start empty at every startup, and temporary programs are kept only if
  // System.cfg verifies.
  ClearSessionRegisters();
  mTestTemporaryPrograms(VerifySystemConfig() == 0);
  mFlushWriteableDrive();
  return 0;
}

// The partitions' temporary programs survive a restart only with a valid System.cfg,
// which the restore that reads them needs.
void cPresetLibrary::mTestTemporaryPrograms(bool configValid) {
  if (!configValid) {
    mDeleteTemporaryPrograms();
    return;
  }
  std::vector<std::string> names;
  OsListFolder(mUserPresetsFolder, "*.pre", false, &names);
  const std::string conversion = mUserPresetsFolder + "\\" + kTemporaryConversionName;
  for (const std::string& name : names) {
    const std::string path = mUserPresetsFolder + "\\" + name;
    PresetInfoStructure scratch{};
    // A file that tests good stays, possibly converted in place. One that fails is deleted,
    // together with any conversion file it left behind.
    if (!OsFileExists(path) || TestProgramFile(mOwner, &scratch, path, conversion) == 0) continue;
    OsSetFileAttributesNormal(path);
    OsDeleteFile(path);
    OsSetFileAttributesNormal(conversion);
    OsDeleteFile(conversion);
  }
}

void cPresetLibrary::mDeleteTemporaryPrograms() {
  std::vector<std::string> names;
  OsListFolder(mUserPresetsFolder, "*.pre", false, &names);
  for (const std::string& name : names) {
    const std::string path = mUserPresetsFolder + "\\" + name;
    OsSetFileAttributesNormal(path);
    OsDeleteFile(path);
  }
}

void cPresetLibrary::mFlushWriteableDrive() const { FlushFileSystem(mWriteableDrive); }

cPresetBank* cPresetLibrary::FindBank(u32 bank, u32 partitionType, u32 registerType,
                                      u32 allowedKinds, bool* sessionRegister) {
  if (sessionRegister != nullptr) *sessionRegister = false;
  cPresetBank* found = nullptr;
  // Numbers below 23 are factory banks. Banks 20 to 22 exist only for five- and four-channel
  // partitions, and eight-channel has only bank 0.
  if (bank < FIVE_CHANNEL_FACTORY_BANKS) {
    if ((allowedKinds & BANK_KIND_FACTORY) == 0) return nullptr;
    switch (partitionType) {
      case kPartitionStereo:
        if (bank < STEREO_FACTORY_BANKS) found = &mStereoBanks[bank];
        break;
      case kPartitionFiveChannel:
      case kPartitionFourChannel:
        found = &mFiveChannelBanks[bank];
        break;
      case kPartitionEightChannel:
        if (bank < EIGHT_CHANNEL_FACTORY_BANKS) found = &mEightChannelBanks[bank];
        break;
      default:
        break;
    }
  } else if (bank >= FIRST_REGISTER_BANK && bank < FIRST_REGISTER_BANK + REGISTER_BANKS) {
    if ((allowedKinds & BANK_KIND_WRITABLE) == 0) return nullptr;
    const bool session = registerType == kRegisterTypeSession ||
                         (registerType != kRegisterTypeUser && UsingSessionRegisters());
    found = session ? &mSessionBanks[bank - FIRST_REGISTER_BANK]
                    : &mUserBanks[bank - FIRST_REGISTER_BANK];
    if (sessionRegister != nullptr) *sessionRegister = session;
  } else if (bank >= FIRST_FLOPPY_BANK && bank < FIRST_FLOPPY_BANK + FLOPPY_BANKS) {
    if ((allowedKinds & BANK_KIND_WRITABLE) == 0) return nullptr;
    found = &mFloppyBanks[bank - FIRST_FLOPPY_BANK];
  }
  // Any bank left uninitialised by mInitBanks resolves to null like an unknown number.
  return found != nullptr && found->IsInitialised() ? found : nullptr;
}

// The register-set operations run for the automation commands; each holds the library
// lock for its whole run, as the floppy jobs do, so no bank command sees half a set.
ERRVAL cPresetLibrary::CopyUserRegistersToSession() {
  // Waits without limit, and hold releases the lock on either return.
  cLibraryLockHold hold(mLibraryLock, CORVATH_INFINITE);
  for (u32 index = 0; index < REGISTER_BANKS; ++index) {
    if (!mSessionBanks[index].IsInitialised() || !mUserBanks[index].IsInitialised()) continue;
    const ERRVAL result = mSessionBanks[index].CopyFrom(mUserBanks[index]);
    // Stops at the first failing bank, leaving earlier banks copied, and still flushes what was
    // written.
    if (result != 0) {
      mFlushWriteableDrive();
      return result;
    }
  }
  mFlushWriteableDrive();
  return 0;
}

ERRVAL cPresetLibrary::ClearSessionRegisters() {
  cLibraryLockHold hold(mLibraryLock, CORVATH_INFINITE);
  for (cPresetBank& bank : mSessionBanks) {
    // Empty ignores removal failures, so this always returns 0.
    if (bank.IsInitialised()) bank.Empty();
  }
  return 0;
}

ERRVAL cPresetLibrary::ReloadSessionRegisters() {
  cLibraryLockHold hold(mLibraryLock, CORVATH_INFINITE);
  for (cPresetBank& bank : mSessionBanks)
    if (bank.IsInitialised()) bank.Load();
  return 0;
}
