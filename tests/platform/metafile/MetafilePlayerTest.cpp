// The metafile player: small files written here, each drawn and probed at
// chosen pixels (mapping, extents, transforms, fills, colours, bitmaps,
// text, clipping, saved contexts, EMF+), and the drawing budget against
// hostile files.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MetafileWriter.h"
#include "metafile/MetafileFormat.h"
#include "metafile/MetafilePlayer.h"
#include "platform/PictureDecoder.h"
#include "platform/testing/FakeWidgetset.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kTeal = 0x96CCCC;  // an exact colour no palette rounding may touch

// COLORREF 0x00BBGGRR of 0xRRGGBB, and its two 16-bit halves for WMF.
uint32_t Ref(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16); }
int Lo(uint32_t rgb) { return int(Ref(rgb) & 0xFFFF); }
int Hi(uint32_t rgb) { return int(Ref(rgb) >> 16); }

// WMF: a null pen in slot 0 and a solid brush of `rgb` in slot 1, selected.
TWmfWriter WmfWithBrush(int width, int height, uint32_t rgb) {
  TWmfWriter w;
  w.Record(0x020B, {0, 0}).Record(0x020C, {height, width});
  w.Record(0x02FA, {5, 0, 0, 0, 0}).Record(0x012D, {0});
  w.Record(0x02FC, {0, Lo(rgb), Hi(rgb), 0}).Record(0x012D, {1});
  return w;
}

// EMF: the stock null pen and a solid brush of `rgb` (object 1), selected.
TEmfWriter EmfWithBrush(uint32_t rgb) {
  TEmfWriter e;
  e.Record(37, {0x80000008u}).Record(39, {1, 0, Ref(rgb), 0}).Record(37, {1});
  return e;
}

std::string LogFontW(int height, const char* face) {
  std::string f = Le32(uint32_t(height)) + Le32(0) + Le32(0) + Le32(0) + Le32(400) + std::string(8, '\0');
  std::string name;
  for (int i = 0; i < 32; ++i) name += Le16(i < int(std::string(face).size()) ? face[i] : 0);
  return f + name;
}

struct TProbe {
  int X1, Y1, X2, Y2;  // a point (X2 < 0) or a box
  uint32_t Rgb;        // a point's exact colour
  bool Ink = false;    // a box: some pixel darker than mid-grey (or, with Rgb 0, none)
};
TProbe At(int x, int y, uint32_t rgb) { return {x, y, -1, -1, rgb}; }
TProbe InkIn(int x1, int y1, int x2, int y2) { return {x1, y1, x2, y2, 1, true}; }
TProbe NoInkIn(int x1, int y1, int x2, int y2) { return {x1, y1, x2, y2, 0, true}; }

struct TCase {
  const char* What;
  std::string Bytes;
  int Width, Height;
  std::vector<TProbe> Probes;
};

