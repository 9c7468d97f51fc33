// The toolkit's clipboard object.
#include "platform/Clipboard.h"

#include <cstring>

#include "platform/Widgetset.h"

namespace {
// Created lazily by Clipboard(); SetClipboard can replace it.
TClipboard* gClipboard = nullptr;
}

TClipboard::~TClipboard() {
  // Releases an open that is still held, but only while a widgetset is installed to take the call.
  if (FOpenRefCount > 0 && WidgetsetInstalled()) CloseClipboard();
}

void TClipboard::Open() {
  // Open and Close nest: only the outermost Open opens the system clipboard, and FEmptied resets
  // for each outer session.
  if (FOpenRefCount == 0) {
    if (!OpenClipboard(nullptr)) throw EClipboardException("Cannot open clipboard");
    FEmptied = false;
  }
  ++FOpenRefCount;
}

void TClipboard::Close() {
  // An extra Close is ignored.
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0) CloseClipboard();
}

void TClipboard::Adding() {
  // Empties once per session before the first format is added. Several formats set within one Open
  // and Close therefore coexist, while a new session replaces the old contents.
  if (FOpenRefCount != 0 && !FEmptied) {
    EmptyClipboard();
    FEmptied = true;
  }
}

void TClipboard::Clear() {
  // Each accessor pairs Open with Close, closing on an exception before rethrowing, so the count
  // stays balanced.
  Open();
  try {
    EmptyClipboard();
    FEmptied = true;
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

bool TClipboard::HasFormat(UINT format) { return IsClipboardFormatAvailable(format); }

int TClipboard::FormatCount() { return CountClipboardFormats(); }

UINT TClipboard::Formats(int index) {
  UINT f = 0;
  // Calls EnumClipboardFormats index+1 times starting from 0, so index 2 gives the third format.
  // The result is 0 past the end or for a negative index.
  for (int i = 0; i <= index; ++i) {
    f = EnumClipboardFormats(f);
    if (f == 0) break;
  }
  return f;
}

std::string TClipboard::AsText() {
  std::string r;
  Open();
  try {
    HGLOBAL h = GetClipboardData(CF_TEXT);
    if (h) {
      std::string b = GlobalBytes(h);
      // Text is cut at the first NUL because the stored block can be longer than the string.
      size_t z = b.find('\0');
      r = z == std::string::npos ? b : b.substr(0, z);
    }
  } catch (...) {
    Close();
    throw;
  }
  Close();
  return r;
}

void TClipboard::SetAsText(const std::string& text) {
  Open();
  try {
    Adding();
    std::string bytes = text;
    bytes.push_back('\0');
    if (!SetClipboardData(CF_TEXT, GlobalAllocBytes(bytes))) throw EClipboardException("Cannot set clipboard data");
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

void TClipboard::SetTextBuf(const char* buffer) { SetAsText(buffer ? std::string(buffer) : std::string()); }

int TClipboard::GetTextBuf(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string t = AsText();
  // Copies at most size-1 chars and always terminates; for "hello" with size 4 the buffer holds
  // "hel" and the call returns 3.
  int n = std::min<int>(int(t.size()), size - 1);
  std::memcpy(buffer, t.data(), size_t(n));
  buffer[n] = 0;
  return n;
}

HGLOBAL TClipboard::GetAsHandle(UINT format) {
  Open();
  HGLOBAL h = nullptr;
  try {
    h = GetClipboardData(format);
  } catch (...) {
    Close();
    throw;
  }
  Close();
  return h;
}

void TClipboard::SetAsHandle(UINT format, HGLOBAL block) {
  Open();
  try {
    Adding();
    if (!SetClipboardData(format, block)) throw EClipboardException("Cannot set clipboard data");
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

std::string TClipboard::GetAsBytes(UINT format) {
  std::string r;
  Open();
  try {
    HGLOBAL h = GetClipboardData(format);
    if (h) r = GlobalBytes(h);
  } catch (...) {
    Close();
    throw;
  }
  Close();
  return r;
}

void TClipboard::SetAsBytes(UINT format, const std::string& bytes) { SetAsHandle(format, GlobalAllocBytes(bytes)); }

TClipboard* Clipboard() {
  if (!gClipboard) gClipboard = new TClipboard;
  return gClipboard;
}

// Returns the previous object so the caller can restore or delete it.
TClipboard* SetClipboard(TClipboard* clipboard) {
  TClipboard* old = gClipboard;
  gClipboard = clipboard;
  return old;
}
