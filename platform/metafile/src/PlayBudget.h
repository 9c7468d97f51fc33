// What playing one metafile may cost: records read, path points built and
// picture pixels touched (a figure's box within the picture, a bitmap's
// decoded pixels). A hostile file is cut off when any runs out; ordinary
// files never come near.
#pragma once

#include <cstdint>

namespace mfplay {

struct TPlayBudget {
  int64_t Records = 0, Points = 0, Pixels = 0;
  int64_t MaxRecords = 0, MaxPoints = 0, MaxPixels = 0;
  // The most pixels one bitmap of the file is decoded at.
  int64_t MaxBitmapPixels = 0;
  bool CutOff = false;

  // The budget for a picture of `pixels` pixels.
  static TPlayBudget ForPicture(int64_t pixels);
  bool Spent() {
    if (Records > MaxRecords || Points > MaxPoints || Pixels > MaxPixels) CutOff = true;
    return CutOff;
  }
};

}  // namespace mfplay
