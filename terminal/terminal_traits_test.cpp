/*
 * Feeds the bytes terminals send, and made-up variables, through the probe and compares the kind
 * and traits that come out with a table of expected ones. Each row's bytes go to a fresh
 * TerminalProbe in answered(), and its map takes the place of the environment; terminalKind() and
 * terminalTraits() then get the same answers and the same lookup. Several terminals appear with
 * their answers and their variables, with TERM alone, and silent, so that a change in which source
 * decides shows up as a failed row.
 */
#include "terminal/terminal_traits.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The answers each terminal gave under Xvfb to the questions asked at start
// (the cursor report after ▏ printed at column 1: column 2 when ambiguous
// characters are one cell wide).
const std::string kXterm =
    "\x1b[>41;379;0c\x1bP>|XTerm(379)\x1b\\\x1b[1;2R\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
// No XTVERSION name comes here, so in the ssh row, where TERM is only xterm-256color, the
// secondary attributes are what sets VTE apart.
const std::string kVte = "\x1b[>65;7006;1c\x1b[1;2R\x1b[?65;1;9c";
// Differs from kVte in the cursor column alone: 3 instead of 2, so ▏ took two cells and the block
// glyphs must not be used.
const std::string kVteWide = "\x1b[>65;7006;1c\x1b[1;3R\x1b[?65;1;9c";
// Konsole, kitty, foot and WezTerm all open their secondary attributes with 1, so that number
// alone cannot tell them apart; the XTVERSION name can.
const std::string kKonsole = "\x1b[>1;115;0c\x1bP>|Konsole 22.12.3\x1b\\\x1b[1;2R\x1b[?62;1;4c";
// The primary attributes are the same as st's; the secondary ones, which st does not send, keep
// the two apart.
const std::string kAlacritty = "\x1b[>0;1700;1c\x1b[1;2R\x1b[?6c";
// Neither a name nor secondary attributes: the Linux console row sends the same primary answer, so
// TERM has to decide between the two.
const std::string kSt = "\x1b[1;2R\x1b[?6c";
const std::string kKitty = "\x1b[>1;4000;26c\x1bP>|kitty(0.26.5)\x1b\\\x1b[1;2R\x1b[?62;c";
const std::string kMlterm = "\x1b[>24;279;0c\x1b[1;2R\x1b[?63;1;2;3;4;6;7;15;18;22;29c";
const std::string kRxvt = "\x1b[>85;95;0c\x1b[1;2R\x1b[?1;2c";
const std::string kTmux = "\x1b[>84;0;0c\x1bP>|tmux 3.3a\x1b\\\x1b[1;2R\x1b[?1;2c";
const std::string kScreen = "\x1b[>83;40900;0c\x1b[1;2R\x1b[?1;2c";
const std::string kFoot = "\x1b[>1;11301;0c\x1bP>|foot(1.13.1)\x1b\\\x1b[1;2R\x1b[?62;4;22c";
const std::string kWezTerm = "\x1b[>1;277;0c\x1bP>|WezTerm 20230712\x1b\\\x1b[1;2R\x1b[?65;4;6c";
// Opens with 0 as Alacritty's answer does, and is tested with TERM alone, so more than the first
// number has to be looked at.
const std::string kWindowsTerminal = "\x1b[>0;10;1c\x1b[1;2R\x1b[?61;6;7;22;23;24;28;32;42c";

// One row of the table: what goes in (answers and environment) and what must come out (kind and
// traits).
struct TraitsCase {
  const char* name;
  std::string answers;  // all that the terminal sent, at once; empty: nothing
  // A name missing here reads as unset.
  std::map<std::string, std::string> environment;
  TerminalKind kind;
  // Every field is compared, so those a row leaves at their defaults are expectations too.
  TerminalTraits traits;
};

// What the terminal answered, as the start reads it.
TerminalAnswers answered(const std::string& bytes) {
  // A new probe for each call, so no answer carries over from one row to the next.
  TerminalProbe probe(0, true);
  // What feed() hands back would go on as keys, so it must be empty. A failure here is recorded
  // and the row still goes on to its other checks.
  EXPECT_EQ(probe.feed(bytes, 5), "") << "an answer taken as keys";
  return probe.answers();
}

// The least a terminal leaves after ssh. VTE, Konsole and xterm are all tested under this one
// TERM, so it proves none of them; COLORTERM is absent, which is what lets directColour come out
// true.
const std::map<std::string, std::string> kOnlyTerm = {{"TERM", "xterm-256color"}};

