#pragma once
// A board's sound players, found by what they are for.
#include <vector>

#include "board/play_sfx.h"
#include "engine/object.h"

enum class SoundId { Click = 0, Landing = 1, Merging = 2, Destroying = 3 };

struct SoundItem {
  SoundId soundId = SoundId::Click;
  eng::Ref<PlaySfx> source;
};

class SoundCollection : public eng::Component {
 public:
  std::vector<SoundItem> collection;

  // The player of the first item with that id; null when there is none (play nothing then).
  PlaySfx* GetSfx(SoundId id) const;
  // GetSfx(id) played, when there is one.
  void Play(SoundId id) const;
  bool WantsUpdate() const override { return false; }
};
