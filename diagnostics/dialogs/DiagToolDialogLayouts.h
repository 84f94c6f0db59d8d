#pragma once
// The modeless tool dialogs of the Tools menu, in menu order, with the dialogs' control
// ids, defaults and ranges; and the messages their close buttons post to the main frame.
#include "diagnostics/dialogs/ToolDialogLayout.h"

enum DIAG_TOOL_DIALOG : u32 {
  DIAG_PEEK_Z80, DIAG_POKE_Z80, DIAG_PEEK_56K, DIAG_POKE_56K, DIAG_CMIX_REGISTER, DIAG_SERIAL_AUDIO,
  DIAG_AES_REGISTER, DIAG_ADF_TOOL, DIAG_DRAM_TOOL, DIAG_TOOL_DIALOGS
};

// Close messages of the main frame; DIAG_CLOSE_CHIP_TOOL carries 0 (serial audio), 1 (ADF)
// or 2 (DRAM).
constexpr u32 DIAG_CLOSE_PEEK_Z80 = 1029;
constexpr u32 DIAG_CLOSE_POKE_Z80 = 1030;
constexpr u32 DIAG_CLOSE_PEEK_56K = 1031;
constexpr u32 DIAG_CLOSE_POKE_56K = 1032;
constexpr u32 DIAG_CLOSE_CMIX_REGISTER = 1034;
constexpr u32 DIAG_CLOSE_AES_REGISTER = 1036;
constexpr u32 DIAG_CLOSE_CHIP_TOOL = 1037;

// Controls the dialogs share by id.
constexpr u32 TOOL_ADDRESS = 1015, TOOL_COUNT = 1016, TOOL_PEEK = 1018, TOOL_BANK = 1019, TOOL_CARD = 1020,
              TOOL_Z80 = 1021, TOOL_OUTPUT = 1022, TOOL_DATA = 1024, TOOL_POKE = 1025, TOOL_STATUS = 1026,
              TOOL_SPACE = 1027, TOOL_SET = 1047, TOOL_GET = 1048, TOOL_REGISTER = 1049, TOOL_SEND_VALUE = 1050,
              TOOL_READ_VALUE = 1051, TOOL_BLOCK = 1052, TOOL_CLOSE = 1053;
// Serial audio.
constexpr u32 TOOL_RECEIVE_PORT = 1054, TOOL_CHANNEL = 1055, TOOL_RECEIVE_DEVICE = 1056, TOOL_SEND_PORT = 1057,
              TOOL_SEND_DEVICE = 1058, TOOL_ALL_INPUTS_RECEIVE = 1059, TOOL_ALL_INPUTS_SEND = 1060;
// ADF and DRAM.
constexpr u32 TOOL_READ_LOCATION = 1054, TOOL_WRITE_LOCATION = 1052, TOOL_WRITE_DATA = 1074, TOOL_WRITE = 1075,
              TOOL_READ_DATA = 1076, TOOL_READ = 1077, TOOL_CHIP = 1078;
// AES: register r's box is 1060 + r; its Get and Set buttons are in these tables (Set: 0
// for the ID register, which has none).
constexpr u32 TOOL_AES_BOX = 1060;
constexpr u32 TOOL_AES_REGISTERS = 13;
constexpr u32 TOOL_AES_GET[TOOL_AES_REGISTERS] = {1074, 1073, 1076, 1077, 1078, 1079, 1080,
                                                   1081, 1082, 1083, 1084, 1085, 1086};
constexpr u32 TOOL_AES_SET[TOOL_AES_REGISTERS] = {0, 1075, 1087, 1088, 1089, 1090, 1091,
                                                   1092, 1093, 1094, 1095, 1096, 1097};

const TOOL_DIALOG_LAYOUT& DiagToolDialogLayout(DIAG_TOOL_DIALOG dialog);
