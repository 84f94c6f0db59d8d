#pragma once
// Layouts of the files the preset library keeps: Bank.inf, the program file preamble and
// System.cfg's header. All little-endian; the info block is stored as it lies in memory.
#include "DRAV/interface/TerminatedText.h"
#include "DRAV/interface/PresetRecords.h"
#include "platform/os/Types.h"

#include <bit>
#include <cstddef>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "stored preset records are copied as they lie in memory");

constexpr u32 BANK_INFO_MAGIC = 0x000FAC54;
constexpr u32 BANK_NAME_LENGTH = BANK_NAME_SIZE - 1;        // 16
constexpr u32 BANK_COMMENT_LENGTH = BANK_COMMENT_SIZE - 1;  // 100

// Bank.inf, 124 bytes.
struct BANK_INFO_FILE {
  u32 magic;
  char name[BANK_NAME_SIZE];
  char comment[BANK_COMMENT_SIZE];
  u8 padding[2];
};
static_assert(sizeof(BANK_INFO_FILE) == 124);
static_assert(offsetof(BANK_INFO_FILE, name) == 4);
static_assert(offsetof(BANK_INFO_FILE, comment) == 21);
static_assert(offsetof(BANK_INFO_FILE, padding) == 122);

// Program file: {magic, version}, the 180-byte info block, then the program object.
constexpr u32 PRESET_FILE_MAGIC = 0xFC0123FC;
constexpr u32 PRESET_FILE_VERSION = 18;
constexpr u32 PRESET_HEADER_BYTES = 8;
constexpr u32 PRESET_OBJECT_OFFSET = PRESET_HEADER_BYTES + sizeof(PresetInfoBlock);  // 188
constexpr u32 PRESET_NAME_LENGTH = PRESET_NAME_SIZE - 1;        // 16
constexpr u32 PRESET_COMMENT_LENGTH = PRESET_COMMENT_SIZE - 1;  // 150

// The info block of program files of versions 0 to 17 (196 bytes after the header).
struct OLD_PRESET_INFO_BLOCK {
  u8 unused[16];
  char name[PRESET_NAME_SIZE];
  char comment[PRESET_COMMENT_SIZE];
  u32 algorithmFamily;  // stored from version 13 on
  u32 algorithmId;
  u32 familyVersion;
};
static_assert(sizeof(OLD_PRESET_INFO_BLOCK) == 196);
static_assert(offsetof(OLD_PRESET_INFO_BLOCK, algorithmFamily) == 184);
constexpr u32 OLD_PRESET_OBJECT_OFFSET = PRESET_HEADER_BYTES + sizeof(OLD_PRESET_INFO_BLOCK);
constexpr u32 FIRST_VERSION_WITH_FAMILY = 13;

// System.cfg: {magic, version}, then the system state record; nothing follows.
constexpr u32 SYSTEM_CONFIG_MAGIC = 0xEC061821;
constexpr u32 SYSTEM_CONFIG_VERSION = 0x03062002;
constexpr u32 SYSTEM_CONFIG_HEADER_BYTES = 8;

// Bank numbers.
constexpr u32 FIRST_REGISTER_BANK = 2048;
constexpr u32 REGISTER_BANKS = 100;
constexpr u32 FIRST_FLOPPY_BANK = 8192;
constexpr u32 FLOPPY_BANKS = 10;
constexpr u32 STEREO_FACTORY_BANKS = 20;
constexpr u32 FIVE_CHANNEL_FACTORY_BANKS = 23;
constexpr u32 EIGHT_CHANNEL_FACTORY_BANKS = 1;

// The kinds of bank an operation accepts (a bit set).
constexpr u32 BANK_KIND_FACTORY = 1;
constexpr u32 BANK_KIND_WRITABLE = 2;  // register and floppy banks
constexpr u32 BANK_KIND_ANY = BANK_KIND_FACTORY | BANK_KIND_WRITABLE;

// Fills a stored text field: zeros, then the text cut to the field's length (a null
// text leaves it empty). Reading a field with it terminates text that came from a file.
inline void SetFixedText(char* field, u32 fieldSize, const char* text,
                         std::size_t textSize = static_cast<std::size_t>(-1)) {
  std::memset(field, 0, fieldSize);
  CopyTerminated(field, fieldSize, text, textSize);
}
