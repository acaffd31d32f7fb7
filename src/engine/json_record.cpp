/*
 * Does the untemplated work of writing and reading JSON. Writing appends tokens straight to a
 * TextBuffer, with open_ and afterKey_ deciding where commas and line breaks go, so a member needs
 * Key first and then one value. Reading parses the whole text into a tree owned by a Document and
 * hands out Node pointers into it, whose kind is checked before a getter runs. Values that do not
 * fit are counted and logged through ReadContext.
 */
#include "engine/json_record.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace eng::json_detail {
namespace {

using J = nlohmann::ordered_json;

// No null check: an empty handle from Find must be tested before it gets here.
J& Ref(Node n) { return *static_cast<J*>(n.p); }

constexpr int kMaxProblemLines = 5;

}  // namespace

Document::Document() : p_(new J()) {}
Document::~Document() { delete static_cast<J*>(p_); }

// Replacing the tree leaves child handles from an earlier parse dangling; after a failure the root
// is a JSON null.
bool Document::Parse(std::string_view text, std::string& error) {
  try {
    *static_cast<J*>(p_) = J::parse(text.begin(), text.end());
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    *static_cast<J*>(p_) = J();
    return false;
  }
}

namespace {
struct SpareText {
  std::unique_ptr<char[]> b;
  size_t cap = 0;
};
thread_local SpareText t_spare;
constexpr size_t kSpareAtMost = size_t(1) << 20;  // one huge text does not stay for the run
}  // namespace

// Taking the spare empties it, so a second buffer alive on the same thread starts with its own 512
// bytes.
TextBuffer::TextBuffer() {
  if (t_spare.b) {
    b_ = std::move(t_spare.b);
    cap_ = t_spare.cap;
    t_spare.cap = 0;
  } else {
    b_.reset(new char[512]);
    cap_ = 512;
  }
}

TextBuffer::~TextBuffer() {
  // A moved-from buffer has no storage to leave. Of nested buffers the larger room wins: an inner
  // 512 is kept first, then replaced by an outer 8192.
  if (b_ && cap_ <= kSpareAtMost && cap_ > t_spare.cap) {
    t_spare.b = std::move(b_);
    t_spare.cap = cap_;
  }
}

void TextBuffer::Grow(size_t more) {
  // Doubling keeps repeated small appends cheap, and the second term covers one large append: 500
  // used of 512 plus 2000 more gives 2500.
  const size_t cap = std::max(cap_ * 2, n_ + more);
  std::unique_ptr<char[]> b(new char[cap]);
  std::memcpy(b.get(), b_.get(), n_);
  b_ = std::move(b);
  cap_ = cap;
}

void TextWriter::NewLine(size_t depth) {
  out_ += '\n';
  out_.append(depth * 2, ' ');
}

// Needs an open object, since open_.back() is read unchecked. Setting afterKey_ makes the next
// BeforeValue skip its comma and line break.
void TextWriter::Key(std::string_view key) {
  if (open_.back()) out_ += ',';
  open_.back() = 1;
  if (pretty_) NewLine(open_.size());
  Quoted(key);
  out_ += pretty_ ? ": " : ":";
  afterKey_ = true;
}

void TextWriter::Int(int64_t v) {
  BeforeValue();
  if (v >= 0 && v < 10) {
    out_ += static_cast<char>('0' + v);
    return;
  }
  char buf[24];
  out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void TextWriter::IntArray(const int* v, size_t n) {
  BeginArray();
  if (pretty_) {
    for (size_t i = 0; i < n; ++i) Int(v[i]);
  } else {
    // This branch bypasses BeforeValue for the elements, so it places the commas itself; 16 bytes
    // hold any 32-bit int, at most 11 characters.
    char buf[16];
    for (size_t i = 0; i < n; ++i) {
      if (i) out_ += ',';
      if (v[i] >= 0 && v[i] < 10)
        out_ += static_cast<char>('0' + v[i]);
      else
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, v[i]).ptr);
    }
    if (n) open_.back() = 1;
  }
  EndArray();
}

void TextWriter::UInt(uint64_t v) {
  BeforeValue();
  char buf[24];
  out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

namespace {

// A number with a point or an exponent, so it reads back as a float ("2.0", not "2").
void AppendFloatText(TextBuffer& out, const char* b, const char* e) {
  out.append(b, e);
  for (const char* p = b; p != e; ++p)
    if (*p == '.' || *p == 'e') return;
  // Only a sign and digits get here: "-3" becomes "-3.0", while "1e+20" has already returned.
  out += ".0";
}

// Length of the valid UTF-8 sequence at s[i], or 0 when there is none.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  unsigned cp;
  if (c < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms. C3 A9 gives 3, then (3 <<
  // 6) | 0x29 = 0xE9.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Rejects overlong forms, surrogates and values past U+10FFFF: E0 80 80 passes the byte checks
  // but decodes to 0.
  if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return n;
}

}  // namespace

void TextWriter::Float(float v) {
  BeforeValue();
  if (!std::isfinite(v)) {
    Debug::LogWarning("[Json] A non-finite float was written as null");
    out_ += "null";
    return;
  }
  // The float's own shortest digits ("0.1", not "0.10000000149011612"), as long as they read
  // back through a double as exactly the same float.
  char buf[32];
  const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  double d = 0;
  std::from_chars(buf, end, d);
  // Rounding first to double and then to float can miss the original float; the double's own
  // digits restore it exactly.
  if (static_cast<float>(d) != v) end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v)).ptr;
  AppendFloatText(out_, buf, end);
}

