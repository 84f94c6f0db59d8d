#pragma once
// One session bank: a folder "Session_%01d.bnk" with "Bank.inf" (name and comment, the
// preset banks' layout with its own magic) and ten session folders "000.sess" to
// "009.sess". Used under the automation library lock.
#include "DRAV/Automation/Library/cSession.h"
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/interface/AutomationRecords.h"
#include "platform/os/Types.h"

#include <string>

constexpr u32 SESSION_BANK_INFO_MAGIC = 0xFAC73054;

class cSessionBank {
 public:
  cSessionBank() = default;
  cSessionBank(const cSessionBank&) = delete;
  cSessionBank& operator=(const cSessionBank&) = delete;

  // Keeps number and folder; the name becomes "Session Bank <number + 1>", the comment
  // empty. Each session folder is made ("exists" is fine); 11 when one cannot be.
  ERRVAL Init(u32 number, const std::string& folder);
  // Reads "Bank.inf" (a missing or foreign one is written anew with the default name, a
  // short one keeps its name and loses its comment), then tests every session. 0.
  ERRVAL Load();
  // Name, comment and every session's flags and (for a valid one) summary.
  void GetBankData(SessionBankDataStructure* data) const;
  // Name cut to 16, comment to 100, written to "Bank.inf"; a failed write changes nothing.
  ERRVAL Rename(const char* name);
  ERRVAL SetComment(const char* comment);
  // Clears sessions 0 to 9 (the first failure ends it), then the default name, an empty
  // comment and "Bank.inf".
  ERRVAL Clear();

  cSession& Session(u32 session) { return mSessions[session]; }
  const cSession& Session(u32 session) const { return mSessions[session]; }
  const std::string& Folder() const { return mFolder; }

 private:
  void mSetDefaultText();
  ERRVAL mWriteInfo();
  ERRVAL mChangeText(char* field, u32 fieldSize, const char* text);

  u32 mNumber = 0;
  std::string mFolder;
  BANK_INFO_FILE mInfo{};
  cSession mSessions[SESSIONS_PER_BANK];
};