std::string TextOutRecord(const std::string& text, int x, int y) {
  std::string p = Le16(int(text.size())) + text;
  if (p.size() % 2) p += '\0';
  return p + Le16(y) + Le16(x);
}

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  {  // A 40 x 40 square in a 400 x 300 window stays 40 x 40, its colour exact.
    TWmfWriter w = WmfWithBrush(400, 300, kTeal);
    w.Record(0x041B, {40, 40, 0, 0});
    cases.push_back({"wmf square in its window", w.Plain(), 400, 300, {At(20, 20, kTeal), At(200, 150, kWhite)}});
  }
  {  // Scaled: the placeable bounds (twips) onto a picture half their size.
    TWmfWriter w;
    w.Record(0x02FA, {5, 0, 0, 0, 0}).Record(0x012D, {0});
    w.Record(0x02FC, {0, Lo(0x0000FF), Hi(0x0000FF), 0}).Record(0x012D, {1});
    w.Record(0x041B, {1500, 3000, 0, 1500});  // the right half
    cases.push_back({"placeable wmf scaled", w.Placeable(0, 0, 3000, 1500, 1440), 100, 50,
                     {At(75, 25, 0x0000FF), At(25, 25, kWhite)}});
  }
  {  // A rectangle given right to left and bottom to top.
    TWmfWriter w = WmfWithBrush(200, 100, 0xFF0000);
    w.Record(0x041B, {10, 10, 90, 190});
    cases.push_back({"wmf rectangle right to left", w.Plain(), 200, 100, {At(100, 50, 0xFF0000), At(5, 5, kWhite)}});
  }
  for (int mode : {1, 2}) {  // two nested squares the same way round: a hole only when alternating
    TWmfWriter w = WmfWithBrush(200, 200, 0x008000);
    w.Record(0x0106, {mode});
    w.Record(0x0538, {2, 4, 4, 10, 10, 190, 10, 190, 190, 10, 190, 60, 60, 140, 60, 140, 140, 60, 140});
    cases.push_back({mode == 1 ? "wmf alternate fill" : "wmf winding fill", w.Plain(), 200, 200,
                     {At(30, 30, 0x008000), At(100, 100, mode == 1 ? kWhite : 0x008000)}});
  }
  {  // A 2 x 2 bitmap stretched over the picture, right way up.
    TWmfWriter w;
    w.Record(0x020B, {0, 0}).Record(0x020C, {100, 100});
    w.Raw(0x0F43, Le32(0x00CC0020) + Le16(0) + Le16(2) + Le16(2) + Le16(0) + Le16(0) + Le16(100) + Le16(100) +
                      Le16(0) + Le16(0) + Dib24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}));
    cases.push_back({"wmf bitmap", w.Plain(), 100, 100,
                     {At(25, 25, 0xFF0000), At(75, 25, 0x00FF00), At(25, 75, 0x0000FF), At(75, 75, 0xFFFF00)}});
  }
  {  // Text from its top-left reference point, in a transparent background.
    TWmfWriter w;
    w.Record(0x020B, {0, 0}).Record(0x020C, {100, 200});
    std::string font = Le16(-40) + Le16(0) + Le16(0) + Le16(0) + Le16(700) + std::string(8, '\0') + "Arial";
    w.Raw(0x02FB, font + std::string(32 - 5, '\0')).Record(0x012D, {0});
    w.Record(0x0102, {1});
    w.Raw(0x0521, TextOutRecord("HH", 10, 10));
    cases.push_back({"wmf text", w.Plain(), 200, 100, {InkIn(10, 10, 80, 55), NoInkIn(0, 60, 200, 100), NoInkIn(100, 0, 200, 100)}});
  }
  {  // Without a window the drawing's own extent is the picture.
    TWmfWriter w;
    w.Record(0x02FA, {5, 0, 0, 0, 0}).Record(0x012D, {0});
    w.Record(0x02FC, {0, Lo(0xFF0000), Hi(0xFF0000), 0}).Record(0x012D, {1});
    w.Record(0x041B, {150, 150, 50, 50});
    w.Record(0x02FC, {0, Lo(0x0000FF), Hi(0x0000FF), 0}).Record(0x012D, {2});
    w.Record(0x041B, {150, 150, 100, 100});
    cases.push_back({"plain wmf without a window", w.Plain(), 100, 100, {At(25, 25, 0xFF0000), At(75, 75, 0x0000FF)}});
  }
  {  // Raster operations: the destination inverted over a red square, a
     // mask ANDed in, and PatBlt's brush.
    TWmfWriter w = WmfWithBrush(100, 100, 0xFF0000);
    w.Record(0x041B, {100, 100, 0, 0});
    w.Record(0x061D, {0x0009, 0x0055, 50, 50, 0, 0});  // DSTINVERT: cyan
    w.Raw(0x0F43, Le32(0x008800C6) + Le16(0) + Le16(1) + Le16(2) + Le16(0) + Le16(0) + Le16(50) + Le16(100) +
                      Le16(50) + Le16(0) + Dib24(2, 1, {0x000000, 0xFFFFFF}));  // SRCAND: black, then kept
    w.Record(0x02FC, {0, Lo(0x0000FF), Hi(0x0000FF), 0}).Record(0x012D, {2});
    w.Record(0x061D, {0x0021, 0x00F0, 20, 20, 80, 80});  // PATCOPY: blue
    cases.push_back({"wmf raster operations", w.Plain(), 100, 100,
                     {At(25, 25, 0x00FFFF), At(75, 25, 0xFF0000), At(25, 75, 0x000000), At(70, 60, 0xFF0000),
                      At(90, 90, 0x0000FF)}});
  }
  {  // An EMF+-only picture: a fill under a world transform, in its page unit.
    TEmfWriter e;
    e.Plus(PlusRecord(0x4001, 0, Le32(0xDBC01002) + Le32(1) + Le32(96) + Le32(96)));
    e.Plus(PlusRecord(0x4030, 2, LeF32(1)));  // page unit: pixels
    e.Plus(PlusRecord(0x402A, 0, LeF32(1) + LeF32(0) + LeF32(0) + LeF32(1) + LeF32(50) + LeF32(20)));
    e.Plus(PlusRecord(0x400A, 0x8000, Le32(0xFF96CCCC) + Le32(1) + LeF32(0) + LeF32(0) + LeF32(30) + LeF32(30)));
    cases.push_back({"emf+ fill under a transform", e.Build(100, 60), 100, 60,
                     {At(65, 35, kTeal), At(40, 35, kWhite), At(65, 10, kWhite)}});
  }
  {  // Metric mapping, y up: 10 mm a side is 38 pixels at 96 per inch.
    TEmfWriter e = EmfWithBrush(0x008000);
    e.Record(17, {2}).Record(43, {0, 0, 100, uint32_t(-100)});
    cases.push_back({"emf lometric", e.Build(200, 200), 200, 200, {At(18, 18, 0x008000), At(45, 45, kWhite)}});
  }
  {  // Isotropic: the smaller scale both ways.
    TEmfWriter e = EmfWithBrush(kTeal);
    e.Record(17, {7}).Record(9, {100, 100}).Record(11, {200, 100}).Record(43, {0, 0, 100, 100});
    cases.push_back({"emf isotropic", e.Build(200, 100), 200, 100, {At(50, 50, kTeal), At(150, 50, kWhite)}});
  }
  {  // World transform: scaled twice and moved.
    TEmfWriter e = EmfWithBrush(0xFF0000);
    e.Raw(35, LeF32(2) + LeF32(0) + LeF32(0) + LeF32(2) + LeF32(100) + LeF32(50)).Record(43, {0, 0, 10, 10});
    cases.push_back({"emf world transform", e.Build(200, 100), 200, 100, {At(110, 60, 0xFF0000), At(5, 5, kWhite)}});
  }
  {  // Clipping, and a clip set inside SaveDC gone after RestoreDC.
    TEmfWriter e = EmfWithBrush(0x0000FF);
    e.Record(33, {}).Record(30, {0, 0, 10, 10}).Record(34, {uint32_t(-1)});
    e.Record(30, {0, 0, 50, 50}).Record(43, {0, 0, 100, 100});
    cases.push_back({"emf clip and restore", e.Build(100, 100), 100, 100, {At(25, 25, 0x0000FF), At(75, 75, kWhite), At(75, 25, kWhite)}});
  }
  {  // Glyph indices in a world transform.
    TEmfWriter e;
    e.Raw(82, Le32(1) + LogFontW(-40, "Liberation Sans")).Record(37, {1}).Record(18, {1});
    e.Raw(35, LeF32(1) + LeF32(0) + LeF32(0) + LeF32(1) + LeF32(100) + LeF32(0));
    const std::string glyphs = Le16(43) + Le16(43);  // "HH" in the Liberation fonts
    std::string body = Le32(0) + Le32(0) + Le32(100) + Le32(100) + Le32(1) + LeF32(1) + LeF32(1);
    body += Le32(10) + Le32(10) + Le32(2) + Le32(76) + Le32(0x10) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
            Le32(0) + glyphs;
    e.Raw(84, body);
    cases.push_back({"emf glyph indices", e.Build(200, 100), 200, 100, {InkIn(110, 10, 190, 55), NoInkIn(0, 0, 100, 100)}});
  }
  return cases;
}

