#pragma once

// The fields of the player's text files, read strictly: a field is the digits it is made of and
// nothing else, so a damaged one is never half read.

#include <cstdint>
#include <string>

// A whole number of at most ten decimal digits only, no larger than limit.
bool readCount(const std::string& text, long limit, long& value);
// Exactly digits lower-case hexadecimal digits (at most 16).
bool readHexDigits(const std::string& text, std::size_t digits, uint64_t& value);
// value as digits lower-case hexadecimal digits, with leading zeros.
std::string hexDigits(uint64_t value, int digits);