void TextWriter::Double(double v) {
  BeforeValue();
  if (!std::isfinite(v)) {
    Debug::LogWarning("[Json] A non-finite number was written as null");
    out_ += "null";
    return;
  }
  char buf[32];
  AppendFloatText(out_, buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void TextWriter::String(std::string_view v) {
  BeforeValue();
  Quoted(v);
}

void TextWriter::Quoted(std::string_view v) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (size_t i = 0; i < v.size();) {
    // Copies a run of printable ASCII in one append; only quotes, backslashes, control characters
    // and non-ASCII bytes go through the slower steps below.
    size_t plain = i;
    while (plain < v.size() && static_cast<unsigned char>(v[plain]) >= 0x20 &&
           static_cast<unsigned char>(v[plain]) < 0x80 && v[plain] != '"' && v[plain] != '\\')
      ++plain;
    if (plain != i) {
      out_.append(v.data() + i, plain - i);
      i = plain;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(v[i]);
    if (c >= 0x80) {
      const size_t n = Utf8Length(v, i);
      if (n == 0) {
        out_ += "\xEF\xBF\xBD";  // an invalid byte becomes U+FFFD rather than breaking the text
        // Skips one byte only, so the next is judged afresh: E2 followed by 'A' gives U+FFFD and
        // then 'A'.
        ++i;
      } else {
        out_.append(v.data() + i, n);
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 15];
        } else {
          out_ += static_cast<char>(c);
        }
    }
    ++i;
  }
  out_ += '"';
}

Kind KindOf(Node n) {
  switch (Ref(n).type()) {
    case J::value_t::boolean: return Kind::Bool;
    case J::value_t::number_integer: return Kind::Int;
    // The parser stores non-negative integers as unsigned, so 5 arrives as UInt and -5 as Int;
    // integer readers must accept both.
    case J::value_t::number_unsigned: return Kind::UInt;
    case J::value_t::number_float: return Kind::Float;
    case J::value_t::string: return Kind::String;
    case J::value_t::array: return Kind::Array;
    case J::value_t::object: return Kind::Object;
    default: return Kind::Null;
  }
}

Node Find(Node obj, std::string_view key) {
  J& o = Ref(obj);
  auto it = o.find(key);
  if (it == o.end()) return Node{};
  // The handle points into the tree and is valid only while the Document lives and is not parsed
  // again.
  return Node{&*it};
}

size_t Size(Node arr) { return Ref(arr).size(); }
// The index must be below Size: the library's non-const operator[] would otherwise lengthen the
// array.
Node At(Node arr, size_t i) { return Node{&Ref(arr)[i]}; }

void ForEachMember(Node obj, void (*fn)(void*, std::string_view, Node), void* ctx) {
  for (auto& [k, v] : Ref(obj).items()) fn(ctx, k, Node{&v});
}

bool GetBool(Node n) { return Ref(n).get<bool>(); }
int64_t GetInt(Node n) { return Ref(n).get<int64_t>(); }
uint64_t GetUInt(Node n) { return Ref(n).get<uint64_t>(); }
double GetDouble(Node n) { return Ref(n).get<double>(); }
// The view borrows the tree's string, and get_ref throws when the value is not a string.
std::string_view GetString(Node n) { return Ref(n).get_ref<const std::string&>(); }

std::string TypeName(const std::type_info& t) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter; on failure the raw name
  // is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

void ReadContext::WrongType() {
  // Counting goes on after logging stops, so problems holds the full total.
  ++problems;
  if (problems > kMaxProblemLines) return;
  std::string where;
  // Indexes attach without a dot and keys after the first get one: key "rows", index 2, key "hp"
  // gives rows[2].hp.
  for (const auto& part : path) {
    if (part.isIndex) {
      where += "[" + std::to_string(part.index) + "]";
    } else {
      if (!where.empty()) where += '.';
      where += part.key;
    }
  }
  std::string line = "[Json] " + TypeName(*type) + ": field '" + where + "' has the wrong type; default kept";
  if (problems == kMaxProblemLines) line += " (further fields of this text are not reported)";
  Debug::LogWarning(line);
}

void LogMalformed(const std::type_info& t, std::string_view why) {
  Debug::LogWarning("[Json] " + TypeName(t) + ": malformed text, defaults used (" + std::string(why) + ")");
}

}  // namespace eng::json_detail
