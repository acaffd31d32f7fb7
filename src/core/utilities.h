#pragma once
// The UI framework's general kit: easing, small list algorithms, text and file helpers.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/canvas.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/sprite.h"

namespace eng {
class Camera;
class Graphic;
class GridLayoutGroup;
}  // namespace eng

namespace Kvo {

// A value for ConvertToJsonString: null, bool, whole or real number, text, character, list, or
// dictionary (entries kept in their order).
struct JsonData {
  enum class Kind { Null, Bool, Int, Real, Text, Char, List, Dict };
  Kind kind = Kind::Null;
  bool b = false;
  long long i = 0;
  double d = 0;
  std::string s;
  std::vector<JsonData> list;
  std::vector<std::pair<std::string, JsonData>> dict;

  JsonData() = default;
  JsonData(std::nullptr_t) {}
  JsonData(bool v) : kind(Kind::Bool), b(v) {}
  JsonData(int v) : kind(Kind::Int), i(v) {}
  JsonData(long long v) : kind(Kind::Int), i(v) {}
  JsonData(double v) : kind(Kind::Real), d(v) {}
  JsonData(float v) : kind(Kind::Real), d(v) {}
  JsonData(const char* v) : kind(Kind::Text), s(v ? v : "") {}
  JsonData(std::string v) : kind(Kind::Text), s(std::move(v)) {}
  JsonData(char v) : kind(Kind::Char), s(1, v) {}
  static JsonData List(std::vector<JsonData> items) {
    JsonData j;
    j.kind = Kind::List;
    j.list = std::move(items);
    return j;
  }
  static JsonData Dict(std::vector<std::pair<std::string, JsonData>> entries) {
    JsonData j;
    j.kind = Kind::Dict;
    j.dict = std::move(entries);
    return j;
  }
};

class Utilities {
 public:
  template <class T>
  using FilterFunc = std::function<bool(const T&)>;  // true = remove
  template <class T, class U>
  using MapFunc = std::function<U(const T&)>;

  template <class T>
  static void SwapValue(T& a, T& b) {
    using std::swap;
    swap(a, b);
  }

  static float EaseIn(float t) { return t * t * t; }
  static float EaseOut(float t) {
    const float u = 1.f - t;
    return 1.f - u * u * u;
  }

  // The first canvas from the transform up through its parents (its own first); null when none.
  static eng::Canvas* GetCanvas(eng::Transform* transform);
  // The camera of that canvas unless it is an overlay canvas.
  static eng::Camera* GetCanvasCamera(eng::Transform* transform);

  // The main camera's view in world units (0 without a camera).
  static float WorldWidth();
  static float WorldHeight();
  // Screen size against the 1080 x 1920 design.
  static float XScale();
  static float YScale();

  // The finger (the mouse on desktop): its screen position while it touches, else (0, 0).
  static eng::Vector2 MousePosition();
  static bool MouseDown();
  static bool MouseUp();
  static bool MouseNone();

  // A width x height picture of one colour.
  static eng::Sprite CreateTexture(int width, int height, eng::Color color);

  // Where `from` sits in the local rectangle space of `to`.
  static eng::Vector2 SwitchToRectTransform(eng::RectTransform* from, eng::RectTransform* to);

  static void SetAlpha(eng::Graphic* graphic, float alpha);

  // Square cells so that the constrained number of cells fills the grid's rectangle.
  static void SetGridCellSize(eng::GridLayoutGroup* grid);

  // Milliseconds from 1970-01-01 00:00 to now, universal time.
  static double SystemTimeInMilliseconds();

  // 'A'..'Z' to 'a'..'z'; everything else unchanged.
  static char32_t CharToLower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c; }
  static char CharToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

  // Largest n from min(a, b) down to 2 dividing both, else 1 (so GCD(0, 5) is 1).
  static int GCD(int a, int b);

  // JSON text of the value; strings are escaped. With addQuoteEscapes the whole text is escaped
  // once more so that it can sit inside a JSON string.
  static std::string ConvertToJsonString(const JsonData& data, bool addQuoteEscapes = false);

  static void SetLayer(eng::GameObject* object, int layer, bool applyToChildren = false);

  // Lines at every line feed, fields at every delimiter; no quoting, no trimming.
  static std::vector<std::vector<std::string>> ParseCSVFile(std::string_view contents, char delimiter);

  // Destroys every child, last first.
  static void DestroyAllChildren(eng::Transform* parent);

  // The game searches only its own folders (the resource root and the data folder); `name` is a
  // bare file name without extension. Anything else is refused with a log line.
  static std::optional<std::filesystem::path> FindFile(std::string_view name, const std::filesystem::path& directory);
  // Files matching a '*'/'?' pattern under `path`, breadth first; a missing path gives none.
  static std::vector<std::filesystem::path> GetFilesRecursively(const std::filesystem::path& path,
                                                                std::string_view pattern = "*");

  // MD5 of the text's ASCII bytes (other characters count as '?'), 32 lower-case hex digits.
  static std::string CalculateMD5Hash(std::string_view utf8Text);

  // Counter-clockwise by `degrees`.
  static eng::Vector2 Rotate(eng::Vector2 v, float degrees);

  // "mm:ss" with at least two digits each: 125.7 -> "02:05", 6000 -> "100:00".
  static std::string FormatTimer(float seconds);

  // Each UTF-16 unit xor the low 16 bits of `key`; twice gives the text back. Not a protection.
  static std::u16string EncryptDecrypt(std::u16string_view text, int key);

  // Same elements as multisets. Both lists are consumed.
  template <class T>
  static bool CompareLists(std::vector<T>& list1, std::vector<T>& list2) {
    if (list1.size() != list2.size()) return false;
    while (!list1.empty()) {
      auto it = std::find(list2.begin(), list2.end(), list1.back());
      if (it == list2.end()) return false;
      list2.erase(it);
      list1.pop_back();
    }
    return true;
  }

  // Removes in place, from the last element to the first, every element `func` says to remove.
  template <class T, class F>
  static void Filter(std::vector<T>& list, F func) {
    for (size_t i = list.size(); i-- > 0;)
      if (func(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }

  template <class T, class F>
  static auto Map(const std::vector<T>& list, F func) {
    std::vector<std::decay_t<std::invoke_result_t<F, const T&>>> out;
    out.reserve(list.size());
    for (const T& e : list) out.push_back(func(e));
    return out;
  }

  template <class T>
  static void PrintList(const std::vector<T>& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) text += ", ";
      text += ToText(list[i]);
    }
    eng::Debug::Log(text);
  }

 private:
  template <class T>
  static std::string ToText(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      return v ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
      return eng::Format::Value(eng::Format::ToArg(v), "");
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(v));
    } else {
      return v.ToString();
    }
  }
};

}  // namespace Kvo