// The rows run from full knowledge to none: answers with variables, multiplexers, answers with
// TERM alone, silence, and last an answer that matches no known terminal.
TEST(TerminalTraits, FromWhatTheTerminalSaysItIsOrElseItsNames) {
  // Fields not named in these values keep the defaults of TerminalTraits, so changing a default
  // there changes what the rows expect.
  const TerminalTraits plain;
  const TerminalTraits blocks{.drawsBoxGlyphs = true};
  const TerminalTraits blocksNoTitle{.titleStack = false, .drawsBoxGlyphs = true};
  const TerminalTraits xterm{.widensUnderline = true};
  const TerminalTraits noColourNoTitle{.underlineColour = false, .titleStack = false};
  // The one value here with erasesInBackground false; tmux under TERM=screen must not get it.
  const TerminalTraits screen{
      .underlineColour = false, .titleStack = false, .erasesInBackground = false};
  const TerminalTraits st{.titleStack = false, .clipsRuns = true};
  // The same tmux answers under tmux-256color expect plain: only the TERM of screen takes the
  // underline colour away.
  const TerminalTraits tmuxAsScreen{.underlineColour = false};
  // Where COLORTERM did not come through from a terminal that sets it.
  const TerminalTraits exact{.directColour = true};
  const TerminalTraits exactBlocks{.drawsBoxGlyphs = true, .directColour = true};
  const TerminalTraits exactBlocksNoTitle{
      .titleStack = false, .drawsBoxGlyphs = true, .directColour = true};
  // Exact colours are expected only where VTE, Konsole or kitty answered and COLORTERM is absent;
  // the silent VTE and Konsole rows lack COLORTERM too and expect false. Block glyphs need the
  // cursor report: silent VTE gets none, silent kitty does, and the unknown terminal gets them
  // from VTE_VERSION together with its report of column 2.
  const TraitsCase cases[] = {
      // Each terminal by its answers, with the variables it sets.
      {"xterm",
       kXterm,
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
       TerminalKind::Xterm,
       xterm},
      {"xfce4-terminal (VTE)",
       kVte,
       {{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}, {"COLORTERM", "truecolor"}},
       TerminalKind::Vte,
       blocks},
      {"VTE with ambiguous characters wide", kVteWide, kOnlyTerm, TerminalKind::Vte, exact},
      {"Konsole",
       kKonsole,
       {{"TERM", "xterm"}, {"KONSOLE_VERSION", "221203"}, {"COLORTERM", "truecolor"}},
       TerminalKind::Konsole,
       blocksNoTitle},
      {"Alacritty",
       kAlacritty,
       {{"TERM", "alacritty"}, {"COLORTERM", "truecolor"}},
       TerminalKind::Alacritty,
       blocks},
      {"st", kSt, {{"TERM", "st-256color"}}, TerminalKind::St, st},
      {"kitty",
       kKitty,
       {{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}, {"COLORTERM", "truecolor"}},
       TerminalKind::Kitty,
       blocks},
      {"mlterm",
       kMlterm,
       {{"TERM", "xterm"}, {"MLTERM", "3.9.0"}},
       TerminalKind::Mlterm,
       noColourNoTitle},
      {"rxvt-unicode",
       kRxvt,
       {{"TERM", "rxvt-unicode-256color"}},
       TerminalKind::RxvtUnicode,
       noColourNoTitle},
      {"foot", kFoot, {{"TERM", "foot"}}, TerminalKind::Foot, blocksNoTitle},
      {"WezTerm", kWezTerm, {{"TERM", "xterm-256color"}}, TerminalKind::WezTerm, blocksNoTitle},
      {"Windows Terminal", kWindowsTerminal, kOnlyTerm, TerminalKind::WindowsTerminal,
       blocksNoTitle},
      // Multiplexers answer for themselves, whatever is outside.
      {"tmux in xterm",
       kTmux,
       {{"TERM", "tmux-256color"},
        {"TMUX", "/tmp/tmux-0/default,1,0"},
        {"XTERM_VERSION", "XTerm(379)"}},
       TerminalKind::Tmux,
       plain},
      {"tmux in kitty as TERM=screen",
       kTmux,
       {{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}, {"KITTY_WINDOW_ID", "1"}},
       TerminalKind::Tmux,
       tmuxAsScreen},
      {"GNU screen in xterm",
       kScreen,
       {{"TERM", "screen"}, {"STY", "1.pts-0.host"}, {"XTERM_VERSION", "XTerm(379)"}},
       TerminalKind::GnuScreen,
       screen},
      // Over ssh: nothing but TERM, and the answers.
      {"xterm over ssh", kXterm, kOnlyTerm, TerminalKind::Xterm, xterm},
      {"VTE over ssh", kVte, kOnlyTerm, TerminalKind::Vte, exactBlocks},
      {"Konsole over ssh", kKonsole, kOnlyTerm, TerminalKind::Konsole, exactBlocksNoTitle},
      {"kitty over ssh", kKitty, {{"TERM", "xterm-kitty"}}, TerminalKind::Kitty, exactBlocks},
      {"st over ssh", kSt, {{"TERM", "st-256color"}}, TerminalKind::St, st},
      {"tmux over ssh", kTmux, {{"TERM", "tmux-256color"}}, TerminalKind::Tmux, plain},
      {"GNU screen over ssh", kScreen, {{"TERM", "screen"}}, TerminalKind::GnuScreen, screen},
      // No answer (or too late): the names, as before any question.
      {"silent, calling itself xterm", "", kOnlyTerm, TerminalKind::Unknown, plain},
      {"silent xterm",
       "",
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
       TerminalKind::Xterm,
       xterm},
      {"silent VTE: the width not known",
       "",
       {{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}},
       TerminalKind::Vte,
       plain},
      {"silent kitty",
       "",
       {{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}, {"COLORTERM", "truecolor"}},
       TerminalKind::Kitty,
       blocks},
      {"silent Konsole",
       "",
       {{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "221203"}},
       TerminalKind::Konsole,
       {.titleStack = false}},
      {"silent st", "", {{"TERM", "st-256color"}}, TerminalKind::St, st},
      {"silent tmux",
       "",
       {{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}},
       TerminalKind::Tmux,
       tmuxAsScreen},
      {"silent tmux in kitty",
       "",
       {{"TERM", "tmux-256color"}, {"KITTY_WINDOW_ID", "1"}},
       TerminalKind::Tmux,
       plain},
      {"silent GNU screen inside tmux",
       "",
       {{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}, {"STY", "1.pts-0.host"}},
       TerminalKind::GnuScreen,
       screen},
      {"silent GNU screen without STY", "", {{"TERM", "screen"}}, TerminalKind::GnuScreen, screen},
      {"silent mlterm",
       "",
       {{"TERM", "xterm"}, {"MLTERM", "3.9.3"}},
       TerminalKind::Mlterm,
       noColourNoTitle},
      {"the Linux console",
       "\x1b[?6c",
       {{"TERM", "linux"}},
       TerminalKind::LinuxConsole,
       noColourNoTitle},
      // A terminal that answers but is not known: its names say the rest.
      {"an unknown terminal",
       "\x1b[>7;1;0c\x1b[1;2R\x1b[?62c",
       {{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}, {"COLORTERM", "truecolor"}},
       TerminalKind::Vte,
       blocks},
  };
  // The checks below do not stop at a failure, so one run shows all the rows that differ.
  for (const TraitsCase& c : cases) {
    // Puts the row's name into each failure message, since the line number is the same for all
    // rows.
    SCOPED_TRACE(c.name);
    // Holds the row by reference, so it may be used only within this turn of the loop. An unset
    // name gives an empty string, as Environment requires.
    const Environment variable = [&](const char* name) {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? std::string() : it->second;
    };
    const TerminalAnswers answers = answered(c.answers);
    // Silence must leave nothing answered, while a single reply, such as the console's primary
    // attributes, already counts.
    EXPECT_EQ(answers.any(), !c.answers.empty());
    EXPECT_EQ(terminalKind(answers, variable), c.kind);
    const TerminalTraits traits = terminalTraits(answers, variable);
    // Compared field by field, so that a failure names the trait; a trait added to the struct
    // needs a line here or it goes untested.
    EXPECT_EQ(traits.underlineColour, c.traits.underlineColour);
    EXPECT_EQ(traits.titleStack, c.traits.titleStack);
    EXPECT_EQ(traits.drawsBoxGlyphs, c.traits.drawsBoxGlyphs);
    EXPECT_EQ(traits.erasesInBackground, c.traits.erasesInBackground);
    EXPECT_EQ(traits.widensUnderline, c.traits.widensUnderline);
    EXPECT_EQ(traits.clipsRuns, c.traits.clipsRuns);
    EXPECT_EQ(traits.directColour, c.traits.directColour);
  }
}

}  // namespace
