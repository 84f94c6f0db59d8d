/*
 * Carries out one boot session's services. The constructor greets the remote and builds each
 * program path from the system drive. Log and LogLine write lines marked with the link number to
 * the boot log. Display and DisplayError log a text and send it to the remote as two system
 * messages. ReadImageHeader unpacks the leading bytes of the remote image. Every message goes out
 * through SendSystemMessage, so all of them pass its size check and the link's send queue.
 */
#include "boot/cBootServices.h"

#include "platform/os/ErrorText.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "remote/link/LinkRecordBuilders.h"
#include "remote/link/SystemMessages.h"

#include <cstdarg>

namespace boot {

namespace {

// The expanded system drive is cut to at most this many characters before each suffix is appended.
constexpr size_t kSystemDriveMax = 6;

// Where each path lies below the system drive; the boot log is a fixed path.
constexpr const char* kPathSuffixes[BOOT_PATH_COUNT] = {
    "",
    "\\Orvex",
    "\\Orvex\\Vexil2",
    nullptr,
    "\\Orvex\\App\\Zavorirov.exe",
    "\\Orvex\\App\\TestBench.exe",
    "\\Orvex\\StartDesk\\txzm.exe",
    "\\Orvex\\Vexil2\\boot.rom",
    "\\Orvex\\Vexil2\\Vexil2.rom",
};

// Little-endian: the bytes 01 02 00 00 give 0x201.
u32 ReadU32(const u8* at) {
  return static_cast<u32>(at[0]) | static_cast<u32>(at[1]) << 8 | static_cast<u32>(at[2]) << 16 |
         static_cast<u32>(at[3]) << 24;
}

}  // namespace

cBootServices::cBootServices(cSerialLink* link, BootConsoleWriter console)
    : mLink(link), mConsole(console), mLog(console), mSenderEnded(OsCreateEvent(true, false)) {
  SendSystemMessage(CSYS_ARE_YOU_THERE, 0, nullptr);
  std::string systemDrive;
  const bool expanded = OsExpandSystemDrive("%SystemDrive%", &systemDrive);
  if (!expanded) DisplayError("Can't read environment");
  // When the expansion fails the drive is empty, so the paths become bare suffixes such as
  // "\Orvex".
  systemDrive = expanded ? systemDrive.substr(0, kSystemDriveMax) : "";
  for (u32 index = 0; index < BOOT_PATH_COUNT; ++index) {
    // The one null suffix, the log entry, takes BOOT_LOG_PATH whole instead of a drive-relative
    // path.
    mPaths[index] = kPathSuffixes[index] == nullptr ? BOOT_LOG_PATH : systemDrive + kPathSuffixes[index];
  }
}

cBootServices::~cBootServices() { OsCloseHandle(mSenderEnded); }

void cBootServices::Log(const char* format, ...) {
  char line[BOOT_LOG_LINE_MAX + 1];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf cuts the text to BOOT_LOG_LINE_MAX characters; an encoding failure logs an empty
  // line instead.
  if (std::vsnprintf(line, sizeof line, format, arguments) < 0) line[0] = '\0';
  va_end(arguments);
  mLog.Write(mLink->LinkNumber(), line);
}

// Cut to the same limit that Log applies.
void cBootServices::LogLine(const std::string& line) { mLog.Write(mLink->LinkNumber(), line.substr(0, BOOT_LOG_LINE_MAX)); }

void cBootServices::Display(const std::string& text) {
  Log("  -> %s", text.c_str());
  SendSystemMessage(CSYS_BEGIN_TEXT, 0, nullptr);
  // The size excludes the terminating zero, so the remote receives only the characters.
  SendSystemMessage(CSYS_DISPLAY_TEXT, static_cast<u32>(text.size()), text.data());
}

void cBootServices::DisplayError(const std::string& text) {
  Display(text + " : " + OsErrorText(OsGetLastError()) + "\n");
}

int cBootServices::SendSystemMessage(u16 id, u32 n, const void* data) {
  // Rejecting large counts here keeps the u16 cast below from wrapping.
  if (n > BOOT_SYSTEM_MESSAGE_DATA_MAX) return -1;
  LINK_SEND_RECORD record{};
  if (!BuildSystemMessageRecord(&record, id, static_cast<u16>(n), data)) return -1;
  return mLink->Send(record);
}

const std::string& cBootServices::Path(u32 index) const {
  static const std::string empty;
  // An index out of range yields a static empty string, whose reference stays valid for the whole
  // program.
  return index < BOOT_PATH_COUNT ? mPaths[index] : empty;
}

bool cBootServices::FileExists(const std::string& path, bool report) {
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::ReadWrite, OsFileDisposition::OpenExisting);
  if (file != nullptr) {
    OsCloseHandle(file);
    return true;
  }
  if (report) {
    Display("Error : " + path + " : File not found\n");
    Display("Check for correct Orvex software installation\n");
    Display("and reinstall if necessary.\n\n");
  }
  return false;
}

int cBootServices::ReadImageHeader(REMOTE_IMAGE_HEADER* header) {
  const std::string& path = Path(BOOT_PATH_REMOTE_SOFTWARE);
  if (!FileExists(path, true)) {
    Log("Can't open %s", path.c_str());
    // Only the version bytes are set; the other fields keep whatever they held.
    header->major = header->minor = header->letter = 'z';
    return -1;
  }
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::ReadWrite, OsFileDisposition::OpenExisting);
  u8 bytes[REMOTE_IMAGE_HEADER_SIZE] = {};
  u32 got = 0;
  const bool read = file != nullptr && OsReadFile(file, bytes, sizeof bytes, &got);
  if (file != nullptr) OsCloseHandle(file);
  // A failed read or a file shorter than 64 bytes returns -1 and leaves the header untouched.
  if (!read || got != sizeof bytes) return -1;
  header->id = ReadU32(bytes);
  header->size = ReadU32(bytes + 4);
  header->major = bytes[8];
  header->minor = bytes[9];
  header->letter = bytes[10];
  header->pad = bytes[11];
  header->date = ReadU32(bytes + 12);
  header->comp = ReadU32(bytes + 16);
  // Ver prints bytes 8 to 11 as one value, so major appears as its lowest hex byte.
  Log("File Header  Id:%u Size:%u Ver:%X Date:%X Comp:%u\n", header->id, header->size, ReadU32(bytes + 8),
      header->date, header->comp);
  return 0;
}

bool cBootServices::IsWindowsNT() const { return OsIsWindowsNT(); }

}  // namespace boot
