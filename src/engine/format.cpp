/*
 * Turns integers, doubles and text into display strings and fills numbered placeholders in a text.
 * CsharpArgs cuts each placeholder into index, alignment and specifier, then passes the argument
 * and specifier to Value, which chooses between a letter specifier and a custom pattern.
 * Fixed-point output goes through a Split, so rounding is finished before signs, zeros and commas
 * are added to plain digit strings. Digits come from std::to_chars, which ignores the locale. A
 * specifier that can't be used is logged and the value printed in its default form. No state is
 * kept between calls.
 */
#include "engine/format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/log.h"

namespace eng {
namespace {

// 32 characters always suffice, as a 64-bit value has at most 20 digits. to_chars writes no
// terminator, so the string is built from the end pointer.
std::string UnsignedDigits(unsigned long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Unsigned subtraction wraps, so LLONG_MIN gives 9223372036854775808, which a signed negation
// could not hold.
unsigned long long Magnitude(long long v) {
  // Safe for LLONG_MIN.
  return v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
}

// Takes bare digits; callers add the sign afterwards, so it is never counted as a digit.
std::string Group(const std::string& digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes before a digit when the digits still to write are a multiple of three:
    // "1234567" gets one at i = 1 (six left) and at i = 4 (three left).
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// An empty string counts as zero too, so a number without fraction digits still passes the zero
// test.
bool AllZero(std::string_view s) {
  for (char c : s)
    if (c != '0') return false;
  return true;
}

// A double as sign, integer digits and exactly `decimals` fraction digits, rounded halves to even
// on its exact binary value (to_chars behaves like printf in the C locale).
struct Split {
  bool negative = false;
  std::string intDigits;
  std::string fracDigits;
};

// v must be finite and decimals not negative; callers deal with NaN and infinities first.
Split SplitFixed(double v, int decimals) {
  Split s;
  // The largest double has 309 integer digits, so 400 leaves room for them, the sign and the
  // point, with the fraction digits on top.
  std::string buf(400 + static_cast<size_t>(decimals), '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
  std::string_view t(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
  if (!t.empty() && t[0] == '-') {
    s.negative = true;
    t.remove_prefix(1);
  }
  auto dot = t.find('.');
  // With no decimals there is no point; dot is then npos and substr takes the whole text.
  s.intDigits = std::string(t.substr(0, dot));
  if (dot != std::string_view::npos) s.fracDigits = std::string(t.substr(dot + 1));
  if (AllZero(s.intDigits) && AllZero(s.fracDigits)) s.negative = false;  // never "-0.00"
  return s;
}

// Stays in integer arithmetic, so values beyond 2^53 keep digits that a trip through double would
// round away.
Split SplitInteger(long long v, int decimals) {
  Split s;
  s.negative = v < 0;
  s.intDigits = UnsignedDigits(Magnitude(v));
  s.fracDigits.assign(static_cast<size_t>(decimals), '0');
  return s;
}

std::string NonFinite(double v) {
  // NaN has to be tested first: it compares false with 0 and would otherwise come out as
  // "Infinity".
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// The shortest text that reads back as the same double, laid out like the game's runtime prints
// doubles: plain digits, exponent form from 1E+15 up and from 1E-05 down.
std::string DefaultDouble(double v) {
  if (!std::isfinite(v)) return NonFinite(v);
  // Negative zero equals 0 as well, so it also prints without a sign.
  if (v == 0) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view t(buf, static_cast<size_t>(r.ptr - buf));
  bool neg = false;
  if (t[0] == '-') {
    neg = true;
    t.remove_prefix(1);
  }
  auto e = t.find('e');
  std::string mant(t.substr(0, e));
  int exp = 0;
  // from_chars accepts a minus sign but not a plus, so '+' is stepped over.
  std::from_chars(t.data() + e + 1 + (t[e + 1] == '+' ? 1 : 0), t.data() + t.size(), exp);
  std::string digits;
  for (char c : mant)
    if (c != '.') digits += c;
  std::string out = neg ? "-" : "";
  // exp is the power of ten of the first digit: 0.0001 has -4 and stays plain, 0.00001 has -5 and
  // becomes "1E-05".
  if (exp >= 15 || exp < -4) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exp < 0 ? "E-" : "E+";
    std::string ed = std::to_string(exp < 0 ? -exp : exp);
    if (ed.size() < 2) ed = "0" + ed;
    return out + ed;
  }
  if (exp < 0) {
    // 0.00123 has digits "123" and exp -3, so two zeros go after the point.
    out += "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  } else if (static_cast<size_t>(exp) + 1 >= digits.size()) {
    // 1500 has digits "15" and exp 3; four integer digits are needed, so two zeros are added.
    out += digits + std::string(static_cast<size_t>(exp) + 1 - digits.size(), '0');
  } else {
    // 12.5 has digits "125" and exp 1, so the point falls after the second digit.
    out += digits.substr(0, static_cast<size_t>(exp) + 1) + "." + digits.substr(static_cast<size_t>(exp) + 1);
  }
  return out;
}

std::string Join(const Split& s, bool group) {
  std::string out = s.negative ? "-" : "";
  out += group ? Group(s.intDigits) : s.intDigits;
  if (!s.fracDigits.empty()) out += "." + s.fracDigits;
  return out;
}

// Custom numeric patterns: '0' a digit always shown, '#' a digit when significant, '.' the decimal
// point, ',' between digit placeholders turns on thousands groups; quoted text and \x are literals.
// Only the first ';' section is used.
bool CustomPattern(const Format::Arg& arg, std::string_view pat, std::string& out) {
  std::string prefix, intLits, fracLits, suffix;
  int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0;
  bool seenDot = false, seenDigit = false, group = false, firstZeroSeen = false;
  int pendingIntCommas = 0;
  // Literal text goes wherever lit points, which moves on from the prefix as placeholders and the
  // point are met.
  std::string* lit = &prefix;
  for (size_t i = 0; i < pat.size(); ++i) {
    char c = pat[i];
    if (c == ';') break;
    if (c == '\'' || c == '"') {
      size_t end = pat.find(c, i + 1);
      if (end == std::string_view::npos) return false;
      *lit += pat.substr(i + 1, end - i - 1);
      i = end;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < pat.size()) *lit += pat[++i];
      continue;
    }
    if (c == '0' || c == '#') {
      seenDigit = true;
      if (!seenDot) {
        // Only a comma with integer placeholders on both sides counts, so "#,##0" turns grouping
        // on.
        if (pendingIntCommas > 0 && intPlaces > 0) group = true;
        pendingIntCommas = 0;
        ++intPlaces;
        if (c == '0') firstZeroSeen = true;
        // Every integer place from the first '0' on must be shown: "#00" gives a minimum of two
        // digits.
        if (firstZeroSeen) ++minInt;
        lit = &intLits;
      } else {
        ++fracPlaces;
        // The last '0' sets the minimum, so "0.0#0" always shows three fraction digits.
        if (c == '0') minFrac = fracPlaces;
        lit = &fracLits;
      }
      continue;
    }
    if (c == '.' && !seenDot) {
      seenDot = true;
      lit = &fracLits;
      continue;
    }
    if (c == ',' && !seenDot && seenDigit) {
      ++pendingIntCommas;
      continue;
    }
    *lit += c;
  }
  // What follows the last placeholder is the suffix.
  if (seenDot) {
    suffix = fracLits;
    // Cleared because the output below appends both strings; the text would appear twice
    // otherwise.
    fracLits.clear();
  } else {
    suffix = intLits;
    intLits.clear();
  }

  Split s;
  if (auto* d = std::get_if<double>(&arg)) {
    if (!std::isfinite(*d)) {
      out = NonFinite(*d);
      return true;
    }
    s = SplitFixed(*d, fracPlaces);
  } else {
    // std::get throws if arg holds text; Value returns strings before it gets here.
    s = SplitInteger(std::get<long long>(arg), fracPlaces);
  }
  while (static_cast<int>(s.fracDigits.size()) > minFrac && s.fracDigits.back() == '0') s.fracDigits.pop_back();
  // A lone zero is dropped and put back only if the pattern asks for it: 0.5 gives ".5" with
  // "#.##" but "0.5" with "0.##".
  if (AllZero(s.intDigits)) s.intDigits.clear();
  if (static_cast<int>(s.intDigits.size()) < minInt)
    s.intDigits.insert(0, static_cast<size_t>(minInt) - s.intDigits.size(), '0');
  if (s.intDigits.empty() && s.fracDigits.empty() && intPlaces + fracPlaces > 0 && minInt == 0 && minFrac == 0) {
    // "#" of zero prints nothing, as the runtime does; keep the sign off too.
    s.negative = false;
  }
  if (AllZero(s.intDigits) && AllZero(s.fracDigits)) s.negative = false;
  // The sign goes ahead of the literal prefix: "$0" turns -5 into "-$5".
  out = (s.negative ? "-" : "") + prefix;
  if (intPlaces > 0) out += group ? Group(s.intDigits) : s.intDigits;
  out += intLits;
  // When trimming has left no fraction digits the point goes too, so "0.##" prints 3 as "3".
  if (!s.fracDigits.empty()) out += "." + s.fracDigits;
  out += fracLits + suffix;
  return true;
}

bool ParseCount(std::string_view digits, int& n) {
  if (digits.empty()) return false;
  // Checked by hand because from_chars would take a leading minus and stop quietly at trailing
  // text.
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return r.ec == std::errc() && n <= 99;
}

}  // namespace

std::string Format::N0(long long value) {
  return (value < 0 ? "-" : "") + Group(UnsignedDigits(Magnitude(value)));
}

std::string Format::Pad(int value, int width) {
  std::string d = UnsignedDigits(Magnitude(value));
  // Width counts digits only, without the sign. The signed comparison makes a zero or negative
  // width pad nothing.
  if (static_cast<int>(d.size()) < width) d.insert(0, static_cast<size_t>(width) - d.size(), '0');
  return (value < 0 ? "-" : "") + d;
}

std::string Format::Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (decimals < 0) decimals = 0;
  if (decimals > 40) decimals = 40;
  return Join(SplitFixed(value, decimals), false);
}

std::string Format::Ordinal(int value) {
  std::string n = std::to_string(value);
  if (value <= 0) return n;
  // The teens are settled before the last digit is looked at, so 111 gives "111th" and 121 gives
  // "121st".
  switch (value % 100) {
    case 11:
    case 12:
    case 13:
      return n + "th";
  }
  switch (value % 10) {
    case 1: return n + "st";
    case 2: return n + "nd";
    case 3: return n + "rd";
    default: return n + "th";
  }
}

std::string Format::Value(const Arg& arg, std::string_view spec) {
  if (auto* s = std::get_if<std::string>(&arg)) return *s;  // text ignores number formats
  const long long* iv = std::get_if<long long>(&arg);
  const double* dv = std::get_if<double>(&arg);
  // Text has already returned, so exactly one of iv and dv is set and dv can be read when iv is
  // null.
  auto fallback = [&] { return iv ? std::to_string(*iv) : DefaultDouble(*dv); };
  if (spec.empty()) return fallback();

  const char kind = spec[0];
  const bool standard = ((kind >= 'A' && kind <= 'Z') || (kind >= 'a' && kind <= 'z'));
  if (standard) {
    // -1 means no count was given: N and F then use two decimals, while D and X pad nothing.
    int n = -1;
    if (spec.size() > 1 && !ParseCount(spec.substr(1), n)) {
      Debug::LogWarning("[Format] Unsupported format specifier '" + std::string(spec) + "'");
      return fallback();
    }
    switch (kind) {
      case 'N':
      case 'n': {
        int dec = n < 0 ? 2 : n;
        if (dv && !std::isfinite(*dv)) return NonFinite(*dv);
        return Join(iv ? SplitInteger(*iv, dec) : SplitFixed(*dv, dec), true);
      }
      case 'F':
      case 'f': {
        int dec = n < 0 ? 2 : n;
        if (dv && !std::isfinite(*dv)) return NonFinite(*dv);
        return Join(iv ? SplitInteger(*iv, dec) : SplitFixed(*dv, dec), false);
      }
      case 'D':
      case 'd':
        if (iv) {
          std::string d = UnsignedDigits(Magnitude(*iv));
          if (static_cast<int>(d.size()) < n) d.insert(0, static_cast<size_t>(n) - d.size(), '0');
          return (*iv < 0 ? "-" : "") + d;
        }
        // A double has no D form and leaves the switch for the warning and default text below.
        break;
      case 'X':
      case 'x': {
        if (!iv) break;
        // A negative value that fits 32 bits prints as the 32-bit pattern, as an int would.
        unsigned long long u = static_cast<unsigned long long>(*iv);
        // -1 becomes FFFFFFFF; values below INT32_MIN keep all 16 hex digits.
        if (*iv < 0 && *iv >= INT32_MIN) u &= 0xFFFFFFFFULL;
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
        std::string h(buf, r.ptr);
        if (kind == 'X')
          for (char& c : h) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
        if (static_cast<int>(h.size()) < n) h.insert(0, static_cast<size_t>(n) - h.size(), '0');
        return h;
      }
      case 'G':
      case 'g':
        return fallback();
      default:
        break;
    }
    Debug::LogWarning("[Format] Unsupported format specifier '" + std::string(spec) + "'");
    return fallback();
  }
  std::string out;
  if (!CustomPattern(arg, spec, out)) {
    Debug::LogWarning("[Format] Bad custom format '" + std::string(spec) + "'");
    return fallback();
  }
  return out;
}

std::string Format::CsharpArgs(std::string_view fmt, const std::vector<Arg>& args) {
  std::string out;
  out.reserve(fmt.size() + 16);
  // Logs the reason and copies the faulty piece unchanged, so the text around it is still filled
  // in.
  auto bad = [&](size_t from, size_t to, std::string_view why) {
    Debug::LogWarning("[Format] " + std::string(why) + " in \"" + std::string(fmt) + "\"");
    out += fmt.substr(from, to - from);
  };
  size_t i = 0;
  while (i < fmt.size()) {
    char c = fmt[i];
    if (c == '}') {
      if (i + 1 < fmt.size() && fmt[i + 1] == '}') {
        out += '}';
        i += 2;
      } else {
        bad(i, i + 1, "Unmatched '}'");
        ++i;
      }
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    size_t close = fmt.find('}', i + 1);
    if (close == std::string_view::npos) {
      bad(i, fmt.size(), "Unclosed placeholder");
      break;
    }
    std::string_view body = fmt.substr(i + 1, close - i - 1);
    std::string_view spec;
    // The specifier is split off before the comma is looked for, so the comma in "{0:#,##0}" is
    // not taken for an alignment.
    if (auto colon = body.find(':'); colon != std::string_view::npos) {
      spec = body.substr(colon + 1);
      body = body.substr(0, colon);
    }
    int align = 0;
    bool ok = true;
    if (auto comma = body.find(','); comma != std::string_view::npos) {
      std::string_view a = body.substr(comma + 1);
      while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
      while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
      auto r = std::from_chars(a.data(), a.data() + a.size(), align);
      // The whole text must be a number, so "5x" is refused, and the range limits how much padding
      // a text can ask for.
      ok = !a.empty() && r.ec == std::errc() && r.ptr == a.data() + a.size() && align > -1000 && align < 1000;
      body = body.substr(0, comma);
    }
    while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
    // index is unsigned, so from_chars refuses a minus sign and "{-1}" is reported as a bad
    // placeholder.
    size_t index = 0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), index);
    ok = ok && !body.empty() && r.ec == std::errc() && r.ptr == body.data() + body.size();
    if (!ok) {
      bad(i, close + 1, "Bad placeholder");
    } else if (index >= args.size()) {
      bad(i, close + 1, "Placeholder {" + std::to_string(index) + "} has no argument");
    } else {
      std::string v = Value(args[index], spec);
      // Positive alignment pads on the left, negative on the right: "{0,5}" puts three spaces
      // before 42. Width is compared with the length in bytes.
      size_t width = static_cast<size_t>(align < 0 ? -align : align);
      if (v.size() < width) {
        if (align > 0)
          v.insert(0, width - v.size(), ' ');
        else
          v.append(width - v.size(), ' ');
      }
      out += v;
    }
    i = close + 1;
  }
  return out;
}

}  // namespace eng
