/*
 * Keeps the current system colour table and answers GetSysColor and ColorToRGB from it. The table
 * starts as a copy of the classic scheme, and callers may replace or reset it. MulDiv, the
 * rounding multiply-then-divide, also lives here. A system colour is looked up in whatever table
 * is current at the call, so an RGB value taken earlier does not follow a later
 * SetSystemColorTable.
 */
#include "platform/Colors.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Indexed by the COLOR_ constants, one entry per index below SYS_COLOR_COUNT; the entry at 25
// fills a gap so the indices after it keep their places.
constexpr TSystemColorTable kClassicScheme = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25 (unassigned)
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

TSystemColorTable& CurrentTable() {
  // Copied from the classic scheme on the first call. SetSystemColorTable and
  // ResetSystemColorTable overwrite this single copy, and GetSysColor reads it.
  static TSystemColorTable table = kClassicScheme;
  return table;
}

}  // namespace

const TSystemColorTable& DefaultSystemColorTable() { return kClassicScheme; }
void SetSystemColorTable(const TSystemColorTable& table) { CurrentTable() = table; }
void ResetSystemColorTable() { CurrentTable() = kClassicScheme; }

TColor GetSysColor(int index) {
  // An index out of range answers black (0) instead of reading past the table.
  if (index < 0 || index >= SYS_COLOR_COUNT) return 0;
  return CurrentTable()[static_cast<std::size_t>(index)] & 0x00FFFFFFu;
}

TColor ColorToRGB(TColor color) {
  // The low byte of a system colour is its COLOR_ index; any other value is already RGB and comes
  // back unchanged.
  if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFFu));
  return color;
}

// Computes a * b / c in 64 bits, rounded to the nearest value with halves going away from zero:
// MulDiv(3, 1, 2) is 2 and MulDiv(-3, 1, 2) is -2. A zero divisor, or a quotient that does not fit
// an int, answers -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t p = static_cast<std::int64_t>(a) * b;
  bool negative = (p < 0) != (c < 0);
  // Magnitudes are worked in unsigned; writing -(p + 1) + 1 negates the product without
  // overflowing even at the most negative value.
  std::uint64_t up = p < 0 ? static_cast<std::uint64_t>(-(p + 1)) + 1 : static_cast<std::uint64_t>(p);
  std::uint64_t uc =
      c < 0 ? static_cast<std::uint64_t>(-(static_cast<std::int64_t>(c))) : static_cast<std::uint64_t>(c);
  std::uint64_t q = (up + uc / 2) / uc;  // halves away from zero
  if (negative) {
    // A negative result may reach 0x80000000 in magnitude (INT_MIN); a positive one stops at
    // 0x7FFFFFFF.
    if (q > 0x80000000ull) return -1;
    return static_cast<int>(-static_cast<std::int64_t>(q));
  }
  if (q > 0x7FFFFFFFull) return -1;
  return static_cast<int>(q);
}
