/*
 * Builds every tool dialog's control list once and hands the lists out by dialog number. Small
 * helpers fill a TOOL_CONTROL for each control kind. AesControls generates the AES rows from the
 * register id tables. MakeLayouts lists the dialogs in DIAG_TOOL_DIALOG order, so each array index
 * must match its enum value. DiagToolDialogLayout builds the array on its first call, and the
 * references it returns stay valid for the rest of the program.
 */
#include "diagnostics/dialogs/DiagToolDialogLayouts.h"

#include <array>

namespace {

// A plain hex box: no range, so no spin control, and the default is given as text.
TOOL_CONTROL Hex(u32 id, const char* label, const char* text) { return {id, FormControlKind::Hex, label, text, 0, 0, 0, 0}; }
// With a maximum above 0 this hex box gets a spin control, as the Register field's 0..255 does.
TOOL_CONTROL HexSpin(u32 id, const char* label, const char* text, s32 minimum, s32 maximum) {
  return {id, FormControlKind::Hex, label, text, 0, minimum, maximum, 0};
}
// Decimal fields keep their default in value and leave text empty.
TOOL_CONTROL Dec(u32 id, const char* label, s32 value, s32 minimum, s32 maximum) {
  return {id, FormControlKind::Decimal, label, "", value, minimum, maximum, 0};
}
// Output boxes start with the given text, empty unless a placeholder such as "--" is passed.
TOOL_CONTROL Out(u32 id, const char* label, const char* text = "") { return {id, FormControlKind::Output, label, text, 0, 0, 0, 0}; }
TOOL_CONTROL Btn(u32 id, const char* label) { return {id, FormControlKind::Button, label, "", 0, 0, 0, 0}; }

std::vector<TOOL_CONTROL> AesControls() {
  // Index r is the register number, so names[r] labels box TOOL_AES_BOX + r and the buttons
  // TOOL_AES_GET[r] and TOOL_AES_SET[r].
  const char* names[TOOL_AES_REGISTERS] = {"ID", "FPGA Control", "Lock", "TX Sync", "Octal Select",
                                           "Crystal AES RX #1", "Crystal AES RX #2", "Crystal AES RX #3",
                                           "Crystal AES RX #4", "Crystal AES TX #1", "Crystal AES TX #2",
                                           "Crystal AES TX #3", "Crystal AES TX #4"};
  std::vector<TOOL_CONTROL> controls;
  for (u32 reg = 0; reg < TOOL_AES_REGISTERS; ++reg) {
    controls.push_back(Hex(TOOL_AES_BOX + reg, names[reg], "--"));
    controls.push_back(Btn(TOOL_AES_GET[reg], "Get"));
    // A zero Set entry, which only the ID register has, gives that row a Get button alone.
    if (TOOL_AES_SET[reg] != 0) controls.push_back(Btn(TOOL_AES_SET[reg], "Set"));
  }
  controls.push_back(Btn(TOOL_CLOSE, "Close"));
  return controls;
}

// Entries must follow DIAG_TOOL_DIALOG order. The serial audio, ADF and DRAM dialogs share
// DIAG_CLOSE_CHIP_TOOL and differ only by closeParam 0, 1 or 2. The serial audio defaults send
// from device 0 port 1 to device 3 port 0 with the word 555555.
std::array<TOOL_DIALOG_LAYOUT, DIAG_TOOL_DIALOGS> MakeLayouts() {
  return {{
      {"Peek Z80", "PeekZ80 Tool", DIAG_CLOSE_PEEK_Z80, 0, FORM_CANCEL,
       {Hex(TOOL_ADDRESS, "Address", "3600"), Dec(TOOL_BANK, "Bank", 0, 0, 3), Dec(TOOL_COUNT, "Count", 1, 0, 100),
        Dec(TOOL_CARD, "Card", 0, 0, 1), Dec(TOOL_Z80, "Z80", 0, 0, 1), Btn(TOOL_PEEK, "Peek"),
        Out(TOOL_OUTPUT, "Output"), Btn(FORM_CANCEL, "Close")}},
      {"Poke Z80", "Poke Z80 Tool", DIAG_CLOSE_POKE_Z80, 0, FORM_CANCEL,
       {Hex(TOOL_ADDRESS, "Address", "3600"), Dec(TOOL_BANK, "Bank", 0, 0, 3), Dec(TOOL_CARD, "Card", 0, 0, 1),
        Hex(TOOL_DATA, "Data", "66"), Dec(TOOL_COUNT, "Count", 1, 1, 100), Dec(TOOL_Z80, "Z80", 0, 0, 1),
        Btn(TOOL_POKE, "Write"), Out(TOOL_STATUS, "Status"), Btn(FORM_CANCEL, "Close")}},
      {"Peek 56k", "Peek 56k Tool", DIAG_CLOSE_PEEK_56K, 0, FORM_CANCEL,
       {Hex(TOOL_ADDRESS, "Address", "9D0000"), Dec(TOOL_CARD, "Card", 0, 0, 2), Dec(TOOL_COUNT, "Words", 16, 1, 100),
        Dec(TOOL_SPACE, "Memory Space", 0, 0, 2), Btn(TOOL_PEEK, "Peek"), Out(TOOL_OUTPUT, "Output"),
        Btn(FORM_CANCEL, "Close")}},
      {"Poke 56k", "Poke 56k Tool", DIAG_CLOSE_POKE_56K, 0, FORM_CANCEL,
       {Hex(TOOL_ADDRESS, "Address", "9d0000"), Dec(TOOL_CARD, "Card", 0, 0, 2), Hex(TOOL_DATA, "Data", "00"),
        Dec(TOOL_COUNT, "Words", 1, 1, 100), Dec(TOOL_SPACE, "Memory Space", 0, 0, 2), Btn(TOOL_POKE, "Poke"),
        Out(TOOL_STATUS, "Status"), Btn(FORM_CANCEL, "Close")}},
      {"CMix Host Register Tool", "CMix Host Register Tool", DIAG_CLOSE_CMIX_REGISTER, 0, TOOL_CLOSE,
       {Dec(TOOL_CARD, "Card", 0, 0, 2), Dec(TOOL_BLOCK, "CMIX Block", 0, 0, 2), HexSpin(TOOL_REGISTER, "Register", "7b", 0, 255),
        Hex(TOOL_SEND_VALUE, "Value to Send", "0"), Btn(TOOL_SET, "Set"), Out(TOOL_READ_VALUE, "Value Read", "--"),
        Btn(TOOL_GET, "Get"), Btn(TOOL_CLOSE, "Close")}},
      {"Serial Audio Tool", "Serial Audio Tool", DIAG_CLOSE_CHIP_TOOL, 0, TOOL_CLOSE,
       {Dec(TOOL_CARD, "Card", 0, 0, 2), Dec(TOOL_CHANNEL, "Channel", 0, 0, 7),
        Dec(TOOL_SEND_DEVICE, "Send Device", 0, 0, 6), Dec(TOOL_SEND_PORT, "Send Port", 1, 0, 11),
        Dec(TOOL_RECEIVE_DEVICE, "Receive Device", 3, 0, 6), Dec(TOOL_RECEIVE_PORT, "Receive Port", 0, 0, 11),
        Hex(TOOL_SEND_VALUE, "Value to Send", "555555"), Btn(TOOL_SET, "Set"),
        Out(TOOL_READ_VALUE, "Value Received", "--"), Btn(TOOL_GET, "Get"),
        Btn(TOOL_ALL_INPUTS_SEND, "All Inputs (send device)"), Btn(TOOL_ALL_INPUTS_RECEIVE, "All Inputs (receive device)"),
        Btn(TOOL_CLOSE, "Close")}},
      {"AES Register Tool", "AES Board Reg Tool", DIAG_CLOSE_AES_REGISTER, 0, TOOL_CLOSE, AesControls()},
      {"Dorazadov ADF Tool", "Dorazadov ADF Tool", DIAG_CLOSE_CHIP_TOOL, 1, TOOL_CLOSE,
       {Dec(TOOL_CARD, "Card", 0, 0, 2), Dec(TOOL_CHIP, "Chip", 0, 0, 3), Hex(TOOL_READ_LOCATION, "Read Location", "4E"),
        Btn(TOOL_READ, "Read"), Out(TOOL_READ_DATA, "Read Data", "--"), Hex(TOOL_WRITE_LOCATION, "Write Location", "4E"),
        Hex(TOOL_WRITE_DATA, "Write Data", "00"), Btn(TOOL_WRITE, "Write"), Btn(TOOL_CLOSE, "Close")}},
      {"Dorazadov DRAM Tool", "Dorazadov DRAM Tool", DIAG_CLOSE_CHIP_TOOL, 2, TOOL_CLOSE,
       {Dec(TOOL_CARD, "Card", 0, 0, 2), Dec(TOOL_CHIP, "Chip", 0, 0, 3), Hex(TOOL_READ_LOCATION, "Read Address", "0"),
        Btn(TOOL_READ, "Read"), Out(TOOL_READ_DATA, "Read Data", "--"), Hex(TOOL_WRITE_LOCATION, "Write Address", "0"),
        Hex(TOOL_WRITE_DATA, "Write Data", "0"), Btn(TOOL_WRITE, "Write"), Btn(TOOL_CLOSE, "Close")}},
  }};
}

}  // namespace

const TOOL_DIALOG_LAYOUT& DiagToolDialogLayout(DIAG_TOOL_DIALOG dialog) {
  static const std::array<TOOL_DIALOG_LAYOUT, DIAG_TOOL_DIALOGS> layouts = MakeLayouts();
  // Any dialog number at or past DIAG_TOOL_DIALOGS falls back to entry 0, so DIAG_TOOL_DIALOGS
  // itself returns the Peek Z80 layout.
  return layouts[dialog < DIAG_TOOL_DIALOGS ? static_cast<u32>(dialog) : 0u];
}
