#pragma once
// The one JSON helper for plain records (the progress record, saved boards). A record lists its
// fields with a member template, in the order they are written:
//
//   struct GameSave {
//     int score = 0;
//     std::vector<int> bricks;
//     template <class V> void Visit(V& v) { v("score", score); v("bricks", bricks); }
//   };
//
// Fields: bool, integers, float, double, std::string, enums (as int), std::vector and
// std::map<std::string, T> of any of these, and nested records. Reading never throws: missing or
// wrongly typed fields keep the record's defaults, unknown fields are ignored, and malformed text
// resets the record, logs one "[Json] ..." line and returns false.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace eng {

namespace json_detail {

// An opaque handle on a value inside a Document; the JSON library stays behind the engine.
struct Node {
  void* p = nullptr;
  explicit operator bool() const { return p != nullptr; }
};

enum class Kind { Null, Bool, Int, UInt, Float, String, Array, Object };

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  Node Root() const { return Node{p_}; }
  // False with a reason when the text is not JSON.
  bool Parse(std::string_view text, std::string& error);

 private:
  void* p_;
};

// The text being written. std::string's own appends are not inlined (the library instantiates
// them), which costs more than the formatting for a board of small numbers.
class TextBuffer {
 public:
  // Starts in the room the last text written on this thread left (a board saved on every move
  // would otherwise grow to its size again, copying itself each time), and leaves its own after.
  TextBuffer();
  ~TextBuffer();
  TextBuffer(TextBuffer&&) noexcept = default;
  TextBuffer& operator=(TextBuffer&&) noexcept = default;
  TextBuffer& operator+=(char c) {
    if (n_ == cap_) Grow(1);
    b_[n_++] = c;
    return *this;
  }
  TextBuffer& operator+=(std::string_view s) {
    append(s.data(), s.size());
    return *this;
  }
  void append(const char* p, size_t n) {
    if (cap_ - n_ < n) Grow(n);
    std::memcpy(b_.get() + n_, p, n);
    n_ += n;
  }
  void append(const char* p, const char* e) { append(p, static_cast<size_t>(e - p)); }
  void append(size_t n, char c) {
    if (cap_ - n_ < n) Grow(n);
    std::memset(b_.get() + n_, c, n);
    n_ += n;
  }
  std::string str() const { return std::string(b_.get(), n_); }

 private:
  void Grow(size_t more);
  std::unique_ptr<char[]> b_;
  size_t n_ = 0;
  size_t cap_;
};

// Writing goes straight to text (building the library's tree first costs several times more, and
// a board is saved on every move). The output reads like the library's own dump.
class TextWriter {
 public:
  explicit TextWriter(bool pretty) : pretty_(pretty) {}
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  void Key(std::string_view key);
  void Bool(bool v) {
    BeforeValue();
    out_ += v ? "true" : "false";
  }
  void Int(int64_t v);
  void UInt(uint64_t v);
  // An array of ints in one call: boards and their undo snapshots are mostly these.
  void IntArray(const int* v, size_t n);
  void Float(float v);
  void Double(double v);
  void String(std::string_view v);
  // A value already written as text by a compact writer.
  void Text(std::string_view text) {
    BeforeValue();
    out_ += text;
  }
  bool Pretty() const { return pretty_; }
  std::string Take() { return out_.str(); }

 private:
  // Inlined: a saved board is mostly small integers in arrays, and this runs for each of them.
  void BeforeValue() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (open_.empty()) return;
    if (open_.back()) out_ += ',';
    open_.back() = 1;
    if (pretty_) NewLine(open_.size());
  }
  void Open(char c) {
    BeforeValue();
    out_ += c;
    open_.push_back(0);
  }
  void Close(char c) {
    if (open_.back() && pretty_) NewLine(open_.size() - 1);
    open_.pop_back();
    out_ += c;
  }
  void NewLine(size_t depth);
  void Quoted(std::string_view v);
  TextBuffer out_;
  std::vector<char> open_;  // per open object or array: 1 once it has an item
  bool pretty_;
  bool afterKey_ = false;
};

