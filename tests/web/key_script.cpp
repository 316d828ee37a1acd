/*
 * Turns a key script into a flat list of steps in the order of its lines. The first word of a line
 * picks the branch: typed text goes through addCharacters, a log's contents through unescape.
 * Lines stand alone except for "log", which looks back at the steps already made.
 */
#include "tests/web/key_script.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>

#include "machine/typed_key.h"
#include "machine/utf8.h"

namespace {

// The keys of a text, one per character, as a page hands typed characters
// to the program.
void addCharacters(std::string_view text, std::vector<ScriptStep>& steps) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = utf8::sequenceLength(static_cast<unsigned char>(text[i]));
    // A length of 0 would leave i where it is and loop forever; one past the end would let substr
    // pass on a cut character.
    if (len == 0 || i + len > text.size()) throw std::runtime_error("bad UTF-8 in a key script");
    steps.push_back(
        {ScriptStep::Kind::Keystroke, keys::fromTypedCharacter(text.substr(i, len)), {}, {}});
    i += len;
  }
}

// TEXT with \xNN escapes as bytes.
std::string unescape(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs four characters: "\x41" becomes the one byte 0x41, while a shorter "\x4" at
    // the end is copied as it stands.
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

}  // namespace

std::vector<ScriptStep> parseKeyScript(std::istream& in) {
  static const std::map<std::string, KeyOrWayOut> named = {
      {"RETURN", keys::kReturn},       {"ESC", keys::kEscape},  {"BS", keys::kBackspace},
      {"BREAK", WayOut::Break},        {"OTHER", keys::kOther}, {"ERASELINE", keys::kEraseLine},
      {"ERASEWORD", keys::kEraseWord},
  };
  std::vector<ScriptStep> steps;
  std::string line;
  // Skipped lines count too, so the number in an error matches the file.
  for (int number = 1; std::getline(in, line); ++number) {
    // getline removes only the '\n'; a '\r' left from a CRLF ending would become a typed key.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    // Only the first blank separates, so "type  a" types a blank and then a.
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "type" || word == "ime") {
      addCharacters(rest, steps);
    } else if (word == "line") {
      addCharacters(rest, steps);
      steps.push_back({ScriptStep::Kind::Keystroke, keys::kReturn, {}, {}});
    } else if (word == "key" && named.contains(rest)) {
      steps.push_back({ScriptStep::Kind::Keystroke, named.at(rest), {}, {}});
    } else if (word == "restart" || word == "reload" || word == "reopen") {
      steps.push_back({ScriptStep::Kind::NewStart, {}, {}, {}});
    } else if (word == "resume" && rest.empty()) {
      // The run lost and resumed: natively it simply goes on.
    } else if (word == "log" && rest.find(' ') != std::string::npos &&
               std::all_of(steps.begin(), steps.end(), [](const ScriptStep& s) {
                 // True for an empty list, so the first log passes; after any other kind of step
                 // the line falls through to the error.
                 return s.kind == ScriptStep::Kind::ExistingLog;
               })) {
      const std::size_t at = rest.find(' ');
      steps.push_back(
          {ScriptStep::Kind::ExistingLog, {}, rest.substr(0, at), unescape(rest.substr(at + 1))});
    } else if (word == "picture" && !rest.empty()) {
      steps.push_back({ScriptStep::Kind::Picture, {}, rest, {}});
    } else {
      // Known words with a wrong argument end here too, such as "picture" without a name.
      throw std::runtime_error("key script line " + std::to_string(number) + ": " + line);
    }
  }
  return steps;
}
