// Editing control: caret and selection in normal, line and column modes, the
// selected text, word selection, the flat character index and the
// conversions between buffer positions and display points.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "SrcEdit.h"
#include "SrcEditGuards.h"
#include "SrcEditHighlighter.h"
#include "SrcEditMiscProcs.h"
#include "SrcEditTextBuffer.h"
#include "SrcEditUndo.h"

namespace {

// Character-type flags of the third table (CT_CTYPE3) for the bytes of the
// Windows-1251 code page, as the system's default locale reports them:
// ASCII characters are half-width, letters are alphabetic, punctuation and
// symbols carry the symbol flag.
constexpr std::uint16_t C3_SYMBOL = 0x0008;
constexpr std::uint16_t C3_HALFWIDTH = 0x0040;
constexpr std::uint16_t C3_ALPHA = 0x8000;

std::uint16_t CType3Of(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return 0;
  if (c < 0x80) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return C3_ALPHA | C3_HALFWIDTH;
    if ((c >= '0' && c <= '9') || c == ' ') return C3_HALFWIDTH;
    return C3_SYMBOL | C3_HALFWIDTH;
  }
  // Cyrillic letters: 0xC0-0xFF, and the letters of the upper half
  // (Ђ Ѓ ѓ Љ Њ Ќ Ћ Џ ђ љ њ ќ ћ џ Ў ў Ј Ґ Ё Є Ї І і ґ ё є ј Ѕ ѕ ї).
  if (c >= 0xC0) return C3_ALPHA;
  switch (c) {
    case 0x80:
    case 0x81:
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:
    case 0x90:
    case 0x9A:
    case 0x9C:
    case 0x9D:
    case 0x9E:
    case 0x9F:
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA5:
    case 0xA8:
    case 0xAA:
    case 0xAF:
    case 0xB2:
    case 0xB3:
    case 0xB4:
    case 0xB8:
    case 0xBA:
    case 0xBC:
    case 0xBD:
    case 0xBE:
    case 0xBF: return C3_ALPHA;
    case 0xA0:  // no-break space
      return 0;
    default: return C3_SYMBOL;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Bounds

int TCustomSrcEdit::MaxCaretChar(int Line) const {
  // Under word wrap the caret column has no per-line limit, so the largest int is returned.
  if (WordWrap()) return INT_MAX;
  // A line number outside the buffer counts as an empty line, which gives a bound of 1.
  int len = (Line >= 1 && Line <= FLines->GetCount()) ? FLines->LineLength(Line - 1) : 0;
  // The bound is one past the last character, so the caret can sit after it: a line "abc" gives 4.
  // The comparison keeps the +1 from overflowing.
  int lineEnd = len < INT_MAX ? len + 1 : INT_MAX;
  if (!HasOption(eoScrollPastEol)) return lineEnd;
  // MaxScrollWidth bounds the space past the end of a line, never the line
  // itself: the caret must reach the end of every line.
  int bound = FMaxScrollWidth < INT_MAX ? FMaxScrollWidth + 1 : INT_MAX;
  // Example: with MaxScrollWidth 80 a 100-character line gives max(81, 101) = 101, while a
  // 10-character line gives 81.
  return std::max(bound, lineEnd);
}

// ---------------------------------------------------------------------------
// Conversions

TDisplayPoint TCustomSrcEdit::BufferToDisplay(const TBufferCoord& Value) {
  // Char and Line are first copied as column and row; for a line outside the buffer this is the
  // result unchanged.
  TDisplayPoint result = DisplayCoord(Value.Char, Value.Line);
  if (Value.Line >= 1 && Value.Line <= FLines->GetCount()) {
    int index = Value.Line - 1;
    std::string_view s = FLines->LineView(index);
    // Char 1 means no characters before it, so before is 0.
    std::int64_t before = std::max(0, Value.Char - 1);  // characters before the position
    // Only the part of the prefix that really exists in the line is measured; the rest lies past
    // the line end.
    std::int64_t inLine = std::min<std::int64_t>(before, static_cast<std::int64_t>(s.size()));
    std::int64_t w = 0;
    // Only the characters before the position matter: a tab further on
    // changes nothing here.
    const std::string_view head = s.substr(0, static_cast<size_t>(inLine));
    // Fast path: with no tab in the measured prefix, or a tab width of 1 or less, each character
    // takes exactly one column.
    if ((FLines->GetLineFlags(index) & lfHasNoTabs) != 0 || FTabWidth <= 1 ||
        head.find('\t') == std::string_view::npos) {
      w = inLine;
    } else {
      // A tab advances to the next multiple of FTabWidth. Example with width 4 and "a\tb": 'a'
      // gives 1, the tab adds 3 to reach 4, 'b' gives 5, so Char 4 maps to column 6.
      for (std::int64_t i = 0; i < inLine; ++i) {
        if (s[static_cast<size_t>(i)] == '\t')
          w += FTabWidth - (w % FTabWidth);
        else
          ++w;
      }
    }
    // Example: on "ab", Char 10 has before 9 and inLine 2, so w is 2 + 7 = 9 and the column is 10.
    w += before - inLine;  // each place past the end is one column
    // Columns are one-based, hence the +1 on the count of columns before the position.
    result.Column = ClampToInt(w + 1);
  }
  // The tab-expanded column is handed to the word-wrap plugin as the Char of a buffer coordinate,
  // and the plugin turns it into the wrapped row and column.
  if (WordWrap() && Value.Char >= 1 && Value.Line >= 1) {
    result = FWordWrapPlugin->BufferToDisplayPos(BufferCoord(result.Column, Value.Line));
  }
  return result;
}

// This is the inverse of BufferToDisplay. Under word wrap the plugin first maps the row and column
// to a line and a tab-expanded column; the loop below then turns that column back into a
// character.
TBufferCoord TCustomSrcEdit::DisplayToBuffer(const TDisplayPoint& Value) {
  TBufferCoord result = BufferCoord(Value.Column, Value.Row);
  if (WordWrap() && Value.Column >= 1 && Value.Row >= 1) result = FWordWrapPlugin->DisplayToBufferPos(Value);
  if (result.Line >= 1 && result.Line <= FLines->GetCount()) {
    std::string_view s = FLines->LineView(result.Line - 1);
    std::int64_t column = result.Char;
    std::int64_t x = 0;
    std::int64_t i = 0;
    const std::int64_t len = static_cast<std::int64_t>(s.size());
    // x counts the columns used and i the characters consumed. Example with tab width 4 and "\tb":
    // column 3 stops after the tab with i 1, so a column inside a tab maps to the tab itself.
    // Column 5 also consumes 'b', giving Char 2.
    while (x < column && i < len) {
      if (s[static_cast<size_t>(i)] == '\t' && FTabWidth > 1)
        x += FTabWidth - (x % FTabWidth);
      else
        ++x;
      ++i;
    }
    // Example: on "ab", column 10 ends the loop with x 2 and i 2, so i becomes 10, matching
    // BufferToDisplay.
    if (x < column) i += column - x;  // past the end: one character per column
    result.Char = ClampToInt(i);
    // A column of 0 or less consumes nothing and leaves i at 0, so the result is raised to the
    // first character.
    if (result.Char < 1) result.Char = 1;
  }
  return result;
}

int TCustomSrcEdit::DisplayRowCount() {
  // An empty buffer reports zero rows even under word wrap; otherwise the plugin counts the
  // wrapped rows.
  if (WordWrap()) return FLines->GetCount() == 0 ? 0 : FWordWrapPlugin->RowCount();
  return FLines->GetCount();
}

int TCustomSrcEdit::LineToRow(int Line) {
  // Without word wrap rows and lines coincide. Non-positive values pass through unchanged under
  // either mode.
  if (!WordWrap() || Line < 1) return Line;
  return FWordWrapPlugin->BufferToDisplayPos(BufferCoord(1, Line)).Row;
}

int TCustomSrcEdit::RowToLine(int Row) {
  if (!WordWrap() || Row < 1) return Row;
  return FWordWrapPlugin->DisplayToBufferPos(DisplayCoord(1, Row)).Line;
}

// ---------------------------------------------------------------------------
// Caret

TDisplayPoint TCustomSrcEdit::DisplayCaret() { return BufferToDisplay(Caret()); }

// Both window edges are inclusive. The sums are widened to 64 bits so that a large FLeftChar or
// FTopLine cannot overflow int.
bool TCustomSrcEdit::IsCaretInView() {
  TDisplayPoint p = DisplayCaret();
  std::int64_t c = p.Column, r = p.Row;
  return c >= FLeftChar && c <= static_cast<std::int64_t>(FLeftChar) + FCharsInWindow && r >= FTopLine &&
         r <= static_cast<std::int64_t>(FTopLine) + FLinesInWindow;
}

void TCustomSrcEdit::PlaceCaret(bool EnsureVisible, const TBufferCoord& Value) {
  FCaretAtEOL = false;
  // The caret's display is suspended while we work: every caret update is
  // deferred to the end of the paint lock.
  TPaintLockGuard outer(this);
  int c = Value.Char;
  int l = Value.Line;
  const bool pastEol = HasOption(eoScrollPastEol);
  int count = FLines->GetCount();
  // Lines past the end are pulled back to the last line; an empty buffer gives 0 here, which the
  // next branch turns into 1.
  if (l > count) l = count;
  int bound;
  if (l < 1) {
    l = 1;
    bound = pastEol ? MaxCaretChar(1) : 1;
  } else {
    bound = MaxCaretChar(l);
  }
  // With both ScrollPastEol and AutoSizeMaxScrollWidth set, the column has no upper bound; it is
  // only kept at 1 or more.
  if (c > bound && !(pastEol && HasOption(eoAutoSizeMaxScrollWidth))) c = bound;
  if (c < 1) c = 1;

  // An unchanged position skips the repaint and status work, but still refreshes the remembered
  // display column.
  if (c == FCaretX && l == FCaretY) {
    FDbcsStepAside = false;
    FLastCaretX = DisplayCaret().Column;
    // The wheel or the scroll bar may have taken the view away from a
    // caret that stays put: a command that puts it here still shows it.
    if (EnsureVisible) EnsureCaretVisible();
    return;
  }
  TPaintLockGuard inner(this);
  if (c != FCaretX) {
    FCaretX = c;
    ReportStatus(scCaretX);
  }
  if (l != FCaretY) {
    // With an active-line colour both the new and the old caret line are repainted, so the
    // highlight moves.
    if (FActiveLineColor != clNone) {
      InvalidateLine(l);
      InvalidateLine(FCaretY);
    }
    FCaretY = l;
    ReportStatus(scCaretY);
  }
  FDbcsStepAside = false;
  // FLastCaretX holds the display column, not the character index; MoveCaretByLines reads it when
  // eoKeepCaretX is set.
  FLastCaretX = DisplayCaret().Column;
  if (EnsureVisible) EnsureCaretVisible();
  IncludeStateFlags(sfCaretChanged | sfScrollbarChanged);
}

void TCustomSrcEdit::MoveCaretTo(const TBufferCoord& Value) { PlaceCaret(true, Value); }

// Moves the caret and collapses the selection onto the caret's clamped position.
void TCustomSrcEdit::PlaceCaretCollapse(const TBufferCoord& Value) {
  TPaintLockGuard lock(this);
  ReportStatus(scSelection);
  bool hadSelection = HasSelection();
  PlaceCaret(true, Value);
  // This runs before FBlockBegin and FBlockEnd are reset, so it still sees the old range.
  if (hadSelection) InvalidateSelection();
  FBlockBegin = Caret();
  FBlockEnd = FBlockBegin;
}

void TCustomSrcEdit::SetCaretChar(int Value) { MoveCaretTo(BufferCoord(Value, FCaretY)); }

void TCustomSrcEdit::SetCaretLine(int Value) { MoveCaretTo(BufferCoord(FCaretX, Value)); }

// ---------------------------------------------------------------------------
// Selection

TBufferCoord TCustomSrcEdit::SelFirst() const { return PointBefore(FBlockEnd, FBlockBegin) ? FBlockEnd : FBlockBegin; }

// SelFirst and SelLast give the two ends in text order, whichever way the selection was dragged.
TBufferCoord TCustomSrcEdit::SelLast() const { return PointBefore(FBlockEnd, FBlockBegin) ? FBlockBegin : FBlockEnd; }

bool TCustomSrcEdit::HasSelection() const {
  // In column mode, ends on different lines with the same Char span zero width, so they do not
  // count as a selection.
  return FBlockBegin.Char != FBlockEnd.Char || (FBlockBegin.Line != FBlockEnd.Line && FActiveSelectionMode != smColumn);
}

void TCustomSrcEdit::ClampSelPoint(TBufferCoord& P, bool NormalModeLimit) const {
  int count = FLines->GetCount();
  // The line is kept within 1..count, and is 1 for an empty buffer.
  P.Line = std::max(1, std::min(P.Line, std::max(count, 1)));
  if (!HasOption(eoScrollPastEol) || WordWrap()) {
    if (P.Char < 1) P.Char = 1;
  } else {
    P.Char = std::max(1, std::min(P.Char, MaxCaretChar(P.Line)));
  }
  // In normal mode the end may not go past the line end: lines beyond the buffer allow only Char
  // 1.
  if (NormalModeLimit && FActiveSelectionMode == smNormal) {
    int limit = P.Line <= count ? FLines->LineLength(P.Line - 1) + 1 : 1;
    if (P.Char > limit) P.Char = limit;
  }
}

// Anchors both ends at one clamped point and resets the active mode to the configured
// FSelectionMode.
void TCustomSrcEdit::SetSelFrom(const TBufferCoord& Value) {
  FActiveSelectionMode = FSelectionMode;
  TBufferCoord p = Value;
  ClampSelPoint(p, true);
  bool hadSelection = HasSelection();
  // The old line span is read before the ends are overwritten, so the lines of the old highlight
  // are repainted.
  int oldFirst = SelFirst().Line, oldLast = SelLast().Line;
  // A change is reported if the point differs from either old end.
  bool changed = p != FBlockBegin || p != FBlockEnd;
  FBlockBegin = p;
  FBlockEnd = p;
  if (hadSelection) InvalidateLines(oldFirst, oldLast);
  if (changed) ReportStatus(scSelection);
}

void TCustomSrcEdit::SetSelTo(const TBufferCoord& Value) {
  FActiveSelectionMode = FSelectionMode;
  // With eoNoSelection only the mode reset above takes effect.
  if (HasOption(eoNoSelection)) return;
  TBufferCoord p = Value;
  ClampSelPoint(p, true);
  if (p == FBlockEnd) return;
  if (FActiveSelectionMode == smColumn && p.Char != FBlockEnd.Char) {
    int lo = std::min({FBlockBegin.Line, FBlockEnd.Line, p.Line});
    int hi = std::max({FBlockBegin.Line, FBlockEnd.Line, p.Line});
    FBlockEnd = p;
    InvalidateLines(lo, hi);
  } else {
    int oldLine = FBlockEnd.Line;
    FBlockEnd = p;
    // A zero-width column block shows nothing, so no repaint is needed for it.
    if (FActiveSelectionMode != smColumn || FBlockBegin.Char != FBlockEnd.Char)
      InvalidateLines(oldLine, FBlockEnd.Line);
  }
  ReportStatus(scSelection);
}

// The steps run in order: caret, anchor, end. SetSelFrom and SetSelTo reset the active mode, so
// the caller's mode is saved and restored.
void TCustomSrcEdit::SelectRange(const TBufferCoord& ACaret, const TBufferCoord& AFrom, const TBufferCoord& ATo) {
  TPaintLockGuard lock(this);
  TSrcSelectionMode saved = FActiveSelectionMode;
  MoveCaretTo(ACaret);
  SetSelFrom(AFrom);
  SetSelTo(ATo);
  SetActiveSelectionMode(saved);
}

void TCustomSrcEdit::StepCaret(const TBufferCoord& Before, const TBufferCoord& After, bool Extend) {
  // A group break before the move makes the next edit start a new undo group.
  if (HasOption(eoGroupUndo) && FUndoList->CanUndo()) FUndoList->AddGroupBreak();
  TPaintLockGuard lock(this);
  if (Extend) {
    // Extending with no selection anchors at Before; without Extend the selection collapses at
    // After.
    if (!HasSelection()) SetSelFrom(Before);
    SetSelTo(After);
  } else {
    SetSelFrom(After);
  }
  MoveCaretTo(After);
}

void TCustomSrcEdit::SetActiveSelectionMode(TSrcSelectionMode Value) {
  if (Value == FActiveSelectionMode) return;
  // The first call repaints the old shape of the selection, the second the shape under the new
  // mode.
  InvalidateSelection();
  FActiveSelectionMode = Value;
  InvalidateSelection();
  ReportStatus(scSelection);
}

void TCustomSrcEdit::SetSelectionMode(TSrcSelectionMode Value) {
  if (Value == FSelectionMode) return;
  FSelectionMode = Value;
  // Sets both the configured mode and the active one.
  SetActiveSelectionMode(Value);
}

void TCustomSrcEdit::MoveCaretByChars(int DX, bool Extend) {
  int c = FCaretX, l = FCaretY;
  const bool pastEol = HasOption(eoScrollPastEol);
  int count = FLines->GetCount();
  int len = (l >= 1 && l <= count) ? FLines->LineLength(l - 1) : 0;
  TBufferCoord target;
  // Without past-EOL, moving left from column 1 wraps to the end of the previous line.
  if (!pastEol && DX == -1 && c == 1 && l > 1) {
    target = BufferCoord(FLines->LineLength(l - 2) + 1, l - 1);
  } else if (!pastEol && DX == 1 && c > len && l < count) {
    target = BufferCoord(1, l + 1);
  } else {
    // Other moves are clamped to at least 1, and without past-EOL a rightward move stops at len +
    // 1. Example: c 3 and DX -5 give 1.
    std::int64_t t = std::max<std::int64_t>(1, static_cast<std::int64_t>(c) + DX);
    if (!pastEol && DX > 0) t = std::min<std::int64_t>(t, static_cast<std::int64_t>(len) + 1);
    target = BufferCoord(ClampToInt(t), l);
  }
  StepCaret(FBlockBegin, target, Extend);
}

void TCustomSrcEdit::MoveCaretByLines(int DY, bool Extend) {
  // The move steps over display rows, so each wrapped row is one step.
  TDisplayPoint dp = DisplayCaret();
  std::int64_t row = static_cast<std::int64_t>(dp.Row) + DY;
  int lastRow = std::max(1, DisplayRowCount());
  if (DY > 0 && row > lastRow) row = lastRow;
  if (row < 1) row = 1;
  bool rowChanged = row != dp.Row;
  int x = dp.Column;
  // With eoKeepCaretX a vertical move aims at the remembered column. Example: leaving column 20
  // through a 5-character line returns to column 20 on the next long line.
  if (rowChanged && HasOption(eoKeepCaretX)) x = FLastCaretX;
  TDisplayPoint aimed = DisplayCoord(x, static_cast<int>(row));
  TBufferCoord target = DisplayToBuffer(aimed);
  // A single-byte code page has no second bytes to step off.
  if (rowChanged) FDbcsStepAside = false;
  TPaintLockGuard lock(this);
  // PlaceCaret inside StepCaret overwrites FLastCaretX with the clamped column. Restoring it keeps
  // the aimed column for the next vertical move.
  int savedLastCaretX = FLastCaretX;
  StepCaret(FBlockBegin, target, Extend);
  FLastCaretX = savedLastCaretX;
  if (WordWrap()) {
    TDisplayPoint got = BufferToDisplay(target);
    // A target that displays at column 1 of a different row than the one aimed at lies at a wrap
    // break. FCaretAtEOL records this case.
    if (got.Column == 1 && got.Row != aimed.Row) FCaretAtEOL = true;
  }
}

void TCustomSrcEdit::SelectAllText() {
  int count = FLines->GetCount();
  // The caret and the end go just past the last character; an empty buffer uses (1,1).
  TBufferCoord last = count == 0 ? BufferCoord(1, 1) : BufferCoord(FLines->LineLength(count - 1) + 1, count);
  TPaintLockGuard lock(this);
  SelectRange(last, BufferCoord(1, 1), last);
  // The whole text whatever the selection mode: a column from the first to
  // the last character would leave out most of it (or all of it when the
  // text ends in a line break). The next selection takes the mode again.
  SetActiveSelectionMode(smNormal);
  ReportStatus(scSelection);
}

bool TCustomSrcEdit::IsInSelection(const TBufferCoord& Value) const {
  TBufferCoord first = SelFirst(), last = SelLast();
  if (Value.Line < first.Line || Value.Line > last.Line) return false;
  // Equal ends are an empty selection, so no position lies inside it.
  if (first == last) return false;
  switch (FActiveSelectionMode) {
    // Line mode covers whole lines, whatever the Char.
    case smLine: return true;
    case smColumn: {
      int lo = std::min(first.Char, last.Char), hi = std::max(first.Char, last.Char);
      if (lo == hi) return false;
      // The column block is half-open: it includes lo and excludes hi.
      return Value.Char >= lo && Value.Char < hi;
    }
    default:
      // Normal mode includes the start point and excludes the end point.
      if (Value.Line == first.Line && Value.Char < first.Char) return false;
      if (Value.Line == last.Line && Value.Char >= last.Char) return false;
      return true;
  }
}

// For each line from First to Last it takes characters lo up to hi-1 and joins lines with CRLF,
// with none after the last line. Example: lo 3 and hi 6 on "abcd" give "cd", and with Pad one
// trailing space.
std::string TCustomSrcEdit::ColumnSelectionText(const TBufferCoord& First, const TBufferCoord& Last, bool Pad) const {
  int lo = std::min(First.Char, Last.Char), hi = std::max(First.Char, Last.Char);
  size_t width = static_cast<size_t>(hi - lo);
  std::string result;
  result.reserve((width + 2) * static_cast<size_t>(Last.Line - First.Line + 1));
  for (int line = First.Line; line <= Last.Line; ++line) {
    std::string_view s = FLines->LineView(line - 1);
    size_t from = static_cast<size_t>(lo - 1);
    size_t n = 0;
    // A line shorter than lo contributes nothing, or only padding.
    if (from < s.size()) {
      n = std::min(width, s.size() - from);
      result.append(s.data() + from, n);
    }
    if (Pad && n < width) result.append(width - n, ' ');
    if (line < Last.Line) result += "\r\n";
  }
  return result;
}

std::string TCustomSrcEdit::GetSelectedText() const {
  if (!HasSelection()) return std::string();
  TBufferCoord first = SelFirst(), last = SelLast();
  const int count = FLines->GetCount();
  auto lineAt = [this](int line) { return FLines->LineView(line - 1); };
  std::string result;
  switch (FActiveSelectionMode) {
    case smNormal: {
      if (first.Line == last.Line) {
        std::string_view s = lineAt(first.Line);
        // On a single line the range starts at first.Char and ends before last.Char; a start past
        // the line end yields an empty string.
        size_t from = static_cast<size_t>(first.Char - 1);
        if (from < s.size()) result.assign(s.substr(from, static_cast<size_t>(last.Char - first.Char)));
        return result;
      }
      size_t total = 0;
      // The reserve counts each line plus 2 bytes for its CRLF.
      for (int line = first.Line; line <= last.Line; ++line) total += lineAt(line).size() + 2;
      result.reserve(total);
      std::string_view s = lineAt(first.Line);
      size_t from = static_cast<size_t>(first.Char - 1);
      if (from < s.size()) result.append(s.substr(from));
      result += "\r\n";
      for (int line = first.Line + 1; line < last.Line; ++line) {
        result.append(lineAt(line));
        result += "\r\n";
      }
      s = lineAt(last.Line);
      // The last line contributes only the characters before last.Char.
      result.append(s.substr(0, std::min(s.size(), static_cast<size_t>(std::max(0, last.Char - 1)))));
      return result;
    }
    case smLine: {
      size_t total = 0;
      for (int line = first.Line; line <= last.Line; ++line) total += lineAt(line).size() + 2;
      result.reserve(total);
      for (int line = first.Line; line <= last.Line; ++line) {
        result.append(lineAt(line));
        // A CRLF follows every line except the buffer's final line.
        if (line != count) result += "\r\n";
      }
      return result;
    }
    // Column text is padded to full width unless eoTrimTrailingSpaces is set.
    case smColumn: return ColumnSelectionText(first, last, !HasOption(eoTrimTrailingSpaces));
  }
  return result;
}

std::string TCustomSrcEdit::DeletedSelectionText() const {
  // In column mode the text is taken without padding, so it holds only the characters that exist
  // in the buffer.
  if (FActiveSelectionMode == smColumn && HasSelection()) return ColumnSelectionText(SelFirst(), SelLast(), false);
  return GetSelectedText();
}

void TCustomSrcEdit::SelectWordAtCaret() { SelectWord(Caret()); }

void TCustomSrcEdit::SelectWord(const TBufferCoord& Value) {
  TBufferCoord p = Value;
  int count = FLines->GetCount();
  // With past-EOL the Char is clamped to the line's caret bound; otherwise it is only raised to 1.
  if (HasOption(eoScrollPastEol))
    p.Char = std::max(1, std::min(p.Char, MaxCaretChar(std::max(1, std::min(p.Line, count)))));
  else if (p.Char < 1)
    p.Char = 1;
  p.Line = std::max(1, std::min(p.Line, std::max(count, 1)));
  std::string text(FLines->LineView(p.Line - 1));
  const int lineLen = static_cast<int>(text.size());
  // The appended NUL gives the position just past the line end a character to classify; CType3Of
  // returns 0 for it.
  text.push_back('\0');
  // A position more than one past the line end selects nothing; the caret moves to the line end
  // instead.
  if (p.Char > static_cast<int>(text.size())) {
    MoveCaretTo(BufferCoord(lineLen + 1, p.Line));
    return;
  }
  TSysCharSet ident;
  if (FHighlighter)
    ident = FHighlighter->IdentifierCharSet() - FHighlighter->WordBreakChars();
  else
    ident = DefaultIdentChars() - DefaultWordBreakChars();

  const int n = static_cast<int>(text.size());
  auto flagsAt = [&](int pos) { return CType3Of(static_cast<unsigned char>(text[static_cast<size_t>(pos - 1)])); };
  std::uint16_t reference = flagsAt(p.Char);
  // When the position is on a symbol, the character to its left sets the reference, so a caret
  // right after a word still picks that word.
  if ((reference & C3_SYMBOL) != 0 && p.Char > 1) reference = flagsAt(p.Char - 1);
  // Classes 1 and 2 from WordCharClass end the word when the character is outside ident. Classes 5
  // and 9 always end it. Any other class ends it when its flags differ from the reference.
  auto isBoundary = [&](int pos) {
    std::uint16_t f = flagsAt(pos);
    int cls = WordCharClass(f);
    unsigned char ch = static_cast<unsigned char>(text[static_cast<size_t>(pos - 1)]);
    if (cls == 1 || cls == 2) return !ident.Contains(ch);
    if (cls == 5 || cls == 9) return true;
    return f != reference;
  };
  int wordEnd = n + 1;
  // The scan goes right from p.Char inclusive; the first boundary becomes the exclusive end.
  for (int i = p.Char; i <= n; ++i) {
    if (isBoundary(i)) {
      wordEnd = i;
      break;
    }
  }
  int wordStart = 1;
  // The scan goes left from the character before p.Char; the word starts just after the first
  // boundary, or at 1.
  for (int i = p.Char - 1; i >= 1; --i) {
    if (isBoundary(i)) {
      wordStart = i + 1;
      break;
    }
  }
  // The word is selected with the caret at its end.
  SelectRange(BufferCoord(wordEnd, p.Line), BufferCoord(wordStart, p.Line), BufferCoord(wordEnd, p.Line));
  InvalidateLine(p.Line);
  ReportStatus(scSelection);
}

// ---------------------------------------------------------------------------
// Flat character index

int TCustomSrcEdit::CoordToCharIndex(const TBufferCoord& Value) const {
  // Each preceding line counts its length plus 2 for CRLF. Example: with lines "ab" and "cde",
  // (2,2) gives 4 + 1 = 5. A line past the end is clamped to the last line.
  int l = std::min(Value.Line, FLines->GetCount());
  std::int64_t sum = 0;
  for (int i = 0; i < l - 1; ++i) sum += static_cast<std::int64_t>(FLines->LineLength(i)) + 2;
  sum += static_cast<std::int64_t>(Value.Char) - 1;
  return ClampToInt(sum);
}

TBufferCoord TCustomSrcEdit::CharIndexToCoord(int Index) const {
  const int count = FLines->GetCount();
  std::int64_t before = 0;
  for (int k = 1; k <= count; ++k) {
    std::int64_t next = before + FLines->LineLength(k - 1) + 2;
    if (Index < next) return BufferCoord(ClampToInt(Index - before + 1), k);
    before = next;
  }
  // An index past all lines maps to the start of the line after the last.
  return BufferCoord(1, count + 1);
}

// Without a selection, start and end both give the caret's index.
int TCustomSrcEdit::GetSelectionStart() const { return CoordToCharIndex(HasSelection() ? SelFirst() : Caret()); }

int TCustomSrcEdit::GetSelectionEnd() const { return CoordToCharIndex(HasSelection() ? SelLast() : Caret()); }

int TCustomSrcEdit::GetSelectionLength() const {
  if (!HasSelection()) return 0;
  // The length is a difference of flat indexes, so each line break counts as 2.
  return CoordToCharIndex(SelLast()) - CoordToCharIndex(SelFirst());
}

void TCustomSrcEdit::SetSelectionStart(int Value) {
  HandleNeeded();
  // The caret moves first, then the selection collapses onto its clamped position.
  MoveCaretTo(CharIndexToCoord(Value));
  SetSelFrom(Caret());
}

void TCustomSrcEdit::SetSelectionEnd(int Value) {
  HandleNeeded();
  // Only the end point moves; the anchor stays.
  SetSelTo(CharIndexToCoord(Value));
}

void TCustomSrcEdit::SetSelectionLength(int Value) {
  // The length is measured from the earlier end, whichever end is the anchor.
  TBufferCoord first = SelFirst();
  int s = CoordToCharIndex(first);
  // 32-bit sum, wrapping as the index arithmetic does.
  int t = static_cast<int>(static_cast<std::uint32_t>(s) + static_cast<std::uint32_t>(Value));
  // Backwards past the start of the text: the selection reaches the start.
  if (Value < 0 && t < 0) t = 0;
  // A negative length selects backwards: the caret and anchor go to the earlier index, and the end
  // stays at first.
  if (Value < 0) {
    TBufferCoord p = CharIndexToCoord(t);
    SelectRange(p, p, first);
  } else if (t < 0) {
    int count = FLines->GetCount();
    TBufferCoord end = count == 0 ? BufferCoord(1, 1) : BufferCoord(FLines->LineLength(count - 1) + 1, count);
    SelectRange(end, first, end);
  } else {
    TBufferCoord p = CharIndexToCoord(t);
    SelectRange(p, first, p);
  }
}

// ---------------------------------------------------------------------------
// Status

void TCustomSrcEdit::ReportStatus(TSrcStatusChanges Changes) {
  // Changes accumulate as bits. They fire at once only when no paint lock is held; otherwise they
  // stay pending in FStatusChanges.
  FStatusChanges = static_cast<TSrcStatusChanges>(FStatusChanges | Changes);
  if (FPaintLock == 0) FireStatusChange();
}
