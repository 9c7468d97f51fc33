// The two Windows metafile formats by their headers: whether bytes are a
// WMF or an EMF, the size they state, and the rectangle their drawing
// maps onto the picture. No drawing here (see MetafilePlayer.h), so the
// picture decoder reads sizes without the player's libraries.
#pragma once

#include <cstdint>
#include <string_view>

// Whether the bytes start like a placeable or a plain WMF, or an EMF.
bool LooksLikeWmf(std::string_view bytes);
bool LooksLikeEmf(std::string_view bytes);

// The size in pixels at 96 per inch the file states: the placeable
// header's bounds in its units per inch; a plain WMF's window extent (its
// logical units taken as pixels, the default mapping) wherever in the
// file it is set, or, without one, the extent of what it draws; an EMF's
// frame in 0.01 mm (its bounds in device pixels when the frame is empty).
// False for a cut header, a side of 0, or a plain WMF cut before its
// window extent.
bool ReadWmfSize(std::string_view bytes, int64_t& width, int64_t& height);
bool ReadEmfSize(std::string_view bytes, int64_t& width, int64_t& height);

struct TMetaRect {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
};

// The logical rectangle a WMF's picture covers: the placeable bounds, the
// window a plain file sets first, or the extent of what it draws.
bool WmfLogicalFrame(std::string_view bytes, TMetaRect& frame);
// The rectangle an EMF's picture covers, in its reference device's
// pixels: the frame (0.01 mm) through the header's device size, or the
// bounds when the frame is empty.
bool EmfDeviceFrame(std::string_view bytes, TMetaRect& frame);

// Whether the records hold together: each record's size within the data,
// up to the end-of-file record or the data's end. A file cut inside a
// record is no picture (GDI refuses it too); an EMF's header must keep its
// description and pixel format inside it.
bool WmfRecordsWhole(std::string_view bytes);
bool EmfRecordsWhole(std::string_view bytes);

// Where a WMF's records start (after the placeable and the standard
// header), and an EMF's (after its header record).
size_t WmfRecordsStart(std::string_view bytes);
size_t EmfRecordsStart(std::string_view bytes);