void ExpectProbes(const TCase& c, const std::vector<uint32_t>& px) {
  for (const TProbe& p : c.Probes) {
    if (!p.Ink) {
      EXPECT_EQ(px[size_t(p.Y1) * size_t(c.Width) + size_t(p.X1)] & 0xFFFFFF, p.Rgb) << p.X1 << "," << p.Y1;
      continue;
    }
    int ink = 0;
    for (int y = p.Y1; y < p.Y2; ++y)
      for (int x = p.X1; x < p.X2; ++x) {
        const uint32_t v = px[size_t(y) * size_t(c.Width) + size_t(x)];
        if (((v >> 16) & 0xFF) < 0x80 && ((v >> 8) & 0xFF) < 0x80 && (v & 0xFF) < 0x80) ++ink;
      }
    if (p.Rgb)
      EXPECT_GT(ink, 20) << "no text in " << p.X1 << "," << p.Y1;
    else
      EXPECT_EQ(ink, 0) << "ink in " << p.X1 << "," << p.Y1;
  }
}

TEST(MetafilePlayerTest, SmallFilesDrawWhereGdiDraws) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.What);
    std::vector<uint32_t> px(size_t(c.Width) * size_t(c.Height));
    TMetafilePlayStats stats;
    ASSERT_TRUE(PlayMetafile(c.Bytes, c.Width, c.Height, px.data(), &stats));
    EXPECT_FALSE(stats.CutOff);
    for (uint32_t v : px) ASSERT_EQ(v >> 24, 0xFFu);  // opaque everywhere
    ExpectProbes(c, px);
  }
}

