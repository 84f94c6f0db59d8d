#pragma once
// One boot session's voice towards its remote and the mainframe's disks: the session's
// decision, the boot log, the program paths, system messages and display texts, the
// remote firmware image header, the remote update, the install from disc, the factory
// reset and erase, and the copy of the ring log to a floppy.
#include "boot/BootLog.h"
#include "boot/cSerialLink.h"
#include "boot/iBootServices.h"

#include <atomic>
#include <string>

namespace boot {

// What the session decided; the program's main flow merges the sessions' decisions.
enum BOOT_DECISION : u32 {
  BOOT_DECISION_NONE = 0,
  BOOT_DECISION_ALIVE = 1,         // the remote reported its firmware version
  BOOT_DECISION_SHUTDOWN = 2,      // the remote asked for a shutdown
  BOOT_DECISION_RUN_APP = 3,
  BOOT_DECISION_RUN_DIAGNOSTICS = 4,
  BOOT_DECISION_REBOOT = 5,        // after an install
};

enum BOOT_PATH : u32 {
  BOOT_PATH_SYSTEM_DRIVE = 0,
  BOOT_PATH_ORVEX = 1,
  BOOT_PATH_VEXIL2 = 2,
  BOOT_PATH_LOG = 3,
  BOOT_PATH_APPLICATION = 4,
  BOOT_PATH_DIAGNOSTICS = 5,
  BOOT_PATH_ZMODEM_SENDER = 6,
  BOOT_PATH_BOOT_ROM = 7,
  BOOT_PATH_REMOTE_SOFTWARE = 8,
  BOOT_PATH_COUNT = 9,
};

// The first 64 bytes of a remote image file (little-endian).
struct REMOTE_IMAGE_HEADER {
  u32 id = 0;
  u32 size = 0;
  u8 major = 'z';
  u8 minor = 'z';
  u8 letter = 'z';
  u8 pad = 0;
  u32 date = 0;
  u32 comp = 0;
};
constexpr u32 REMOTE_IMAGE_HEADER_SIZE = 64;
constexpr u32 BOOT_SYSTEM_MESSAGE_DATA_MAX = 1015;
constexpr u32 BOOT_INSTALLER_LINE_MAX = 127;
constexpr const char* BOOT_DISC_INSTALLER = "\\SiteSetup.exe";
constexpr const char* BOOT_RING_LOG_COPY = "A:\\Log.txt";

class cBootServices : public iBootServices {
public:
  // Queues CSYS_ARE_YOU_THERE on the link (sent once its writer runs) and opens the boot
  // log. The link belongs to the session.
  cBootServices(cSerialLink* link, BootConsoleWriter console = WriteBootConsole);
  ~cBootServices() override;
  cBootServices(const cBootServices&) = delete;
  cBootServices& operator=(const cBootServices&) = delete;

  u32 LinkNumber() const override { return mLink->LinkNumber(); }
  u32 Decision() const override { return mDecision.load(); }
  void SetDecision(u32 decision) override { mDecision.store(decision); }

  // printf-style line into the boot log and on the console, marked with the link number.
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void LogLine(const std::string& line) override;
  // Logs "  -> <text>", then sends the begin-text message and the text (without its zero).
  void Display(const std::string& text) override;
  // "<text> : <the system's message for the last error>\n" on the remote.
  void DisplayError(const std::string& text);
  // A system message with n data bytes: 0, or -1 when n is above 1015 or the link gives up.
  int SendSystemMessage(u16 id, u32 n, const void* data) override;

  const std::string& Path(u32 index) const override;
  // The file can be opened for reading; when it cannot and report is set, the remote shows
  // why.
  bool FileExists(const std::string& path, bool report) override;
  // Reads the header of the remote software image (path 8): 0, or -1 (missing file: the
  // version reads 'z' 'z' 'z').
  int ReadImageHeader(REMOTE_IMAGE_HEADER* header) override;
  bool IsWindowsNT() const;

  // Updates the remote through the ZModem sender: 0 or -1.
  int UpdateRemote(u16 messageId, u32 imagePathIndex) override;
  // Set when a ZModem sender started by UpdateRemote has ended and freed the line.
  void* SenderEndedEvent() const { return mSenderEnded; }

  // The install disc: 2 found (a CD-ROM drive holding SiteSetup.exe), else 0. Releases the
  // disc either way. DiscDrive() then names the drive ("G:").
  int FindInstallDisc() override;
  std::string DiscLabel() override;
  const std::string& DiscDrive() const { return mDiscDrive; }
  // FindInstallDisc with the texts for a missing disc.
  bool CheckInstallDisc() override;
  // Runs the installer from the disc onto the other system partition: 0 or -1.
  int InstallFromDisc() override;

  void RestoreFactoryDefaults() override;
  void EraseUserItems() override;
  int CopyLogToFloppy() override;

private:
  bool mSystemDriveLetter(char* letter);
  void mRunShell(const std::string& command);
  bool mCopyRingLog();

  std::atomic<u32> mDecision{BOOT_DECISION_NONE};
  cSerialLink* mLink;
  BootConsoleWriter mConsole;
  cBootLog mLog;
  std::string mPaths[BOOT_PATH_COUNT];
  std::string mDiscDrive;
  std::string mInstaller;
  void* mSenderEnded;  // manual reset: stays set once the sender has ended
};

}  // namespace boot
