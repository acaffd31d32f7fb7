#pragma once
// How the store keeps a long text: cut into pieces where its content says (a rolling hash over
// the last 64 bytes), so an edit moves only the cuts near it, each piece a row of its own, ordered
// by a number that leaves room between neighbours. A saved board grows by an undo snapshot a move;
// written whole, every move rewrote every page of it. Pure: the store reads and writes the rows.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng::prefs_chunks {

// Shorter texts stay whole in their row.
constexpr size_t kLongFrom = 4096;
constexpr size_t kMin = 256;
// A piece and its key stay inside one b-tree page of the store.
constexpr size_t kMax = 896;

struct Piece {
  int64_t ord = 0;
  uint32_t off = 0;
  uint32_t len = 0;
};

struct Plan {
  std::vector<Piece> pieces;  // the new text's, in order
  std::vector<uint32_t> put;  // indices into pieces whose rows are (re)written
  std::vector<int64_t> drop;  // rows of the old text nothing uses any more
  bool fresh = false;         // drop every row of the key first, then write all pieces
};

// End of the piece of `text` that starts at `from`.
size_t Cut(std::string_view text, size_t from);

// The pieces of a text with no rows yet.
Plan Fresh(std::string_view text);

// The pieces of `next`, keeping the row of every piece of `prev` that `next` still has where it
// would cut it anyway; the pieces are the ones Fresh(next) makes.
Plan Replan(std::string_view prev, const std::vector<Piece>& prevPieces, std::string_view next);

}  // namespace eng::prefs_chunks
