#include "engine/json_record.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace eng::json_detail {
namespace {

using J = nlohmann::ordered_json;

J& Ref(Node n) { return *static_cast<J*>(n.p); }

constexpr int kMaxProblemLines = 5;

}  // namespace

Document::Document() : p_(new J()) {}
Document::~Document() { delete static_cast<J*>(p_); }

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

std::string Document::Dump(bool pretty) const {
  // Invalid UTF-8 in a string is replaced rather than thrown about.
  return static_cast<J*>(p_)->dump(pretty ? 2 : -1, ' ', false, J::error_handler_t::replace);
}

void MakeObject(Node n) { Ref(n) = J::object(); }
void MakeArray(Node n) { Ref(n) = J::array(); }

Node AddField(Node obj, std::string_view key) {
  J& o = Ref(obj);
  // Keys are written in Visit order; a repeated key keeps its first place.
  return Node{&o[std::string(key)]};
}

Node Push(Node arr) {
  J& a = Ref(arr);
  a.push_back(J());
  return Node{&a.back()};
}

void SetBool(Node n, bool v) { Ref(n) = v; }
void SetInt(Node n, int64_t v) { Ref(n) = v; }
void SetUInt(Node n, uint64_t v) { Ref(n) = v; }

void SetFloat(Node n, float v) {
  if (!std::isfinite(v)) {
    Debug::LogWarning("[Json] A non-finite float was written as null");
    Ref(n) = nullptr;
    return;
  }
  // Write the float's own shortest digits ("0.1", not "0.10000000149011612"), as long as they
  // read back as exactly the same float.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  Ref(n) = static_cast<float>(d) == v ? d : static_cast<double>(v);
}

void SetDouble(Node n, double v) {
  if (!std::isfinite(v)) {
    Debug::LogWarning("[Json] A non-finite number was written as null");
    Ref(n) = nullptr;
    return;
  }
  Ref(n) = v;
}

void SetString(Node n, std::string_view v) { Ref(n) = std::string(v); }

Kind KindOf(Node n) {
  switch (Ref(n).type()) {
    case J::value_t::boolean: return Kind::Bool;
    case J::value_t::number_integer: return Kind::Int;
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
  return Node{&*it};
}

size_t Size(Node arr) { return Ref(arr).size(); }
Node At(Node arr, size_t i) { return Node{&Ref(arr)[i]}; }

void ForEachMember(Node obj, void (*fn)(void*, std::string_view, Node), void* ctx) {
  for (auto& [k, v] : Ref(obj).items()) fn(ctx, k, Node{&v});
}

bool GetBool(Node n) { return Ref(n).get<bool>(); }
int64_t GetInt(Node n) { return Ref(n).get<int64_t>(); }
uint64_t GetUInt(Node n) { return Ref(n).get<uint64_t>(); }
double GetDouble(Node n) { return Ref(n).get<double>(); }
std::string_view GetString(Node n) { return Ref(n).get_ref<const std::string&>(); }

std::string TypeName(const std::type_info& t) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

void ReadContext::WrongType() {
  ++problems;
  if (problems > kMaxProblemLines) return;
  std::string where;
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
