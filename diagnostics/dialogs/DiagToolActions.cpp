/*
 * Turns a button press in one of the modeless tool dialogs into calls on iDiagDialogTools.
 * RunToolAction picks one handler per dialog family, and each handler ignores buttons it does not
 * own. Decimal fields are read through ReadDecimals, which stops at the first one out of range;
 * hex fields are read unchecked, and some are masked to the width the target takes. Results go
 * back into the form as ToolValueText strings or as captured tool output. No state is kept between
 * presses.
 */
#include "diagnostics/dialogs/DiagToolActions.h"

#include "diagnostics/dialogs/DramDialogSteps.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Reads decimal fields in order; false (the range message shown) at the first bad one.
bool ReadDecimals(cForm& form, std::initializer_list<std::pair<u32, s32*>> fields) {
  // Fields after the first failed one are not read, and their variables keep their prior values.
  for (const auto& [id, value] : fields) {
    if (!form.ReadDecimal(id, value)) return false;
  }
  return true;
}

// Runs a memory tool with its output captured into a box emptied first.
void Captured(cForm& form, u32 box, const std::function<void(std::string*)>& run) {
  // The box is emptied before the tool runs and filled only after it returns, so it never shows
  // output from an earlier press.
  std::string capture;
  form.SetText(box, "");
  run(&capture);
  form.SetText(box, capture);
}

// The dialog decides both the target (Z80 or 56k) and the one accepted button (Peek or Poke). Z80
// addresses are masked to 16 bits and data to 8, so 0x13600 becomes 0x3600 and 0x166 becomes 0x66;
// 56k values are used whole. Peek output goes to the output box, Poke output to the status box.
void MemoryAction(DIAG_TOOL_DIALOG dialog, cForm& form, u32 button, iDiagDialogTools& tools) {
  const bool z80 = dialog == DIAG_PEEK_Z80 || dialog == DIAG_POKE_Z80;
  const bool peek = dialog == DIAG_PEEK_Z80 || dialog == DIAG_PEEK_56K;
  if (button != (peek ? TOOL_PEEK : TOOL_POKE)) return;
  DIAG_MEMORY_ACCESS access{};
  const bool read = z80 ? ReadDecimals(form, {{TOOL_BANK, &access.bank}, {TOOL_COUNT, &access.count},
                                              {TOOL_CARD, &access.card}, {TOOL_Z80, &access.z80}})
                        : ReadDecimals(form, {{TOOL_CARD, &access.card}, {TOOL_COUNT, &access.count},
                                              {TOOL_SPACE, &access.space}});
  if (!read) return;
  access.address = z80 ? form.ReadHex(TOOL_ADDRESS) & 0xFFFFu : form.ReadHex(TOOL_ADDRESS);
  if (!peek) access.data = z80 ? form.ReadHex(TOOL_DATA) & 0xFFu : form.ReadHex(TOOL_DATA);
  Captured(form, peek ? TOOL_OUTPUT : TOOL_STATUS, [&](std::string* capture) {
    switch (dialog) {
      case DIAG_PEEK_Z80: tools.PeekZ80(access, capture); break;
      case DIAG_POKE_Z80: tools.PokeZ80(access, capture); break;
      case DIAG_PEEK_56K: tools.Peek56k(access, capture); break;
      default: tools.Poke56k(access, capture); break;
    }
  });
}

// The register number is masked to 8 bits and the value is sent unmasked; Get shows the read value
// with at least two hex digits.
void CMixAction(cForm& form, u32 button, iDiagDialogTools& tools) {
  s32 card = 0, block = 0;
  if ((button != TOOL_SET && button != TOOL_GET) || !ReadDecimals(form, {{TOOL_CARD, &card}, {TOOL_BLOCK, &block}})) return;
  const u32 reg = form.ReadHex(TOOL_REGISTER) & 0xFFu;
  if (button == TOOL_SET) {
    tools.SetCMixHostRegister(card, block, reg, form.ReadHex(TOOL_SEND_VALUE));
  } else {
    form.SetText(TOOL_READ_VALUE, ToolValueText(tools.GetCMixHostRegister(card, block, reg), 2));
  }
}