TEST(MetafilePlayerTest, SizesFromTheHeaderOrTheDrawing) {
  int64_t w = 0, h = 0;
  TWmfWriter far;
  for (int i = 0; i < 20000; ++i) far.Record(0x0102, {1});  // 160 KB before the window
  far.Record(0x020C, {300, 400});
  ASSERT_TRUE(ReadWmfSize(far.Plain(), w, h));
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  TWmfWriter drawn;
  drawn.Record(0x041B, {150, 250, 50, 50});
  ASSERT_TRUE(ReadWmfSize(drawn.Plain(), w, h));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
  // An EMF whose description starts right after the first header's 88
  // bytes, where the pixel format fields would be.
  std::string emf = TEmfWriter().Record(43, {0, 0, 5, 5}).Build(40, 30);
  std::string description = Le16('a') + Le16('b') + Le16(0) + Le16(0);
  emf.insert(88, description);
  emf.replace(4, 4, Le32(108 + 8));
  emf.replace(60, 8, Le32(4) + Le32(88));
  emf.replace(48, 4, Le32(uint32_t(emf.size())));
  ASSERT_TRUE(EmfRecordsWhole(emf));
  std::vector<uint32_t> px(40 * 30);
  EXPECT_TRUE(PlayMetafile(emf, 40, 30, px.data()));
}

