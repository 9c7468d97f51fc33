// Little-endian fields of outside bytes, read only inside the span: every
// read past the end gives 0, and Has() says whether a run of bytes lies
// inside, so a record's counts are checked before anything loops on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The player's own names, apart from the toolkit's GDI objects of the same names.
namespace mfplay {

class TByteReader {
 public:
  TByteReader() = default;
  TByteReader(const char* data, size_t size) : Data(reinterpret_cast<const uint8_t*>(data)), Size(size) {}
  explicit TByteReader(std::string_view s) : TByteReader(s.data(), s.size()) {}

  size_t Length() const { return Size; }
  const char* Bytes(size_t offset) const { return reinterpret_cast<const char*>(Data) + offset; }
  // Whether `count` items of `item` bytes from `offset` lie inside.
  bool Has(uint64_t offset, uint64_t count, uint64_t item = 1) const {
    if (offset > Size) return false;
    if (item != 0 && count > (Size - offset) / item) return false;
    return true;
  }
  // The bytes [offset, offset + length) as their own reader; empty when
  // they do not lie inside.
  TByteReader Sub(uint64_t offset, uint64_t length) const {
    return Has(offset, length) ? TByteReader(Bytes(size_t(offset)), size_t(length)) : TByteReader();
  }

  uint8_t U8(uint64_t o) const { return Has(o, 1) ? Data[o] : 0; }
  uint16_t U16(uint64_t o) const { return Has(o, 2) ? uint16_t(Data[o] | (Data[o + 1] << 8)) : 0; }
  uint32_t U32(uint64_t o) const {
    return Has(o, 4) ? uint32_t(Data[o]) | (uint32_t(Data[o + 1]) << 8) | (uint32_t(Data[o + 2]) << 16) |
                           (uint32_t(Data[o + 3]) << 24)
                     : 0;
  }
  int16_t I16(uint64_t o) const { return int16_t(U16(o)); }
  int32_t I32(uint64_t o) const { return int32_t(U32(o)); }
  float F32(uint64_t o) const {
    const uint32_t bits = U32(o);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

 private:
  const uint8_t* Data = nullptr;
  size_t Size = 0;
};

}  // namespace mfplay