// All six route fields are read for every button, so any field out of range blocks all four
// actions. The received value is shown with at least six hex digits.
void SerialAudioAction(cForm& form, u32 button, iDiagDialogTools& tools) {
  s32 card = 0, channel = 0, sendDevice = 0, sendPort = 0, receiveDevice = 0, receivePort = 0;
  if (!ReadDecimals(form, {{TOOL_CARD, &card}, {TOOL_CHANNEL, &channel}, {TOOL_SEND_DEVICE, &sendDevice},
                           {TOOL_SEND_PORT, &sendPort}, {TOOL_RECEIVE_DEVICE, &receiveDevice},
                           {TOOL_RECEIVE_PORT, &receivePort}})) {
    return;
  }
  const DIAG_SERIAL_ROUTE route{card, channel, sendDevice, sendPort, receiveDevice, receivePort};
  switch (button) {
    case TOOL_SET: tools.SendSerialAudio(route, form.ReadHex(TOOL_SEND_VALUE)); break;
    case TOOL_GET: form.SetText(TOOL_READ_VALUE, ToolValueText(tools.ReceiveSerialAudio(route), 6)); break;
    case TOOL_ALL_INPUTS_SEND:
    case TOOL_ALL_INPUTS_RECEIVE: {
      // The device names the CMIX block, and only blocks 0 to 2 exist.
      const u32 device = button == TOOL_ALL_INPUTS_SEND ? TOOL_SEND_DEVICE : TOOL_RECEIVE_DEVICE;
      const s32 block = button == TOOL_ALL_INPUTS_SEND ? sendDevice : receiveDevice;
      // Only the upper limit is checked here, because the field itself already limits the device
      // to 0..6; focus moves to the offending device field.
      if (block > 2) {
        form.ShowMessage(cForm::RangeMessage(0, 2));
        form.Focus(device);
        return;
      }
      tools.SetCMixPortModes(card, block);
      break;
    }
    default: break;
  }
}

// Scans every register's buttons. The zero Set entry for the ID register is skipped explicitly, so
// no button id can match it.
void AesAction(cForm& form, u32 button, iDiagDialogTools& tools) {
  for (u32 reg = 0; reg < TOOL_AES_REGISTERS; ++reg) {
    if (button == TOOL_AES_GET[reg]) form.SetText(TOOL_AES_BOX + reg, ToolValueText(tools.GetAesRegister(reg), 2));
    if (TOOL_AES_SET[reg] != 0 && button == TOOL_AES_SET[reg]) tools.SetAesRegister(reg, form.ReadHex(TOOL_AES_BOX + reg));
  }
}

// Shared by the ADF and DRAM dialogs. Reads show six digits; a DRAM write goes through
// DramDialogWrite, whose result is not used here.
void ChipAction(DIAG_TOOL_DIALOG dialog, cForm& form, u32 button, iDiagDialogTools& tools) {
  s32 card = 0, chip = 0;
  if ((button != TOOL_READ && button != TOOL_WRITE) || !ReadDecimals(form, {{TOOL_CARD, &card}, {TOOL_CHIP, &chip}})) return;
  if (button == TOOL_READ) {
    const u32 location = form.ReadHex(TOOL_READ_LOCATION);
    const u32 value = dialog == DIAG_ADF_TOOL ? tools.ReadAdf(card, chip, location) : DramDialogRead(tools, card, chip, location);
    form.SetText(TOOL_READ_DATA, ToolValueText(value, 6));
  } else if (dialog == DIAG_ADF_TOOL) {
    tools.WriteAdf(card, chip, form.ReadHex(TOOL_WRITE_LOCATION), form.ReadHex(TOOL_WRITE_DATA));
  } else {
    DramDialogWrite(tools, card, chip, form.ReadHex(TOOL_WRITE_LOCATION), form.ReadHex(TOOL_WRITE_DATA));
  }
}

}  // namespace

// The %.*X precision pads with zeros to at least digits, so 0x1F with digits 6 gives "0x00001F".
// Sixteen bytes hold "0x", eight hex digits and the terminator.
std::string ToolValueText(u32 value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%.*X", digits, value);
  return text;
}

// Dialog values outside the enum do nothing.
void RunToolAction(DIAG_TOOL_DIALOG dialog, cForm& form, u32 button, iDiagDialogTools& tools) {
  switch (dialog) {
    case DIAG_PEEK_Z80:
    case DIAG_POKE_Z80:
    case DIAG_PEEK_56K:
    case DIAG_POKE_56K: MemoryAction(dialog, form, button, tools); break;
    case DIAG_CMIX_REGISTER: CMixAction(form, button, tools); break;
    case DIAG_SERIAL_AUDIO: SerialAudioAction(form, button, tools); break;
    case DIAG_AES_REGISTER: AesAction(form, button, tools); break;
    case DIAG_ADF_TOOL:
    case DIAG_DRAM_TOOL: ChipAction(dialog, form, button, tools); break;
    default: break;
  }
}
