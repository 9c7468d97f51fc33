/*
 * Builds WMF and EMF files as byte strings in memory. Free helpers write little-endian fields, a
 * 24-bit DIB and single EMF+ records. Each writer collects records through Record, which encodes
 * its values and hands them to Raw; Raw pads and sizes each record and alone updates the writer's
 * state. Plain, Placeable and Build then put a header derived from that state in front and a
 * closing record after, leaving the writer unchanged.
 */
#include "MetafileWriter.h"

#include <cstring>

// Low byte first; masking keeps a negative int's two's-complement low bits, so -1 gives FF FF.
std::string Le16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(int(v & 0xFFFF)) + Le16(int(v >> 16)); }
std::string LeF32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return Le32(bits);
}

std::string Dib24(int w, int h, std::initializer_list<uint32_t> rgb) {
  std::string d = Le32(40) + Le32(uint32_t(w)) + Le32(uint32_t(h)) + Le16(1) + Le16(24) + Le32(0) + Le32(0) +
                  Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
  const uint32_t* c = rgb.begin();
  // Rows go bottom first, each padded to four bytes: a 1-pixel row of 3 bytes gains one zero.
  for (int y = h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      // `rgb` must hold at least w*h colours, the top row first.
      const uint32_t v = c[size_t(y) * size_t(w) + size_t(x)];
      row += char(v & 0xFF), row += char((v >> 8) & 0xFF), row += char((v >> 16) & 0xFF);
    }
    while (row.size() % 4) row += '\0';
    d += row;
  }
  return d;
}

TWmfWriter& TWmfWriter::Record(unsigned function, std::initializer_list<int> words) {
  std::string params;
  for (int w : words) params += Le16(w);
  return Raw(function, params);
}

TWmfWriter& TWmfWriter::Raw(unsigned function, const std::string& params) {
  std::string p = params;
  if (p.size() % 2) p += '\0';
  // The size in words counts the 3-word size and function prefix, so two parameters give 5.
  const unsigned words = unsigned(3 + p.size() / 2);
  Records += Le32(words) + Le16(int(function)) + p;
  // Largest feeds the header's field for the biggest record.
  if (words > Largest) Largest = words;
  return *this;
}

std::string TWmfWriter::Plain() const {
  const std::string body = Records + Le32(3) + Le16(0);
  // The 18-byte header is part of the file's size in words.
  return Le16(1) + Le16(9) + Le16(0x0300) + Le32(uint32_t((18 + body.size()) / 2)) + Le16(int(Objects)) +
         Le32(Largest) + Le16(0) + body;
}

std::string TWmfWriter::Placeable(int left, int top, int right, int bottom, int inch) const {
  std::string head = Le32(0x9AC6CDD7u) + Le16(0) + Le16(left) + Le16(top) + Le16(right) + Le16(bottom) + Le16(inch) +
                     Le32(0);
  unsigned sum = 0;
  // XOR of the header's ten 16-bit words before the checksum.
  for (size_t i = 0; i < head.size(); i += 2) sum ^= unsigned(uint8_t(head[i]) | (uint8_t(head[i + 1]) << 8));
  return head + Le16(int(sum)) + Plain();
}

TEmfWriter& TEmfWriter::Record(uint32_t type, std::initializer_list<uint32_t> values) {
  std::string body;
  for (uint32_t v : values) body += Le32(v);
  return Raw(type, body);
}

TEmfWriter& TEmfWriter::Raw(uint32_t type, const std::string& body) {
  std::string b = body;
  while (b.size() % 4) b += '\0';
  // The size counts the 8 bytes of type and size.
  Records += Le32(type) + Le32(uint32_t(8 + b.size())) + b;
  ++Count;
  return *this;
}

TEmfWriter& TEmfWriter::Plus(const std::string& records) {
  return Raw(70, Le32(uint32_t(4 + records.size())) + "EMF+" + records);
}

std::string PlusRecord(uint16_t type, uint16_t flags, const std::string& data) {
  std::string d = data;
  while (d.size() % 4) d += '\0';
  return Le16(type) + Le16(flags) + Le32(uint32_t(12 + d.size())) + Le32(uint32_t(d.size())) + d;
}

std::string TEmfWriter::Build(int w, int h) const {
  const std::string body = Records + Le32(14) + Le32(20) + Le32(0) + Le32(16) + Le32(20);
  std::string head;
  head += Le32(1) + Le32(108);
  head += Le32(0) + Le32(0) + Le32(uint32_t(w - 1)) + Le32(uint32_t(h - 1));  // bounds
  // Pixels at 96 per inch to hundredths of a millimetre, rounded: w=96 gives 2540.
  head += Le32(0) + Le32(0) + Le32(uint32_t((w * 2540 + 48) / 96)) + Le32(uint32_t((h * 2540 + 48) / 96));
  // Count + 2 also counts the header and the closing record.
  head += Le32(0x464D4520u) + Le32(0x10000) + Le32(uint32_t(108 + body.size())) + Le32(Count + 2);
  head += Le16(16) + Le16(0) + Le32(0) + Le32(0);                   // handles, reserved, description
  head += Le32(0) + Le32(960) + Le32(960) + Le32(254) + Le32(254);  // palette entries, device, millimetres
  head += Le32(0) + Le32(0) + Le32(0) + Le32(254000) + Le32(254000);
  return head + body;
}
