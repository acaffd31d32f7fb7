/*
 * Queues trigger names without duplicates and, on update, starts their clips in the order they
 * were set, so of several pending triggers the last one with a clip keeps playing.
 */
#include "board/trigger_animator.h"

#include <algorithm>

void TriggerAnimator::SetTrigger(const std::string& name) {
  if (std::find(pending_.begin(), pending_.end(), name) == pending_.end()) pending_.push_back(name);
}

void TriggerAnimator::ResetTrigger(const std::string& name) { std::erase(pending_, name); }

void TriggerAnimator::Update() {
  if (pending_.empty()) return;
  // Taken out first, so a trigger that a clip sets while it is being built waits for the next
  // update.
  const std::vector<std::string> triggers = std::move(pending_);
  pending_.clear();
  for (const std::string& name : triggers) {
    auto it = clips.find(name);
    if (it == clips.end() || !it->second) continue;
    playing_.Kill();
    current_ = name;
    playing_ = it->second(gameObject());
  }
}

void TriggerAnimator::OnDisable() {
  playing_.Kill();
  pending_.clear();
}

void TriggerAnimator::Rewind() {
  playing_.Kill();
  pending_.clear();
  current_.clear();
}
