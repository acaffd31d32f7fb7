#pragma once
// Bricks that leave a board wait here, switched off, for the board's next spawn: a brick made
// from its template is a tree of images, a text and clips, and costs far more than one shown
// again. A board keeps one pool for the bricks of its own template.
#include <cstddef>
#include <vector>

#include "board/numbered_brick.h"
#include "engine/object.h"

class BrickPool {
 public:
  static constexpr std::size_t kMaxKept = 8;

  // The brick leaves the board for a hidden holder under `owner` (its moves, clips and
  // routines stop there); with kMaxKept waiting already, it is destroyed instead.
  void Put(NumberedBrick* brick, eng::Transform* owner);
  // A kept brick, renewed, as the last child of `parent` (where a new one would go); null when
  // none waits.
  NumberedBrick* Take(eng::Transform* parent);
  std::size_t Kept() const { return kept_.size(); }

 private:
  eng::Ref<eng::GameObject> holder_;
  std::vector<eng::Ref<NumberedBrick>> kept_;
};
