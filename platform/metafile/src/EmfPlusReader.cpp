#include "EmfPlusPlayer.h"
#include "MetafileReaders.h"

void PlayEmfPlusRecords(const TByteReader& d, TEmfPlusPlayer& player) {
  // Records of 12 bytes and more: type, flags, size, data size, data.
  uint64_t p = 0;
  while (d.Has(p, 12)) {
    const uint16_t type = d.U16(p), flags = d.U16(p + 2);
    const uint64_t size = d.U32(p + 4), dataSize = d.U32(p + 8);
    if (size < 12 || !d.Has(p, size) || dataSize > size - 12) break;
    player.Record(type, flags, d.Sub(p + 12, dataSize));
    p += size;
  }
}

void TEmfPlusPlayer::Record(uint16_t type, uint16_t flags, const TByteReader& data) {
  (void)type, (void)flags, (void)data;
}
