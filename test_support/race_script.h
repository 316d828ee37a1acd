// The keys of a whole race from the title to the end: 18 runners (or fewer),
// a regular race with both kinds of marks, heavy going, one correction, log
// on. The keys go to any sink with type(text), line(text) and key(Key), so
// that the scripted front-end, a pseudo-terminal and xdotool play the same
// race.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/key.h"
#include "scripted/scripted_frontend.h"

// A sink that keeps the keys in order, one key each, as a terminal sends
// them: for playing the race where keys are written rather than handed over.
struct TypedKeys {
  std::vector<std::string> keys;
  TypedKeys& type(std::string_view ascii) {
    for (char ch : ascii) keys.emplace_back(1, ch);
    return *this;
  }
  TypedKeys& line(std::string_view ascii) { return type(ascii).key(keys::kReturn); }
  TypedKeys& key(const Key& k) {
    keys.push_back(k);
    return *this;
  }
};

// Up to the correction question, which then waits: the table is filled in.
// With fewer runners (5 to 18) the same race has the first of each column.
template <class Keys>
void scriptRaceEntry(Keys& f, int runners = 18) {
  f.type("n").type("y").type(" ");  // normal display, log on, any key
  f.type("y").type("y").line(std::to_string(runners)).line("1").line("11").line("3").line("3");
  f.line("1").line("3");
  const char* weights[] = {"48", "50", "52", "54", "56", "58", "60", "62", "64",
                           "49", "51", "53", "55", "57", "59", "61", "63", "65"};
  for (int i = 0; i < runners; ++i) f.type(weights[i]);
  const char* columns[] = {"abcdeabcdeabcdeabc", "edcbaedcbaedcbaedc", "abcdeeeeeeccccdddd",
                           "abcabcabcabcabcabc", "eeeeeaaaaabbbbbccc", "abcdeabcdeabcdeabc",
                           "aaaaabbbbbcccccddd", "edcbaedcbaedcbaedc", "abcabcabcabcabcabc"};
  for (const char* c : columns) f.type(std::string_view(c, static_cast<std::size_t>(runners)));
}

// Up to the correction question answered yes: the editor is then waiting.
template <class Keys>
void scriptRaceUpToEditor(Keys& f, int runners = 18) {
  scriptRaceEntry(f, runners);
  f.type("y");
}

// From the waiting editor: one cell corrected, the editor left, no more
// corrections; the result is then shown and the closing question waits.
template <class Keys>
void scriptRaceCorrection(Keys& f) {
  f.type("6").key(keys::kReturn).type("a").key(keys::kEscape).type("n");
}

// The answer to the closing question: no other race.
template <class Keys>
void scriptRaceEnd(Keys& f) {
  f.type("n");
}

inline void scriptBenchmarkRace(ScriptedFrontend& f) {
  scriptRaceUpToEditor(f);
  scriptRaceCorrection(f);
  scriptRaceEnd(f);
}
