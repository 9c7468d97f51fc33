/*
 * Turns the font families a font-list backend reports in UTF-8 into code page 1251 names, sorted
 * and distinct without regard to case. Any family the code page cannot hold exactly is dropped.
 */
#include "platform/FontList.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace {
// Not owned. It stays null until a backend is installed, and FontListBackend answers null until
// then.
IFontListBackend* gBackend = nullptr;
}  // namespace

void SetFontListBackend(IFontListBackend* backend) { gBackend = backend; }
IFontListBackend* FontListBackend() { return gBackend; }

std::vector<std::string> InstalledFontNames(const std::vector<std::string>& utf8Families) {
  std::vector<std::string> names;
  for (const std::string& family : utf8Families) {
    if (family.empty()) continue;
    // A name that does not come back whole would name another font.
    const std::string ansi = Utf8ToCp1251(family);
    if (Cp1251ToUtf8(ansi) != family) continue;
    names.push_back(ansi);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  // After the sort, names that differ only in case sit side by side, and unique keeps the first of
  // each such run.
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) { return AnsiSameText(a, b); }),
              names.end());
  return names;
}
