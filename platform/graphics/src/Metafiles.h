// The two Windows metafile formats inside the picture decoder: the header
// reading comes from platform/metafile (metafile/MetafileFormat.h), the
// drawing from its player module, loaded at the first metafile.
#pragma once

#include <string>

#include "metafile/MetafileFormat.h"
#include "platform/Graphics.h"

// The picture drawn into a width x height bitmap over white; false for
// bytes that are no metafile or when the player's module is missing. The
// caller keeps the size within GraphicSizeAllowed.
bool RenderMetafile(const std::string& bytes, int width, int height, TBitmap& out);
