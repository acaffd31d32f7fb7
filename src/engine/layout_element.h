#pragma once
// Layout inputs: what an element asks of the layout group that places it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/object.h"

namespace eng {

// Everything a layout pass reads, written down so that a frame can tell it would lay out the
// same again: ids (never reused), flags, numbers by their bits, texts by value.
struct LayoutKey {
  std::vector<uint32_t> words;
  std::vector<std::string> texts;
  size_t textCount = 0;

  void Clear() {
    words.clear();
    textCount = 0;
  }
  void Add(uint32_t v) { words.push_back(v); }
  void Add(int v) { words.push_back(uint32_t(v)); }
  void Add(bool v) { words.push_back(v ? 1u : 0u); }
  void Add(uint64_t v) {
    words.push_back(uint32_t(v));
    words.push_back(uint32_t(v >> 32));
  }
  void Add(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    words.push_back(u);
  }
  void Add(Vector2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Add(const std::string& s) {
    if (textCount == texts.size()) texts.emplace_back();
    texts[textCount++] = s;  // keeps the room of the string it replaces
  }
  bool SameAs(const LayoutKey& o) const {
    if (words != o.words || textCount != o.textCount) return false;
    for (size_t i = 0; i < textCount; ++i)
      if (texts[i] != o.texts[i]) return false;
    return true;
  }
};

// Sizes along one axis (0 horizontal, 1 vertical); a negative value means "not set".
struct LayoutSizes {
  float min = -1, preferred = -1, flexible = -1;
};

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual LayoutSizes GetLayoutSizes(int axis) = 0;
  // Higher priority wins; LayoutElement uses 1, widgets and groups 0.
  virtual int layoutPriority() const { return 0; }
  // What the sizes above are made from; by default the sizes themselves. An element whose sizes
  // follow its rectangle (a wrapped text) writes its own inputs too.
  virtual void AddLayoutKey(LayoutKey& k);
};

// Sets layout inputs by hand; values below 0 leave them to the other components.
class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int priority = 1;

  bool WantsUpdate() const override { return false; }
  LayoutSizes GetLayoutSizes(int axis) override {
    return axis == 0 ? LayoutSizes{minWidth, preferredWidth, flexibleWidth}
                     : LayoutSizes{minHeight, preferredHeight, flexibleHeight};
  }
  int layoutPriority() const override { return priority; }
  void AddLayoutKey(LayoutKey& k) override {
    ILayoutElement::AddLayoutKey(k);
    k.Add(ignoreLayout);
  }
};

class LayoutUtility {
 public:
  // Combined inputs of every layout element on the object (highest priority, then largest).
  static float GetMinSize(RectTransform* rt, int axis);
  static float GetPreferredSize(RectTransform* rt, int axis);
  static float GetFlexibleSize(RectTransform* rt, int axis);
  static bool IgnoresLayout(RectTransform* rt);
};

}  // namespace eng
