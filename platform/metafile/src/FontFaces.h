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
// Sets the face and its matrix on cairo, unhinted: glyphs go where the
// file's positions and the outlines' advances put them, not the hinter's.
void UseFont(cairo_t* cr, cairo_font_face_t* face, const cairo_matrix_t& matrix);

}  // namespace mfplay
