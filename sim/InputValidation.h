// Checks of the numbers a user types for a calculation. The window's dialogs and orvel-batch both
// use these functions, so a value refused in one is refused in the other with the same words.
#pragma once

#include <string>

namespace orvel {

// What a field holds, and so which numbers it takes.
enum class FieldRule {
  Count,   // a whole number written with digits, from 1 to 2147483647 (steps, bins, primaries)
  Energy,  // a finite number of at least 0 (the unit is chosen beside the field)
  Size     // a finite number greater than 0 (a target length)
};

// Result of reading one field. When ok is false, value is 0 and message says, in one sentence
// that begins with the field's name, what was typed and what the field accepts.
struct FieldValue {
  bool ok = false;
  double value = 0.0;
  std::string message;

  // The value of a Count field; counts are exact in a double, so this loses nothing.
  int count() const { return static_cast<int>(value); }
};

// Reads text as a number in the C locale, whatever the user's locale: a decimal point, never a
// decimal comma; an optional sign; an exponent in Energy and Size fields. Blanks around the number
// are ignored. Empty text, words, "nan" and "inf" are refused. fieldName is the name the user sees
// (for example "Number of steps").
FieldValue parseField(const std::string& fieldName, const std::string& text, FieldRule rule);

// One line that says what a field of this rule accepts, e.g. for help texts.
std::string describeRule(FieldRule rule);

}  // namespace orvel
