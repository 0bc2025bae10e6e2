#pragma once
// The entry lines of a large extract loaded by several threads at once: the
// text after the heading is split at line starts into pieces, each cleaned
// and split into rows of its own, which are then joined in order without
// copying a cell.

#include <cstdint>

#include "table/extract_loader.h"

namespace quarnel {

// Appends the entry rows that start at text_begin and on to loaded's rows,
// which hold the heading, and sets its RefGrid and error as a single pass
// in order would. text_end is the source's size, measured once when the
// load began: a piece that finds the source ending before it fails with
// IncompleteReadError. Pieces of about 16 MB, at least one and at most two
// per thread, or the given split for tests.
void LoadEntriesInPieces(const ByteSource& source, std::uint64_t text_begin, std::uint64_t text_end,
                         int threads, LoadedExtract& loaded, const LoadOptions& options);

}  // namespace quarnel
