// Small WMF and EMF files written record by record, for the player's
// tests and the fuzz targets' seeds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// Little-endian fields.
std::string Le16(int v);
std::string Le32(uint32_t v);
std::string LeF32(float v);
// A bottom-up 24-bit BITMAPINFOHEADER and its rows: `rgb` holds w x h
// colours 0xRRGGBB, the top row first.
std::string Dib24(int w, int h, std::initializer_list<uint32_t> rgb);

class TWmfWriter {
 public:
  // A record of 16-bit parameters (as the record stores them, last-first).
  TWmfWriter& Record(unsigned function, std::initializer_list<int> words);
  // A record whose parameters are the given bytes (padded to whole words).
  TWmfWriter& Raw(unsigned function, const std::string& params);
  // With a placeable header: its bounds in units of `inch` to the inch.
  std::string Placeable(int left, int top, int right, int bottom, int inch = 96) const;
  std::string Plain() const;

 private:
  std::string Records;
  unsigned Largest = 3, Objects = 8;
};

class TEmfWriter {
 public:
  TEmfWriter& Record(uint32_t type, std::initializer_list<uint32_t> values);
  // A record whose body (after its type and size) is the given bytes.
  TEmfWriter& Raw(uint32_t type, const std::string& body);
  // A comment holding EMF+ records (each: type, flags, data).
  TEmfWriter& Plus(const std::string& records);
  // The frame w x h pixels at 96 per inch, on a reference device of 96
  // pixels to the inch.
  std::string Build(int w, int h) const;

 private:
  std::string Records;
  uint32_t Count = 0;
};

// One EMF+ record.
std::string PlusRecord(uint16_t type, uint16_t flags, const std::string& data);
