// Shortest round-trip digits are found by printing with more and more significant digits until
// the text reads back as the value; the C library rounds each correctly.
#include "platform/engine/core/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// The significant digits (no dot) and the decimal exponent of the first one.
struct Digits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

template <class T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

template <class T>
Digits ShortestDigits(T value) {
  Digits out;
  out.negative = std::signbit(value);
  char buffer[64];
  for (int precision = 1; precision <= std::numeric_limits<T>::max_digits10; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    if (ReadBack<T>(buffer) == value || precision == std::numeric_limits<T>::max_digits10)
      break;
  }
  // buffer holds [-]d[.ddd]e±XX
  const char* p = buffer;
  if (*p == '-')
    ++p;
  for (; *p != 'e'; ++p) {
    if (*p != '.')
      out.digits += *p;
  }
  out.exponent = std::atoi(p + 1);
  while (out.digits.size() > 1 && out.digits.back() == '0')
    out.digits.pop_back();
  return out;
}

std::string Plain(const Digits& d) {
  std::string out = d.negative ? "-" : "";
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
  } else if (d.exponent + 1 >= count) {
    out += d.digits;
    out.append(static_cast<std::size_t>(d.exponent + 1 - count), '0');
  } else {
    out += d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1));
    out += '.';
    out += d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
  }
  return out;
}

// Plain notation; where the shortest digits would need zeros after them, the value is a whole
// number and its exact digits are written instead (as to_chars does).
template <class T>
std::string PlainExact(T value, const Digits& d) {
  if (d.exponent + 1 <= static_cast<int>(d.digits.size()))
    return Plain(d);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
  return buffer;
}

std::string Scientific(const Digits& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out += d.digits.substr(1);
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  return out + exponent;
}

template <class T>
std::string Shortest(T value) {
  if (std::isnan(value))
    return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value))
    return value < 0 ? "-inf" : "inf";
  if (value == 0)
    return std::signbit(value) ? "-0" : "0";
  const Digits d = ShortestDigits(value);
  std::string plain = PlainExact(value, d);
  std::string scientific = Scientific(d);
  return plain.size() <= scientific.size() ? plain : scientific;
}

// Whether `text` is wholly a number in the accepted grammar.
bool IsDecimal(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
      ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-')
    ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0)
    return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      ++i;
    if (digits() == 0)
      return false;
  }
  return i == text.size();
}

template <class T>
std::optional<T> Parse(std::string_view text) {
  if (!IsDecimal(text))
    return std::nullopt;
  const std::string copy(text);
  errno = 0;
  const T value = ReadBack<T>(copy.c_str());
  // Too large overflows to infinity, too small to zero: both are out of range (a subnormal
  // result is not).
  if (errno == ERANGE && (std::isinf(value) || value == 0))
    return std::nullopt;
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ShortestText(double value) {
  return Shortest(value);
}

std::string ShortestText(float value) {
  return Shortest(value);
}

std::string ShortestFixedText(float value) {
  if (!std::isfinite(value) || value == 0)
    return Shortest(value);
  return PlainExact(value, ShortestDigits(value));
}

std::optional<double> ParseDecimal(std::string_view text) {
  return Parse<double>(text);
}

std::optional<float> ParseDecimalFloat(std::string_view text) {
  return Parse<float>(text);
}

std::optional<char> HexByteAt(std::string_view text, std::size_t at) {
  if (at >= text.size() || text.size() - at < 2)
    return std::nullopt;
  const int high = HexDigit(text[at]);
  const int low = HexDigit(text[at + 1]);
  if (high < 0 || low < 0)
    return std::nullopt;
  return static_cast<char>(high * 16 + low);
}

}  // namespace engine
