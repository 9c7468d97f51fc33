// The search over a line list as Find Next and Replace All use it, on HTML
// files of 50 and 200 MB read by the list (bench_texts::WriteHtmlFile: one
// "div" per line): the first occurrence of a word on the last line
// (FindInLineRange, the path of a pattern of one line) and every "div"
// (FindAllInLines), each beside the same search over the whole text as one
// string (the path of a pattern holding a line break: the text copied out
// of the list, then searched). The pair shows what the commands' second
// path would cost a pattern of one line. Times are wall-clock (the line
// search runs on several threads).
//
// Files go to $BQS_BENCH_DIR (default /tmp). Run: text_search_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "SrcEditLineSearch.h"
#include "SrcEditTextBuffer.h"
#include "common/BenchTexts.h"

namespace {

constexpr const char* kRareWord = "zanzibarquux";

// A list loaded from an HTML file of `megabytes` MB, kept for every
// benchmark of that size.
const TSrcEditStringList& Document(int megabytes) {
  static std::map<int, TSrcEditStringList> documents;
  auto [at, added] = documents.try_emplace(megabytes);
  if (!added) return at->second;
  const char* dir = std::getenv("BQS_BENCH_DIR");
  const std::string path =
      std::string(dir && *dir ? dir : "/tmp") + "/bqs-text-search-" + std::to_string(megabytes) + ".html";
  bench_texts::WriteHtmlFile(path, static_cast<std::size_t>(megabytes), std::string("<p>") + kRareWord + "</p>");
  at->second.LoadFromFile(path);
  std::remove(path.c_str());
  return at->second;
}

void SetBytes(benchmark::State& state, const TSrcEditStringList& lines) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(lines.TextChars()));
}

void BM_FirstInLines(benchmark::State& state) {
  const TSrcEditStringList& lines = Document(static_cast<int>(state.range(0)));
  const TTextFinder finder(kRareWord);
  TBufferCoord at;
  for (auto _ : state) {
    if (!FindInLineRange(lines, finder, 0, 0, lines.Count() - 1, at)) state.SkipWithError("the word was not found");
    benchmark::DoNotOptimize(at);
  }
  SetBytes(state, lines);
}
BENCHMARK(BM_FirstInLines)->Arg(50)->Arg(200)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FirstInWholeText(benchmark::State& state) {
  const TSrcEditStringList& lines = Document(static_cast<int>(state.range(0)));
  const TTextFinder finder(kRareWord);
  for (auto _ : state) {
    const std::string text = lines.GetTextStr();
    const std::size_t p = finder.Find(text, 0);
    if (p == TTextFinder::npos) state.SkipWithError("the word was not found");
    benchmark::DoNotOptimize(p);
  }
  SetBytes(state, lines);
}
BENCHMARK(BM_FirstInWholeText)->Arg(50)->Arg(200)->UseRealTime()->Unit(benchmark::kMillisecond);

// Every "div" of the document, counted by count(lines, finder).
template <typename TCount>
void CountEveryDiv(benchmark::State& state, TCount count) {
  const TSrcEditStringList& lines = Document(static_cast<int>(state.range(0)));
  const TTextFinder finder("div");
  std::size_t found = 0;
  for (auto _ : state) found = count(lines, finder);
  state.counters["found"] = static_cast<double>(found);
  SetBytes(state, lines);
}

void BM_AllInLines(benchmark::State& state) {
  CountEveryDiv(state, [](const TSrcEditStringList& lines, const TTextFinder& finder) {
    return FindAllInLines(lines, finder).size();
  });
}
BENCHMARK(BM_AllInLines)->Arg(50)->Arg(200)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AllInWholeText(benchmark::State& state) {
  CountEveryDiv(state, [](const TSrcEditStringList& lines, const TTextFinder& finder) {
    const std::string text = lines.GetTextStr();
    std::size_t found = 0;
    for (std::size_t p = finder.Find(text, 0); p != TTextFinder::npos; p = finder.Find(text, p + 3)) ++found;
    return found;
  });
}
BENCHMARK(BM_AllInWholeText)->Arg(50)->Arg(200)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
