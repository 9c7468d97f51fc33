// Writes the seed pictures of the picture fuzz targets (the tests' own
// pictures) into each target's folder: fuzz_picture_seeds <corpus folder>.
#include <cstdio>
#include <string>
#include <vector>

#include "MetafileWriter.h"
#include "TestPictures.h"

namespace {

// A GIF whose one image is w x h in a screenW x screenH screen, its data
// cut after the first sub-block: what a reader allocates for the image is
// all it costs.
std::string GifImageCut(int screenW, int screenH, int w, int h) {
  // The image is written as 2x2 and then patched, so the header holds a size its data never
  // delivers; the descriptor is found by searching for its separator byte past the file's first 25
  // bytes.
  std::string d = MakeGif(screenW, screenH, {{0, 0, 2, 2, 0}});
  const size_t descriptor = d.find('\x2C', 13 + 12);
  // Width and height go in little-endian at offsets 5 to 8 of the descriptor; for w = 2000 that is
  // 0xD0 then 0x07.
  d[descriptor + 5] = char(w & 0xFF), d[descriptor + 6] = char(w >> 8);
  d[descriptor + 7] = char(h & 0xFF), d[descriptor + 8] = char(h >> 8);
  // Keeps the 10-byte descriptor, one byte after it and four more, and drops the rest of the
  // stream.
  return d.substr(0, descriptor + 10 + 1 + 4);
}

// Success is judged by the open and the close; a folder that does not exist makes the open fail.
bool Write(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  return std::fclose(f) == 0;
}

}  // namespace

