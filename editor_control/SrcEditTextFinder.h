// Linear search for one pattern: candidates are the places of the
// pattern's rarest byte (memchr), each compared whole; when the comparisons
// grow past the bytes passed (a pattern of repeats in a text of them), the
// rest is searched by Knuth-Morris-Pratt, so every call costs at most a
// small multiple of the length of the text it looks at, whatever the
// pattern.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TTextFinder {
 public:
  explicit TTextFinder(std::string pattern);
  const std::string& Pattern() const { return FPattern; }
  // The first occurrence at or after `from`, or npos (always npos for an
  // empty pattern).
  std::size_t Find(std::string_view text, std::size_t from = 0) const;
  static constexpr std::size_t npos = std::string::npos;

 private:
  std::size_t FindByFailures(std::string_view text, std::size_t from) const;
  std::string FPattern;
  std::vector<std::size_t> FFail;
  std::size_t FRare = 0;  // the place of the rarest byte in the pattern
};
