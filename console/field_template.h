// Fixed-width field templates: "##", "##       &&", "&  &", "&   &", "&&", "@".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

using FieldValue = std::variant<float, std::string>;

// A number made whole (halves away from zero), right-aligned in `width`
// cells; one that needs more cells gets all its digits and "%" in front.
std::string numberField(float value, int width);

// A text left-aligned in `width` cells, filled with blanks; a longer text is
// cut after `width` cells, and a double-byte character cut in two becomes a blank.
std::string textField(std::string_view text, int width);

// Writes the values through the template: a run of "#" is a number field,
// "&", blanks, "&" a text field as wide as the run, "@" the whole text; other
// characters stand as they are. A value of the wrong kind counts as 0 or "".
std::string formatFields(std::string_view tmpl, std::initializer_list<FieldValue> values);
