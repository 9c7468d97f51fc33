// What playing one metafile may cost: records read, path points built and
// picture pixels touched (a figure's box within the picture, a bitmap's
// decoded pixels). A hostile file is cut off when any runs out; ordinary
// files never come near.
#pragma once

#include <chrono>
#include <cstdint>

namespace mfplay {

struct TPlayBudget {
  int64_t Records = 0, Points = 0, Pixels = 0;
  int64_t MaxRecords = 0, MaxPoints = 0, MaxPixels = 0;
  // The most pixels one bitmap of the file is decoded at.
  int64_t MaxBitmapPixels = 0;
  bool CutOff = false;
  // The last resort: whatever the counts say, playing ends this long after
  // it began (a busy machine's real files take a fraction of it).
  std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);

  // The budget for a picture of `pixels` pixels.
  static TPlayBudget ForPicture(int64_t pixels);
  bool Spent() {
    if (Records > MaxRecords || Points > MaxPoints || Pixels > MaxPixels) CutOff = true;
    if (!CutOff && (++Checks & 63) == 0 && std::chrono::steady_clock::now() > Deadline) CutOff = true;
    return CutOff;
  }

 private:
  uint32_t Checks = 0;
};

}  // namespace mfplay
