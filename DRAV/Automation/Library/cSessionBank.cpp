/*
 * Sets up one bank folder with its session slot folders and its name and comment info. Init must
 * run first: it resets the in-memory info to the default text and gives each slot its folder. Load
 * then makes "Bank.inf" whole again (missing, unreadable or cut) and runs every slot's Test.
 * Rename and SetComment update one text field through ChangeBankInfoText. Clear empties every slot
 * before it resets and rewrites the info.
 */
#include "DRAV/Automation/Library/cSessionBank.h"

#include "DRAV/Presets/BankInfoFile.h"
#include "DRAV/Presets/DamagedFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/StoredFile.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr const char* kBankInfoName = "Bank.inf";
}  // namespace

ERRVAL cSessionBank::Init(u32 number, const std::string& folder) {
  mNumber = number;
  mFolder = folder;
  // Zeroing everything first leaves any bytes the text does not fill at zero.
  std::memset(&mInfo, 0, sizeof mInfo);
  mInfo.magic = SESSION_BANK_INFO_MAGIC;
  mSetDefaultText();
  for (u32 session = 0; session < SESSIONS_PER_BANK; ++session) {
    char name[16];
    // Session 7 gives the folder "<bank folder>\007.sess".
    std::snprintf(name, sizeof name, "\\%03u.sess", session);
    const std::string sessionFolder = mFolder + name;
    // A failed create stops Init, and this slot and all later ones are left without Init.
    if (!OsCreateFolder(sessionFolder)) {
      ErrorMessage(ERRVAL_FILESYSTEM, "Creating session folder %s", sessionFolder.c_str());
      return ERRVAL_FILESYSTEM;
    }
    mSessions[session].Init(sessionFolder);
  }
  return 0;
}

void cSessionBank::mSetDefaultText() {
  char name[32];
  // Bank number 0 is named "Session Bank 1".
  std::snprintf(name, sizeof name, "Session Bank %u", mNumber + 1);
  SetFixedText(mInfo.name, sizeof mInfo.name, name);
  std::memset(mInfo.comment, 0, sizeof mInfo.comment);
}

ERRVAL cSessionBank::mWriteInfo() { return WriteBankInfoFile(mFolder + "\\" + kBankInfoName, mInfo); }

ERRVAL cSessionBank::Load() {
  // What a write killed midway left of the bank's info goes: the file itself is whole.
  OsRemoveStoredFileTemporary(mFolder + "\\" + kBankInfoName);
  bool cut = false;
  if (!ReadBankInfoFile(mFolder + "\\" + kBankInfoName, SESSION_BANK_INFO_MAGIC, &mInfo, &cut)) {
    LogText("\tNo bank info found for %s\n", mFolder.c_str());
    // The unreadable file is kept aside before it is rewritten with an empty comment.
    KeepDamagedFile(mFolder + "\\" + kBankInfoName, "the default name");
    std::memset(mInfo.comment, 0, sizeof mInfo.comment);
    const ERRVAL result = mWriteInfo();
    if (result != 0) ErrorMessage(result, "Setting Session Bank name");
  } else if (cut) {
    // A cut file keeps what it held of the name (the default name when nothing) and is
    // written whole again, its damaged self kept beside it.
    if (mInfo.name[0] == '\0') mSetDefaultText();
    KeepDamagedFile(mFolder + "\\" + kBankInfoName, "its name and an empty comment");
    const ERRVAL result = mWriteInfo();
    if (result != 0) ErrorMessage(result, "Setting Session Bank name");
  }
  for (u32 session = 0; session < SESSIONS_PER_BANK; ++session) {
    // A slot's failure is only logged: every slot is tested, and Load still returns 0.
    const ERRVAL result = mSessions[session].Test();
    if (result != 0) ErrorMessage(result, "Testing Session %u", session);
  }
  return 0;
}

void cSessionBank::GetBankData(SessionBankDataStructure* data) const {
  // Zeroing first means an invalid slot, which the loop skips, reports loadable 0 and an empty
  // summary.
  std::memset(data, 0, sizeof *data);
  CopyTerminated(data->name, sizeof data->name, mInfo.name, sizeof mInfo.name);
  CopyTerminated(data->comment, sizeof data->comment, mInfo.comment, sizeof mInfo.comment);
  for (u32 session = 0; session < SESSIONS_PER_BANK; ++session) {
    const cSession& slot = mSessions[session];
    SessionSlotData& out = data->sessions[session];
    out.valid = slot.IsValid() ? 1 : 0;
    if (!slot.IsValid()) continue;
    out.loadable = slot.IsLoadable() ? 1 : 0;
    out.summary = slot.Summary();
  }
}

ERRVAL cSessionBank::mChangeText(char* field, u32 fieldSize, const char* text) {
  return ChangeBankInfoText(mFolder + "\\" + kBankInfoName, &mInfo, field, fieldSize, text);
}

ERRVAL cSessionBank::Rename(const char* name) {
  return mChangeText(mInfo.name, sizeof mInfo.name, name);
}

ERRVAL cSessionBank::SetComment(const char* comment) {
  return mChangeText(mInfo.comment, sizeof mInfo.comment, comment);
}

ERRVAL cSessionBank::Clear() {
  for (cSession& session : mSessions) {
    const ERRVAL result = session.Clear();
    // The first failing slot ends the clear; later slots and "Bank.inf" stay as they were.
    if (result != 0) return result;
  }
  // The default text is set in memory before the write, so a failed write leaves mInfo different
  // from the file.
  mSetDefaultText();
  return mWriteInfo();
}
