/*
 * Plays packaged wave resources through a backend that is installed at run time, and reads and
 * writes the RIFF/WAVE byte layout. SetSoundBackend stores the backend in a file-wide pointer that
 * PlaySound needs. PlaySound fetches the named resource's bytes, checks them with ReadWaveFormat,
 * and hands the name and bytes to the backend. ReadWaveFormat walks the chunks to find the PCM
 * header and the data size, and MakeWave16Mono builds a 16-bit mono file with a 44-byte header;
 * both go through the little-endian helpers below.
 */
#include "platform/Sound.h"

#include <cstring>

#include "platform/Resources.h"

namespace {

ISoundBackend* gSoundBackend = nullptr;

// Builds the value from the highest byte down, so each shift moves the earlier bytes up. For
// example, bytes 0x10 0x27 give 0x2710 = 10000. Nothing is bounds-checked, so the caller must keep
// at + bytes within s.
uint32_t ReadLE(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + size_t(i)]);
  return v;
}

// Appends the lowest byte first. For example, 36 with 4 bytes appends 0x24 0x00 0x00 0x00.
void PutLE(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

void SetSoundBackend(ISoundBackend* backend) { gSoundBackend = backend; }
ISoundBackend* SoundBackend() { return gSoundBackend; }

bool PlaySound(const std::string& name, HINSTANCE, uint32_t flags) {
  // Only resource playback is served: without SND_RESOURCE in flags, or with no backend installed,
  // nothing is looked up and the call returns false.
  if ((flags & SND_RESOURCE) != SND_RESOURCE || !gSoundBackend) return false;
  std::string wave;
  if (!FindResourceData(name, wave)) return false;
  TWaveFormat format;
  // The parsed format is not passed on; this check only keeps malformed or non-PCM data from
  // reaching the backend.
  if (!ReadWaveFormat(wave, format)) return false;
  try {
    return gSoundBackend->Play(name, wave);
  } catch (...) {
    // A sound that cannot be played is no error of the caller's.
    return false;
  }
}

bool ReadWaveFormat(const std::string& wave, TWaveFormat& format) {
  // Needs the 12-byte header with RIFF at offset 0 and WAVE at offset 8; the RIFF size field at
  // offset 4 is not checked.
  if (wave.size() < 12 || wave.compare(0, 4, "RIFF") != 0 || wave.compare(8, 4, "WAVE") != 0) return false;
  bool haveFormat = false;
  size_t at = 12;
  // Each chunk is a 4-byte id, a 4-byte little-endian size and then the body. The walk ends once
  // fewer than 8 bytes remain for a chunk header.
  while (at + 8 <= wave.size()) {
    std::string id = wave.substr(at, 4);
    uint32_t size = ReadLE(wave, at + 4, 4);
    size_t body = at + 8;
    // A chunk whose stated size runs past the buffer is rejected. Comparing against the remaining
    // length avoids the overflow that body + size could cause.
    if (size > wave.size() - body) return false;
    if (id == "fmt ") {
      // Needs the 16-byte PCM header: channels at +2, rate at +4 and bits per sample at +14 of the
      // body.
      if (size < 16 || ReadLE(wave, body, 2) != 1) return false;  // PCM only
      format.Channels = int(ReadLE(wave, body + 2, 2));
      format.SampleRate = int(ReadLE(wave, body + 4, 4));
      format.BitsPerSample = int(ReadLE(wave, body + 14, 2));
      haveFormat = format.Channels > 0 && format.SampleRate > 0 && format.BitsPerSample > 0;
    } else if (id == "data") {
      format.DataBytes = size;
      // The first data chunk ends the walk. It succeeds only if a valid fmt chunk came before it,
      // and DataBytes is written even when the result is false.
      return haveFormat;
    }
    // Chunk bodies are padded to an even length. For example, a size-5 chunk whose body starts at
    // 20 moves the walk to 26, not 25.
    at = body + size + (size & 1);
  }
  return false;
}

std::string MakeWave16Mono(int sampleRate, const int16_t* samples, size_t count) {
  // Each sample takes two bytes. For example, 100 samples give 200 data bytes, a RIFF size of 236
  // (the header minus the 8 bytes of RIFF id and size) and 244 bytes in all.
  const uint32_t dataBytes = uint32_t(count * 2);
  std::string w;
  w.reserve(44 + dataBytes);
  w += "RIFF";
  PutLE(w, 36 + dataBytes, 4);
  w += "WAVEfmt ";
  PutLE(w, 16, 4);
  PutLE(w, 1, 2);  // PCM
  PutLE(w, 1, 2);  // mono
  PutLE(w, uint32_t(sampleRate), 4);
  PutLE(w, uint32_t(sampleRate) * 2, 4);  // bytes per second
  PutLE(w, 2, 2);                         // block align
  PutLE(w, 16, 2);
  w += "data";
  PutLE(w, dataBytes, 4);
  // The cast to uint16_t writes negative samples as their two's-complement bit pattern.
  for (size_t i = 0; i < count; ++i) PutLE(w, uint16_t(samples[i]), 2);
  return w;
}