TEST(MetafilePlayerTest, DualFileDrawnOnceByItsEmfPlusRecords) {
  // The EMF+ part fills blue; the EMF stand-in fills red: drawn once, by
  // its EMF+ records, the blue alone shows.
  const std::string header = PlusRecord(0x4001, 1, Le32(0xDBC01002) + Le32(1) + Le32(96) + Le32(96));
  const std::string fill = PlusRecord(0x400A, 0x8000, Le32(0xFF0000FF) + Le32(1) + LeF32(0) + LeF32(0) + LeF32(50) + LeF32(50));
  TEmfWriter e;
  e.Plus(header);
  e.Plus(fill);
  e.Record(37, {0x80000008u}).Record(39, {1, 0, Ref(0xFF0000), 0}).Record(37, {1}).Record(43, {0, 0, 50, 50});
  e.Plus(PlusRecord(0x4002, 0, ""));  // end of file
  std::vector<uint32_t> px(100 * 100);
  ASSERT_TRUE(PlayMetafile(e.Build(100, 100), 100, 100, px.data()));
  EXPECT_EQ(px[25 * 100 + 25] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(px[75 * 100 + 75] & 0xFFFFFF, kWhite);
}

TEST(MetafilePlayerTest, TextThenGlyphIndicesInOneProcessThroughTheDecoder) {
  // Fontconfig stays set up between pictures: a text metafile, then one of
  // glyph indices, then the text again.
  TFakeWidgetsetScope ws;
  const std::vector<TCase> cases = Cases();
  for (const char* name : {"wmf text", "emf glyph indices", "wmf text"}) {
    for (const TCase& c : cases) {
      if (std::string(c.What) != name) continue;
      TBitmap b;
      ASSERT_TRUE(DecodePictureScaled(c.Bytes, c.Width, c.Height, b)) << name;
      EXPECT_EQ(b.Width(), c.Width);
    }
  }
}

TEST(MetafilePlayerTest, FramePastTheBitmapLimitDrawnScaledIntoItsBox) {
  // 3.2 m x 4.1 m: past the limit at its own size, drawn straight at the box's.
  TFakeWidgetsetScope ws;
  TEmfWriter e = EmfWithBrush(0xFF0000);
  e.Record(43, {0, 0, 12094, 15496});
  const std::string emf = e.Build(12094, 15496);
  TPictureHeader h;
  EXPECT_FALSE(ReadPictureHeader(emf, h));
  ASSERT_TRUE(ReadPictureDimensions(emf, h));
  TBitmap b;
  ASSERT_TRUE(DecodePictureScaled(emf, 300, 300, b));
  EXPECT_EQ(b.Height(), 300);
  EXPECT_EQ(b.Pixel(b.Width() / 2, 150) & 0xFFFFFF, ColorToRGB(clRed));
}

// A picture-sized fill repeated past any real file's need, a bitmap header
// of a million pixels a side, figures of crossing edges: cut off fast,
// memory near the picture.
TEST(MetafilePlayerTest, HostileFilesAreCutOffFastInLittleMemory) {
  TEmfWriter fills = EmfWithBrush(0xFF0000);
  for (int i = 0; i < 400000; ++i) fills.Record(43, {0, 0, 2000, 2000});
  std::string huge = Le32(40) + Le32(1 << 20) + Le32(1 << 20) + Le16(1) + Le16(24) + std::string(24, '\0');
  TEmfWriter bitmaps;
  for (int i = 0; i < 50; ++i)
    bitmaps.Raw(81, std::string(16, '\0') + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(1 << 20) + Le32(1 << 20) +
                        Le32(8 + 72) + Le32(40) + Le32(8 + 112) + Le32(0) + Le32(0) + Le32(0x00CC0020) + Le32(2000) +
                        Le32(2000) + huge);
  // A polygon and a polyline of 100000 segments across the picture, each
  // crossing thousands of others (cairo's work grows with the crossings).
  std::string star = std::string(16, '\0') + Le32(100000);
  for (uint32_t i = 0; i < 100000; ++i) star += Le32(i * 37 % 2000) + Le32(i * 91 % 2000);
  TEmfWriter crossings = EmfWithBrush(0x00FF00);
  crossings.Raw(3, star).Record(37, {0x80000007u}).Raw(4, star);
  for (const std::string& file : {fills.Build(2000, 2000), bitmaps.Build(2000, 2000), crossings.Build(2000, 2000)}) {
    std::vector<uint32_t> px(2000 * 2000);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    TMetafilePlayStats stats;
    EXPECT_TRUE(PlayMetafile(file, 2000, 2000, px.data(), &stats));
    getrusage(RUSAGE_SELF, &after);
    // Cut off by what it costs, not by the clock: the same on a busy machine.
    EXPECT_TRUE(stats.CutOff) << stats.Records << " records, " << stats.Points << " points, " << stats.Pixels
                              << " pixels";
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200 * 1024) << "KB more at the peak";
  }
}

}  // namespace
