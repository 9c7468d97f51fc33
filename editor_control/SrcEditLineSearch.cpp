// The searches over a line list where its lines lie (see
// SrcEditLineSearch.h).
#include "SrcEditLineSearch.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "SrcEditTextBuffer.h"

namespace {

// Lines per stretch that one thread searches at a time, and the threads of
// a search (the calling one included) at most.
constexpr int kStretchLines = 1 << 15;
constexpr unsigned kMaxSearchThreads = 4;

// Calls search(stretch) for the stretches 0 .. count - 1 in turn on up to
// kMaxSearchThreads threads, until it has been called for each stretch up
// to the first one for which it returns true (later ones may be skipped):
// that one's index, or count.
int SearchStretches(int count, const std::function<bool(int)>& search) {
  unsigned threads = std::min(kMaxSearchThreads, std::max(1u, std::thread::hardware_concurrency()));
  threads = std::min(threads, static_cast<unsigned>(std::max(1, count / 2)));
  std::atomic<int> next{0};
  std::atomic<int> first{count};
  std::mutex failing;
  std::exception_ptr failure;  // the first exception of a search, raised on the calling thread
  auto work = [&] {
    for (;;) {
      const int k = next.fetch_add(1);
      if (k >= count || k > first.load()) return;
      bool hit = false;
      try {
        hit = search(k);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failing);
        if (!failure) failure = std::current_exception();
        next.store(count);
        return;
      }
      if (hit) {
        int seen = first.load();
        while (k < seen && !first.compare_exchange_weak(seen, k)) {}
      }
    }
  };
  std::vector<std::thread> helpers;
  struct TJoin {
    std::vector<std::thread>& threads;
    ~TJoin() {
      for (std::thread& t : threads) t.join();
    }
  } join{helpers};
  for (unsigned i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads: the ones there do the work
    }
  }
  work();
  for (std::thread& t : helpers) t.join();
  helpers.clear();
  if (failure) std::rethrow_exception(failure);
  return first.load();
}

// Calls found(line, byte) (both 0-based) for the occurrences in lines
// first .. last, the first line from byte `from`, left to right and each
// after the one before it in its line, until it returns true; whether it
// did. The lines are searched run by run (TSrcEditStringList::LineRun).
template <typename TFound>
bool EachInLines(const TSrcEditStringList& lines, const TTextFinder& finder, int first, std::size_t from, int last,
                 TFound found) {
  const std::size_t m = finder.Pattern().size();
  // Lines i .. to one by one, line i from byte `offset`.
  auto oneByOne = [&](int i, std::size_t offset, int to) {
    for (; i <= to; ++i, offset = 0) {
      const std::string_view v = lines.LineView(i);
      for (std::size_t p = finder.Find(v, offset); p != TTextFinder::npos; p = finder.Find(v, p + m))
        if (found(i, p)) return true;
    }
    return false;
  };
  // A search from inside the first line takes that line on its own.
  if (from > 0 && first <= last) {
    if (oneByOne(first, from, first)) return true;
    ++first;
  }
  for (int i = first; i <= last;) {
    const TSrcEditStringList::TLineRun run = lines.LineRun(i, last);
    std::size_t pos = 0;
    int line = run.First;  // no hit of the run lies before this line
    for (std::size_t p; (p = finder.Find(run.Text, pos)) != TTextFinder::npos;) {
      // The line holding the hit, or the first after it.
      std::string_view v;
      std::size_t start = 0;
      for (;; ++line) {
        v = lines.LineView(line);
        if (v.empty()) continue;
        start = static_cast<std::size_t>(v.data() - run.Text.data());
        if (p < start + v.size()) break;
      }
      if (p < start || p - start + m > v.size()) {
        // Not within one line: bytes an edit left between two lines. The
        // rest of the run is searched line by line.
        if (oneByOne(line, p < start ? 0 : p - start, run.Last)) return true;
        break;
      }
      if (found(line, p - start)) return true;
      pos = p + m;
    }
    i = run.Last + 1;
  }
  return false;
}

// The first occurrence in lines first .. last, the first from byte `from`.
bool FirstInLines(const TSrcEditStringList& lines, const TTextFinder& finder, int first, std::size_t from, int last,
                  TBufferCoord& at) {
  return EachInLines(lines, finder, first, from, last, [&](int line, std::size_t p) {
    at = BufferCoord(static_cast<int>(p) + 1, line + 1);
    return true;
  });
}

// The occurrences in lines first .. last, appended to `starts`.
void AllInLines(const TSrcEditStringList& lines, const TTextFinder& finder, int first, int last,
                std::vector<TBufferCoord>& starts) {
  EachInLines(lines, finder, first, 0, last, [&](int line, std::size_t p) {
    starts.push_back(BufferCoord(static_cast<int>(p) + 1, line + 1));
    return false;
  });
}

}  // namespace

bool FindInLineRange(const TSrcEditStringList& lines, const TTextFinder& finder, int first, std::size_t from, int last,
                     TBufferCoord& at) {
  first = std::max(first, 0);
  last = std::min(last, lines.Count() - 1);
  if (first > last || finder.Pattern().empty()) return false;
  const int count = (last - first) / kStretchLines + 1;
  if (count < 4) return FirstInLines(lines, finder, first, from, last, at);
  std::vector<TBufferCoord> found(static_cast<std::size_t>(count));
  const int k = SearchStretches(count, [&](int k) {
    const int a = first + k * kStretchLines;
    const int b = std::min(last, a + kStretchLines - 1);
    return FirstInLines(lines, finder, a, k == 0 ? from : 0, b, found[static_cast<std::size_t>(k)]);
  });
  if (k == count) return false;
  at = found[static_cast<std::size_t>(k)];
  return true;
}

std::vector<TBufferCoord> FindAllInLines(const TSrcEditStringList& lines, const TTextFinder& finder) {
  std::vector<TBufferCoord> starts;
  const int total = lines.Count();
  if (total == 0 || finder.Pattern().empty()) return starts;
  const int count = (total - 1) / kStretchLines + 1;
  if (count < 4) {
    AllInLines(lines, finder, 0, total - 1, starts);
    return starts;
  }
  std::vector<std::vector<TBufferCoord>> parts(static_cast<std::size_t>(count));
  SearchStretches(count, [&](int k) {
    const int a = k * kStretchLines;
    AllInLines(lines, finder, a, std::min(total - 1, a + kStretchLines - 1), parts[static_cast<std::size_t>(k)]);
    return false;
  });
  std::size_t n = 0;
  for (const auto& part : parts) n += part.size();
  starts.reserve(n);
  for (auto& part : parts) {
    starts.insert(starts.end(), part.begin(), part.end());
    part = {};
  }
  return starts;
}
