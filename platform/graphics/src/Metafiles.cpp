/*
 * Draws a metafile into a new bitmap through a player function looked up once in a separate
 * module. The bitmap goes to the caller only when playback succeeds.
 */
#include "Metafiles.h"

#include "metafile/MetafilePlayer.h"
#include "platform/Modules.h"

bool RenderMetafile(const std::string& bytes, int width, int height, TBitmap& out) {
  if (width < 1 || height < 1 || !GraphicSizeAllowed(width, height)) return false;
  // Null when the module is missing: then no metafile draws.
  static const auto play = reinterpret_cast<TBqsPlayMetafile>(ModuleSymbol(kMetafileModule, "BqsPlayMetafile"));
  if (!play) return false;
  TBitmap b(width, height);
  if (!play(bytes.data(), bytes.size(), width, height, b.ScanLine(0))) return false;
  out.SetHandle(b.ReleaseHandle());
  return true;
}
