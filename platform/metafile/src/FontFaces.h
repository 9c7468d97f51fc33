// Fonts for metafile text: the LOGFONT's face name matched by fontconfig
// (a sans family when nothing near it is installed), as cairo font faces
// kept for the life of the process. Fontconfig's configuration is the
// process's own and is never finalised here: other parts of the program
// (the widget toolkit) hold on to it.
#pragma once

#include <cairo.h>

#include <string>

namespace mfplay {

// A face for the family, bold and italic as asked; never null (cairo's
// own default face when fontconfig finds nothing). Owned by the cache.
cairo_font_face_t* FontFace(const std::string& family, bool bold, bool italic);

}  // namespace mfplay
