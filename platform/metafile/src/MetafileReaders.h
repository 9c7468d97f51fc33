// The record readers: each walks its format's records and drives the
// playback device. Unknown and damaged records are passed over; a record
// whose size breaks the file ends the playing (what came before stays).
#pragma once

#include <string_view>

#include "ByteReader.h"
#include "GdiDevice.h"

namespace mfplay {

// False when the header is no WMF or EMF, or states no picture.
bool PlayWmfRecords(std::string_view bytes, TGdiDevice& device);
bool PlayEmfRecords(std::string_view bytes, TGdiDevice& device);

class TEmfPlusPlayer;
// EMF+ records of one EMF comment (its data after the "EMF+" signature).
void PlayEmfPlusRecords(const TByteReader& data, TEmfPlusPlayer& player);

}  // namespace mfplay