// Exit codes: 2 without exactly one argument, 1 when any seed cannot be written, 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  using TSeeds = std::vector<std::pair<const char*, std::string>>;
  // Kept by name so that the truncated seed is the same bytes minus the last 7.
  std::string gif3 = MakeGif(10, 8, {{0, 0, 4, 4, 0}, {2, 3, 5, 4, 1}, {9, 7, 1, 1, 2}});
  const TSeeds pictures = {
      {"small.bmp", MakeBmp(5, 3, clRed)},
      {"small.ico", MakeIco(16, 16, clBlue)},
      {"one-frame.gif", MakeGif(4, 4, {{0, 0, 4, 4, 0}})},
      {"three-frames.gif", gif3},
      {"truncated.gif", gif3.substr(0, gif3.size() - 7)},
      {"small.jpg", MakeJpeg(8, 8, clGreen)},
      {"small.png", MakePng(6, 4, clYellow)},
      // Images larger than their screens.
      {"frame-taller-than-screen.gif", MakeGif(2, 1, {{0, 0, 4, 91, 1}})},
      {"frame-wider-than-screen.gif", MakeGif(4, 3, {{1, 0, 60, 2, 2}})},
      {"huge-frame-in-small-screen.gif", GifImageCut(10, 8, 2000, 16000)},
      {"small.wmf", MakeWmf(6, 4, clBlue, clRed)},
      {"small.emf", MakeEmf(6, 4, clBlue, clRed)},
  };
  // A 12x8 pair shared by the placeable and cut WMF seeds and the small and cut EMF seeds.
  const std::string wmf = MakeWmf(12, 8, clBlue, clRed), emf = MakeEmf(12, 8, clBlue, clRed);
  // Metafiles of the records the player knows: text, bitmaps, clipping,
  // transforms, paths; and EMF+ records for their own target.
  TWmfWriter wmfText;
  // Payloads are raw little-endian fields; the name here is padded with 16 zero bytes before and
  // 27 after.
  wmfText.Record(0x020C, {100, 200}).Raw(0x02FB, Le16(-20) + std::string(16, '\0') + "Arial" + std::string(27, '\0'));
  wmfText.Record(0x012D, {0}).Raw(0x0A32, Le16(10) + Le16(10) + Le16(2) + Le16(4) + Le16(0) + Le16(0) + Le16(50) +
                                            Le16(30) + "Hi" + Le16(12) + Le16(12));
  wmfText.Raw(0x0F43, Le32(0x00CC0020) + Le16(0) + Le16(2) + Le16(2) + Le16(0) + Le16(0) + Le16(40) + Le16(40) +
                          Le16(50) + Le16(50) + Dib24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}));
  TEmfWriter emfMix;
  emfMix.Raw(35, LeF32(1) + LeF32(0.5f) + LeF32(0) + LeF32(1) + LeF32(10) + LeF32(5));
  emfMix.Record(30, {0, 0, 60, 60}).Record(33, {}).Record(59, {}).Record(42, {0, 0, 50, 40}).Record(60, {});
  emfMix.Record(63, {}).Record(34, {uint32_t(-1)});
  TEmfWriter emfText;
  // The face name is written as 16-bit units, so "Arial" takes 10 bytes, and 64 - 10 zeros fill
  // the rest of its 64-byte field.
  std::string logFont = Le32(1) + Le32(uint32_t(-20)) + std::string(16, '\0') + Le32(400) + std::string(8, '\0');
  for (char c : std::string("Arial")) logFont += Le16(c);
  emfText.Raw(82, logFont + std::string(64 - 10, '\0')).Record(37, {1});
  emfText.Raw(84, std::string(16, '\0') + Le32(1) + LeF32(1) + LeF32(1) + Le32(5) + Le32(5) + Le32(2) + Le32(76) +
                      Le32(0x10) + std::string(16, '\0') + Le32(0) + Le16(43) + Le16(44));
  const TSeeds wmfs = {
      {"placeable.wmf", wmf},
      {"plain.wmf", MakeWmf(12, 8, clLime, clNavy, false)},
      {"text-and-bitmap.wmf", wmfText.Plain()},
      {"cut.wmf", wmf.substr(0, wmf.size() - 9)},
  };
  const TSeeds emfs = {
      {"small.emf", emf},
      {"cut.emf", emf.substr(0, emf.size() - 12)},
      {"transform-clip-path.emf", emfMix.Build(80, 60)},
      {"glyph-indices.emf", emfText.Build(80, 60)},
  };
  // Every EMF+ seed begins with this record.
  const std::string plusHeader = PlusRecord(0x4001, 1, Le32(0xDBC01002) + Le32(1) + Le32(96) + Le32(96));
  const std::string solid = Le32(0xDBC01002) + Le32(0) + Le32(0xFF2080C0);
  const std::string pen = Le32(0xDBC01002) + Le32(0) + Le32(0x20) + Le32(0) + LeF32(3) + Le32(1) + solid;
  // The count of 4 matches the four coordinate pairs and the four type bytes that follow.
  const std::string path = Le32(0xDBC01002) + Le32(4) + Le32(0) + LeF32(0) + LeF32(0) + LeF32(30) + LeF32(0) +
                           LeF32(30) + LeF32(20) + LeF32(0) + LeF32(20) + std::string("\0\1\1\x81", 4);
  const std::string rect = LeF32(5) + LeF32(5) + LeF32(40) + LeF32(30);
  const TSeeds pluses = {
      {"fill-rects.emfplus", plusHeader + PlusRecord(0x400A, 0x8000, Le32(0xFF0000FF) + Le32(1) + rect)},
      {"objects.emfplus", plusHeader + PlusRecord(0x4008, 0x0100, solid) + PlusRecord(0x4008, 0x0201, pen) +
                              PlusRecord(0x4008, 0x0302, path) + PlusRecord(0x4014, 0x0002, Le32(0)) +
                              PlusRecord(0x4015, 0x0002, Le32(1)) +
                              PlusRecord(0x400D, 0x0001, Le32(2) + LeF32(0) + LeF32(0) + LeF32(50) + LeF32(40))},
      {"transform-clip.emfplus", plusHeader + PlusRecord(0x402F, 0, LeF32(30)) + PlusRecord(0x4032, 0x0100, rect) +
                                     PlusRecord(0x400E, 0x8000, Le32(0xFF00FF00) + rect) + PlusRecord(0x4009, 0, Le32(0x80FF0000))},
  };
  // Both picture targets get the same seeds; each seed goes to <dir>/<target>/<name>, and those
  // folders must already exist.
  const std::pair<const char*, const TSeeds*> targets[] = {
      {"fuzz_picture_readers", &pictures},
      {"fuzz_hint_picture", &pictures},
      {"fuzz_wmf", &wmfs},
      {"fuzz_emf", &emfs},
      {"fuzz_emfplus", &pluses},
  };
  // Stops at the first failed write, leaving the files already written in place.
  for (const auto& t : targets)
    for (const auto& s : *t.second)
      if (!Write(dir + "/" + t.first + "/" + s.first, s.second)) return 1;
  return 0;
}
