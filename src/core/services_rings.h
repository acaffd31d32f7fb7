#pragma once
// What the booster actions ask of the Rings mode's pieces. The Rings mode's cell and next-ring
// classes implement these; the booster actions reach them through these bases only.

// A rings cell of the board.
class RingsCell {
 public:
  virtual ~RingsCell() = default;
  // Starts the animated clearing of every ring the cell holds; returns at once, no completion.
  virtual void Clear() {}
};

// The next-ring piece waiting to be placed.
class NextRingPiece {
 public:
  virtual ~NextRingPiece() = default;
  // Removes the piece (its object is destroyed).
  virtual void Clear() {}
};
