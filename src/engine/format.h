#pragma once
// Invariant number formatting: the same text on every machine, whatever the C++ locale says.
// Designer texts carry C#-style placeholders ("{0:n0}", "{1:00}"), so Csharp() fills those.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace eng {

class Format {
 public:
  using Arg = std::variant<long long, double, std::string>;

  // 1234567 -> "1,234,567", -1234 -> "-1,234".
  static std::string N0(long long value);
  // Zero padding like "{0:00}": Pad(-5, 2) -> "-05"; never cuts digits.
  static std::string Pad(int value, int width);
  // Fixed decimals with '.', halves to even on the exact binary value; no "-0.00".
  static std::string Fixed(double value, int decimals);
  // 1 -> "1st", 12 -> "12th", 22 -> "22nd"; zero and negatives stay plain numbers.
  static std::string Ordinal(int value);

  // One argument with a C# format specifier: "n0", "N2", "D2", "X2", "F1", "0000", "#0.##", "".
  static std::string Value(const Arg& arg, std::string_view spec);

  // "{0}", "{1:n0}", "{0:00}", "{0,-5}", "{{" and "}}". A bad placeholder is logged and kept as written.
  static std::string CsharpArgs(std::string_view fmt, const std::vector<Arg>& args);

  template <class... A>
  static std::string Csharp(std::string_view fmt, const A&... args) {
    return CsharpArgs(fmt, std::vector<Arg>{ToArg(args)...});
  }

  template <class T>
  static Arg ToArg(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      return std::string(v ? "True" : "False");  // what the game's texts expect of a bool
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<long long>(v);
    } else if constexpr (std::is_integral_v<T>) {
      return static_cast<long long>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<double>(v);
    } else if constexpr (std::is_same_v<T, Arg>) {
      return v;
    } else {
      static_assert(std::is_convertible_v<const T&, std::string_view>, "unsupported format argument");
      return std::string(std::string_view(v));
    }
  }
};

}  // namespace eng