// Reading.
Kind KindOf(Node n);
Node Find(Node obj, std::string_view key);  // empty handle when absent
size_t Size(Node arr);
Node At(Node arr, size_t i);
void ForEachMember(Node obj, void (*fn)(void* ctx, std::string_view key, Node value), void* ctx);
bool GetBool(Node n);
int64_t GetInt(Node n);
uint64_t GetUInt(Node n);
double GetDouble(Node n);
std::string_view GetString(Node n);

std::string TypeName(const std::type_info& t);

// Where a read is, for the log line of a wrongly typed field.
struct PathPart {
  std::string_view key;
  size_t index = 0;
  bool isIndex = false;
};
struct ReadContext {
  const std::type_info* type = nullptr;
  std::vector<PathPart> path;
  int problems = 0;
  void WrongType();  // logs (the first few) and counts
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class>
inline constexpr bool kAlwaysFalse = false;

struct Writer;
struct Reader;

template <class T>
concept Record = requires(T& t, Writer& w, Reader& r) {
  t.Visit(w);
  t.Visit(r);
};

template <class F>
void WriteValue(TextWriter& w, const F& v);

// A board's undo snapshots are written again with every save and never change once taken, so the
// last list of records written is kept, with its elements' texts one after another: the run of
// elements still equal to the kept ones is copied as one text, and only the rest is compared and
// written one by one.
template <class T>
struct ElementTexts {
  static constexpr size_t kMax = 4096;
  std::vector<T> values;
  std::string joined;        // the texts of `values`, comma-separated as in the list
  std::vector<size_t> ends;  // where each text ends in `joined`
  static ElementTexts& Get() {
    thread_local ElementTexts kept;
    return kept;
  }
};

template <class T>
struct IsRecordList : std::false_type {};
template <class E, class A>
  requires Record<E> && std::equality_comparable<E>
struct IsRecordList<std::vector<E, A>> : std::true_type {};

template <class E>
void WriteRecordList(TextWriter& w, const std::vector<E>& v) {
  auto& kept = ElementTexts<E>::Get();
  const size_t common = std::min(v.size(), kept.values.size());
  size_t same = 0;
  while (same < common && kept.values[same] == v[same]) ++same;
  w.BeginArray();
  if (same > 0) w.Text(std::string_view(kept.joined).substr(0, kept.ends[same - 1]));
  if (same == v.size() && same == kept.values.size()) {
    w.EndArray();
    return;
  }
  // from the first difference on, the kept list is made again as this one
  std::string tail;
  std::vector<size_t> tailEnds;
  const size_t base = same > 0 ? kept.ends[same - 1] : 0;
  const size_t keep = std::min(v.size(), ElementTexts<E>::kMax);
  for (size_t i = same; i < v.size(); ++i) {
    std::string fresh;
    std::string_view text;
    if (i < kept.values.size() && kept.values[i] == v[i]) {
      const size_t from = i > 0 ? kept.ends[i - 1] + 1 : 0;
      text = std::string_view(kept.joined).substr(from, kept.ends[i] - from);
    } else {
      TextWriter one(false);
      WriteValue(one, v[i]);
      fresh = one.Take();
      text = fresh;
    }
    w.Text(text);
    if (i >= keep) continue;
    if (i > 0) tail += ',';
    tail += text;
    tailEnds.push_back(base + tail.size());
  }
  w.EndArray();
  kept.joined.resize(base);
  kept.joined += tail;
  kept.ends.resize(same);
  kept.ends.insert(kept.ends.end(), tailEnds.begin(), tailEnds.end());
  kept.values.resize(std::min(kept.values.size(), keep));
  for (size_t i = same; i < kept.values.size(); ++i)
    if (!(kept.values[i] == v[i])) kept.values[i] = v[i];
  kept.values.insert(kept.values.end(), v.begin() + static_cast<std::ptrdiff_t>(kept.values.size()),
                     v.begin() + static_cast<std::ptrdiff_t>(keep));
}

struct Writer {
  TextWriter* w;
  template <class F>
  void operator()(std::string_view key, const F& field) {
    w->Key(key);
    WriteValue(*w, field);
  }
};

template <class F>
void WriteValue(TextWriter& w, const F& v) {
  if constexpr (std::is_same_v<F, bool>) {
    w.Bool(v);
  } else if constexpr (std::is_enum_v<F>) {
    w.Int(static_cast<int64_t>(static_cast<std::underlying_type_t<F>>(v)));
  } else if constexpr (std::is_integral_v<F> && std::is_signed_v<F>) {
    w.Int(static_cast<int64_t>(v));
  } else if constexpr (std::is_integral_v<F>) {
    w.UInt(static_cast<uint64_t>(v));
  } else if constexpr (std::is_same_v<F, float>) {
    w.Float(v);
  } else if constexpr (std::is_floating_point_v<F>) {
    w.Double(static_cast<double>(v));
  } else if constexpr (std::is_same_v<F, std::string>) {
    w.String(v);
  } else if constexpr (std::is_same_v<F, std::vector<int>>) {
    w.IntArray(v.data(), v.size());
  } else if constexpr (IsRecordList<F>::value) {
    if (!w.Pretty()) return WriteRecordList(w, v);
    w.BeginArray();
    for (const auto& e : v) WriteValue<typename F::value_type>(w, e);
    w.EndArray();
  } else if constexpr (IsVector<F>::value) {
    w.BeginArray();
    for (const auto& e : v) WriteValue<typename F::value_type>(w, e);
    w.EndArray();
  } else if constexpr (IsStringMap<F>::value) {
    w.BeginObject();
    for (const auto& [k, e] : v) {
      w.Key(k);
      WriteValue(w, e);
    }
    w.EndObject();
  } else if constexpr (Record<F>) {
    w.BeginObject();
    Writer visitor{&w};
    const_cast<F&>(v).Visit(visitor);  // Visit only reads the fields here
    w.EndObject();
  } else {
    static_assert(kAlwaysFalse<F>, "unsupported field type in a JSON record");
  }
}

template <class F>
void ReadValue(Node n, F& out, ReadContext& ctx);

struct Reader {
  Node obj;
  ReadContext* ctx;
  template <class F>
  void operator()(std::string_view key, F& field) {
    Node c = Find(obj, key);
    if (!c) return;
    ctx->path.push_back({key});
    ReadValue(c, field, *ctx);
    ctx->path.pop_back();
  }
};

template <class I>
bool ReadInteger(Node n, I& out) {
  const Kind k = KindOf(n);
  if (k == Kind::Int) {
    const int64_t v = GetInt(n);
    if constexpr (std::is_signed_v<I>) {
      if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
          v > static_cast<int64_t>(std::numeric_limits<I>::max()))
        return false;
    } else {
      if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
    }
    out = static_cast<I>(v);
    return true;
  }
  if (k == Kind::UInt) {
    const uint64_t v = GetUInt(n);
    if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
    out = static_cast<I>(v);
    return true;
  }
  if (k == Kind::Float) {
    // Hand-written data sometimes says 3.0 for 3; anything fractional is the wrong type.
    const double d = GetDouble(n);
    if (d != static_cast<double>(static_cast<int64_t>(d)) || d < -9.2e18 || d > 9.2e18) return false;
    const int64_t v = static_cast<int64_t>(d);
    if constexpr (std::is_signed_v<I>) {
      if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
          v > static_cast<int64_t>(std::numeric_limits<I>::max()))
        return false;
    } else {
      if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
    }
    out = static_cast<I>(v);
    return true;
  }
  return false;
}

