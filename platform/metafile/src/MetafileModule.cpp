// The module libbqs-metafile.so: the player's C entry point
// (BqsPlayMetafile, MetafilePlayer.h) and the libraries under it.
#include "metafile/MetafilePlayer.h"

// Keeps the entry point in the module: nothing else refers to it.
extern "C" __attribute__((visibility("default"), used)) void* BqsMetafileEntry() {
  return reinterpret_cast<void*>(&BqsPlayMetafile);
}
