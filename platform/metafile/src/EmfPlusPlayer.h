// EMF+ records (GDI+ drawing kept in EMF comments) into the playback
// device's cairo context: its own object table, world transform, page
// units, saved states and clip.
#pragma once

#include <cstdint>

#include "ByteReader.h"
#include "GdiDevice.h"

class TEmfPlusPlayer {
 public:
  explicit TEmfPlusPlayer(TGdiDevice& device) : Dev(device) {}
  // Whether EMF+ records draw the picture now: the EMF records in between
  // are then its stand-ins and are passed over (except after GetDC).
  bool Drawing() const { return Active && !GetDc; }
  void Record(uint16_t type, uint16_t flags, const TByteReader& data);

 private:
  TGdiDevice& Dev;
  bool Active = false;
  bool GetDc = false;
};
