// Reading and writing the numbers of the player's text files.
#include "player/TextFields.h"

#include <cstdio>

// Ten characters at most are looked at. value is written as digits are read, so after a false
// return it may hold part of a number and should only be used when true comes back.
bool readCount(const std::string& text, long limit, long& value) {
  if (text.empty() || text.size() > 10) {
    return false;
  }
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    value = value * 10 + (c - '0');
  }
  return value <= limit;
}

// Only lower-case a to f are taken; 16 digits fill all 64 bits, so more are refused.
bool readHexDigits(const std::string& text, std::size_t digits, uint64_t& value) {
  if (text.size() != digits || digits > 16) {
    return false;
  }
  value = 0;
  for (const char c : text) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) {
      return false;
    }
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  return true;
}

std::string hexDigits(uint64_t value, int digits) {
  // 16 digits and the terminator. %0*llx pads with zeros to digits, so 255 with 4 digits gives
  // "00ff".
  char text[17];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}