struct MapReadState {
  void* map;
  ReadContext* ctx;
};

template <class F>
void ReadValue(Node n, F& out, ReadContext& ctx) {
  const Kind k = KindOf(n);
  bool ok = true;
  if constexpr (std::is_same_v<F, bool>) {
    ok = k == Kind::Bool;
    if (ok) out = GetBool(n);
  } else if constexpr (std::is_enum_v<F>) {
    std::underlying_type_t<F> v{};
    ok = ReadInteger(n, v);
    if (ok) out = static_cast<F>(v);
  } else if constexpr (std::is_integral_v<F>) {
    ok = ReadInteger(n, out);
  } else if constexpr (std::is_floating_point_v<F>) {
    ok = k == Kind::Int || k == Kind::UInt || k == Kind::Float;
    if (ok) {
      const double d = k == Kind::Int ? static_cast<double>(GetInt(n))
                       : k == Kind::UInt ? static_cast<double>(GetUInt(n))
                                         : GetDouble(n);
      if constexpr (std::is_same_v<F, float>)
        ok = d < 0x1.ffffffp+127 && d > -0x1.ffffffp+127;  // rounds to a finite float (FLT_MAX's own digits do)
      if (ok) out = static_cast<F>(d);
    }
  } else if constexpr (std::is_same_v<F, std::string>) {
    ok = k == Kind::String;
    if (ok) out = std::string(GetString(n));
  } else if constexpr (IsVector<F>::value) {
    ok = k == Kind::Array;
    if (ok) {
      F tmp;
      const size_t count = Size(n);
      tmp.reserve(count);
      ctx.path.push_back({{}, 0, true});
      for (size_t i = 0; i < count; ++i) {
        typename F::value_type e{};
        ctx.path.back().index = i;
        ReadValue(At(n, i), e, ctx);
        tmp.push_back(std::move(e));
      }
      ctx.path.pop_back();
      out = std::move(tmp);
    }
  } else if constexpr (IsStringMap<F>::value) {
    ok = k == Kind::Object;
    if (ok) {
      F tmp;
      MapReadState st{&tmp, &ctx};
      ForEachMember(
          n,
          [](void* p, std::string_view key, Node value) {
            auto* s = static_cast<MapReadState*>(p);
            typename F::mapped_type e{};
            s->ctx->path.push_back({key});
            ReadValue(value, e, *s->ctx);
            s->ctx->path.pop_back();
            (*static_cast<F*>(s->map))[std::string(key)] = std::move(e);
          },
          &st);
      out = std::move(tmp);
    }
  } else if constexpr (Record<F>) {
    ok = k == Kind::Object;
    if (ok) {
      Reader r{n, &ctx};
      out.Visit(r);
    }
  } else {
    static_assert(kAlwaysFalse<F>, "unsupported field type in a JSON record");
  }
  if (!ok) ctx.WrongType();
}

void LogMalformed(const std::type_info& t, std::string_view why);

}  // namespace json_detail

class Json {
 public:
  template <class T>
  static std::string ToString(const T& rec, bool pretty = false) {
    static_assert(json_detail::Record<T>, "Json::ToString needs a record with a Visit template");
    json_detail::TextWriter w(pretty);
    json_detail::WriteValue(w, rec);
    return w.Take();
  }

  template <class T>
  static bool FromString(std::string_view text, T& out) {
    static_assert(json_detail::Record<T>, "Json::FromString needs a record with a Visit template");
    json_detail::Document doc;
    std::string error;
    if (!doc.Parse(text, error)) {
      json_detail::LogMalformed(typeid(T), error);
      out = T{};
      return false;
    }
    if (json_detail::KindOf(doc.Root()) != json_detail::Kind::Object) {
      json_detail::LogMalformed(typeid(T), "the text is not a JSON object");
      out = T{};
      return false;
    }
    T tmp{};
    json_detail::ReadContext ctx;
    ctx.type = &typeid(T);
    json_detail::Reader r{doc.Root(), &ctx};
    tmp.Visit(r);
    out = std::move(tmp);
    return true;
  }
};

}  // namespace eng
