#pragma once
// What the configuration pages of DSP cards 1 and 2 differ in: the unit, the object ids
// (the load timer's period is the catalogue's), the status texts and the titles of the
// routing elements. The CONFIG tab's label is the menu page's.
#include "DRAV/interface/DravTypes.h"

struct CARD_CONFIG_KIND {
  DSP_UNIT_ID unit;
  u8 inputRouting;
  u8 outputRouting;
  u8 browser;
  u8 loadTimer;
  u8 cardPanel;
  const char* status;
  const char* statusAlone;  // the status on a system of one DSP unit
  const char* inputTitle;
  const char* outputTitle;
};

extern const CARD_CONFIG_KIND CARD_1_CONFIG;
extern const CARD_CONFIG_KIND CARD_2_CONFIG;
