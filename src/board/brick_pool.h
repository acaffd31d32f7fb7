#pragma once
// Bricks that leave a board wait here for the board's next spawn: a brick made from its template
// is a tree of images, a text and clips, and costs far more than one shown again. A board keeps
// one pool for the bricks of its own template.
//
// A kept brick stays where it is in the field, hidden by a canvas group (drawn by nothing, hit by
// nothing) with its moves, clips and routines stopped. Moving it under another parent or
// switching it off would change the scene's shape twice per brick, and every such change makes
// the engine find its update list, hit-test walk and layout trees again in the frame of the spawn.
#include <cstddef>
#include <vector>

#include "board/numbered_brick.h"
#include "engine/object.h"

class BrickPool {
 public:
  static constexpr std::size_t kMaxKept = 8;

  // The brick is stopped, renewed and hidden, and goes last among its siblings, after every
  // brick still shown; with kMaxKept waiting already, it is destroyed instead.
  void Put(NumberedBrick* brick);
  // The kept brick that waited longest, shown again as the last child of `parent` (where a new
  // one would go, and so drawn over what a new one would be drawn over); null when none waits.
  NumberedBrick* Take(eng::Transform* parent);
  std::size_t Kept() const { return kept_.size(); }
  // Draws `t` over every sibling shown, as SetAsLastSibling would, but keeps it before the kept
  // bricks, so they need no move when they are handed back.
  void Raise(eng::Transform* t) const;

 private:
  bool Holds(const eng::Transform* t) const;
  std::vector<eng::Ref<NumberedBrick>> kept_;
};
