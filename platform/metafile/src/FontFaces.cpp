/*
 * Maps a face name plus bold and italic flags to a cairo font face through fontconfig, caching
 * each result in a process-wide map. FontFace checks the cache under a mutex and, on a miss, asks
 * Match, falling back to cairo's toy sans-serif face when Match yields nothing. UseFont puts a
 * face and its matrix on a context with hinting turned off.
 */
#include "FontFaces.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

namespace mfplay {

namespace {

// Returns null when fontconfig cannot build or match a pattern or cairo rejects the face; FontFace
// supplies the fallback.
cairo_font_face_t* Match(const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  // An empty family is asked for as sans-serif.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
  // Behind the named family, the sans families, as a missing face falls
  // back on Windows too.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Configuration and default substitution must run before FcFontMatch, so the pattern carries
  // fontconfig's defaults for size, language and the like.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return nullptr;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  // The face has been created from the match by now, so only this function's reference to the
  // pattern is released here.
  FcPatternDestroy(match);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  return face;
}

}  // namespace

// Faces are never destroyed, so callers may keep the pointer.
cairo_font_face_t* FontFace(const std::string& family, bool bold, bool italic) {
  static std::mutex lock;
  // Allocated and never freed, so cached faces outlive static destruction at exit.
  static auto* faces = new std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*>;
  std::lock_guard<std::mutex> hold(lock);
  // A file may name many faces: past a few hundred, the sans face serves.
  const std::string name = faces->size() < 256 ? family : std::string();
  const auto key = std::make_tuple(name, bold, italic);
  auto it = faces->find(key);
  if (it != faces->end()) return it->second;
  cairo_font_face_t* face = Match(name, bold, italic);
  if (!face) face = cairo_toy_font_face_create("sans-serif", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  faces->emplace(key, face);
  return face;
}

void UseFont(cairo_t* cr, cairo_font_face_t* face, const cairo_matrix_t& matrix) {
  cairo_set_font_face(cr, face);
  cairo_set_font_matrix(cr, &matrix);
  // The options are copied into the context, so they can be destroyed straight away.
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

}  // namespace mfplay
