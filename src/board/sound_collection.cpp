/*
 * The search stops at the first matching id, even when that item's source is empty.
 */
#include "board/sound_collection.h"

PlaySfx* SoundCollection::GetSfx(SoundId id) const {
  for (const SoundItem& item : collection)
    if (item.soundId == id) return item.source.get();
  return nullptr;
}

void SoundCollection::Play(SoundId id) const {
  if (PlaySfx* sfx = GetSfx(id)) sfx->Play();
}
