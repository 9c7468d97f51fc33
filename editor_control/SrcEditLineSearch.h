// The searches of the find and replace commands over a line list where its
// lines are (TSrcEditStringList::LineRun: no copies), for a pattern of one
// line (no CR or LF). A large range is searched on a few threads, each
// taking the next stretch of lines in turn; the list must not change
// meanwhile (no thread outlives the call).
#pragma once

#include <cstddef>
#include <vector>

#include "SrcEditTextFinder.h"
#include "SrcEditTypes.h"

class TSrcEditStringList;

// The first occurrence in lines first .. last (0-based), the first line
// from byte `from`: its place (1-based), or false.
bool FindInLineRange(const TSrcEditStringList& lines, const TTextFinder& finder, int first, std::size_t from, int last,
                     TBufferCoord& at);
// Every occurrence in the lines, left to right, none overlapping the one
// before it in its line.
std::vector<TBufferCoord> FindAllInLines(const TSrcEditStringList& lines, const TTextFinder& finder);
