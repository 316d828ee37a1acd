/*
 * Works out which terminal the program runs in and what may be sent to it. terminalTraits gets the
 * kind from terminalKind, which goes by the terminal's own answers and turns to the environment
 * only when these name no kind. The kind picks a row of kTable, and the row's values are then
 * narrowed by what was measured or set: the width of ambiguous characters, TERM and COLORTERM.
 * Nothing is kept between calls, but the order of the tests matters, since several terminals may
 * match the same signs.
 */
#include "terminal/terminal_traits.h"

#include <string_view>

namespace {

// The rows of kTable fill these fields by position, and neighbouring flags have the same type, so
// a new or moved field needs every row changed with it; the compiler would not notice two flags
// swapped.
struct TraitsRow {
  TerminalKind kind;
  bool underlineColour;
  bool titleStack;
  bool drawsBlocks;  // ▏▕ drawn by the terminal itself, edge to edge
  bool erasesInBackground;
  bool widensUnderline;
  bool clipsRuns;
  bool announcesDirectColour;  // sets COLORTERM=truecolor for its programs
  const char* reason;
};

// One row a terminal; the reason is what was seen in it.
constexpr TraitsRow kTable[] = {
    {TerminalKind::Unknown, true, true, false, true, false, false, false,
     "a terminal that calls itself xterm: what xterm-like terminals take, ⎸⎹ from the font"},
    {TerminalKind::Xterm, true, true, false, true, true, false, false,
     "ignores the underline colour whole; with Unifont its underline runs twice as wide as "
     "the text drawn in one go, into the border; ⎸⎹ whole in Unifont"},
    {TerminalKind::Vte, true, true, true, true, false, false, true,
     "GNOME Terminal, xfce4-terminal: ⎸⎹ from the font leave a gap at every row, ▏▕ drawn "
     "edge to edge; the title stack works; sets COLORTERM=truecolor"},
    {TerminalKind::Konsole, true, false, true, true, false, false, true,
     "draws ▏▕ itself; ignores the title stack, so a title set would stay; sets "
     "COLORTERM=truecolor"},
    {TerminalKind::Alacritty, true, true, true, true, false, false, true,
     "⎸⎹ from the font leave a gap at every row, ▏▕ drawn edge to edge; sets "
     "COLORTERM=truecolor"},
    {TerminalKind::St, true, false, false, true, false, true, false,
     "ignores the title stack (erresc: unknown csi); draws from the font (⎸⎹ with gaps, ▏▕ "
     "no better); paints runs of one rendition clipped, cutting a mark's fallback glyph"},
    {TerminalKind::Kitty, true, true, true, true, false, false, true,
     "draws ▏▕ itself edge to edge, ⎸⎹ from the font (dashed in some); sets "
     "COLORTERM=truecolor"},
    {TerminalKind::Foot, true, false, true, true, false, false, false,
     "draws block glyphs itself; its title stack is not known to work"},
    {TerminalKind::WezTerm, true, false, true, true, false, false, false,
     "draws block glyphs itself; its title stack is not known to work"},
    {TerminalKind::WindowsTerminal, true, false, true, true, false, false, false,
     "draws block glyphs itself; its title stack is not known to work"},
    {TerminalKind::Mlterm, false, false, false, true, false, false, false,
     "reads 58:5:N as 58;5;N (5 is blink); no title stack; ambiguous characters wide under "
     "a Japanese locale"},
    {TerminalKind::RxvtUnicode, false, false, false, true, false, false, false,
     "reads 58:5:N as 58;5;N (5 is blink); no title stack"},
    {TerminalKind::Tmux, true, true, false, true, false, false, false,
     "the lines are the multiplexer's to draw, whatever the terminal outside; ambiguous "
     "characters one cell, whatever the terminal outside draws"},
    {TerminalKind::GnuScreen, false, false, false, false, false, false, false,
     "reads 58:5:N as 58;5;N; cannot put a title back; erases in the default background"},
    {TerminalKind::LinuxConsole, false, false, false, true, false, false, false,
     "reads 58:5:N as 58;5;N; no title at all"},
};

// A kind without a row gets the first one, so the row for Unknown must stay at the top of the
// table.
const TraitsRow& rowOf(TerminalKind kind) {
  for (const TraitsRow& row : kTable)
    if (row.kind == kind) return row;
  return kTable[0];
}

// Goes from the most telling answer to the least: the version text, then the numbers of the
// secondary attributes, then the mere lack of a secondary answer. A version text that matches no
// name does not end the search; the numbers are still tried.
TerminalKind kindFromAnswers(const TerminalAnswers& answers, std::string_view term) {
  if (answers.version) {
    const std::string_view v = *answers.version;
    const std::pair<std::string_view, TerminalKind> names[] = {
        {"XTerm(", TerminalKind::Xterm},        {"Konsole", TerminalKind::Konsole},
        {"kitty(", TerminalKind::Kitty},        {"tmux ", TerminalKind::Tmux},
        {"foot(", TerminalKind::Foot},          {"WezTerm", TerminalKind::WezTerm},
        {"Alacritty", TerminalKind::Alacritty}, {"VTE", TerminalKind::Vte},
    };
    // Only the beginning is compared, with case: "XTerm(379)" is Xterm whatever number follows.
    for (const auto& [name, kind] : names)
      if (v.starts_with(name)) return kind;
  }
  if (answers.secondary && !answers.secondary->empty()) {
    const std::vector<int>& a = *answers.secondary;
    // A missing second number reads as 0, which equals none of the versions tested below.
    const int version = a.size() > 1 ? a[1] : 0;
    switch (a[0]) {
      case 41:
        return TerminalKind::Xterm;
      case 65:
        return TerminalKind::Vte;
      case 24:
        return TerminalKind::Mlterm;
      case 83:
        return TerminalKind::GnuScreen;
      case 84:
        return TerminalKind::Tmux;
      case 85:
        return TerminalKind::RxvtUnicode;
      case 0:
        // Alacritty (0;version;1) and Windows Terminal (0;10;1).
        if (term.starts_with("alacritty")) return TerminalKind::Alacritty;
        // With another TERM, 0;10;1 gives Windows Terminal, while any other second number, or
        // none, gives Alacritty.
        return version == 10 ? TerminalKind::WindowsTerminal : TerminalKind::Alacritty;
      case 1:
        if (version == 115) return TerminalKind::Konsole;
        if (version == 4000) return TerminalKind::Kitty;
        // Another version under 1 names nobody: the secondary answer rules out the test for st
        // below, so the result is Unknown.
        break;
      default:
        break;
    }
  }
  // st answers only the primary attributes, as Alacritty does: its TERM
  // tells it apart.
  if (answers.primary && !answers.secondary && term.starts_with("st")) return TerminalKind::St;
  // Unknown makes terminalKind go on to the environment.
  return TerminalKind::Unknown;
}

// The first match wins. Multiplexers are tested before the terminals because programs inside them
// can inherit the outer terminal's variables: with both TMUX and KITTY_WINDOW_ID set, the answer
// is Tmux, which is what reads the output.
TerminalKind kindFromNames(const Environment& variable) {
  const std::string term = variable("TERM");
  const auto termIs = [&](std::string_view prefix) { return term.starts_with(prefix); };
  // A variable set to nothing counts as not set.
  const auto set = [&](const char* name) { return !variable(name).empty(); };
  // GNU screen and tmux both run as TERM=screen by default. A screen
  // anywhere (STY, also inherited by a tmux inside it) is the one asked.
  if (set("STY") || (termIs("screen") && !set("TMUX"))) return TerminalKind::GnuScreen;
  if (set("TMUX") || termIs("screen") || termIs("tmux")) return TerminalKind::Tmux;
  if (set("MLTERM") || termIs("mlterm")) return TerminalKind::Mlterm;
  if (termIs("rxvt")) return TerminalKind::RxvtUnicode;
  // Compared whole, unlike the prefixes above, so longer names that begin the same way do not
  // match.
  if (term == "linux") return TerminalKind::LinuxConsole;
  if (set("KITTY_WINDOW_ID") || termIs("xterm-kitty")) return TerminalKind::Kitty;
  // xterm names itself in XTERM_VERSION (TERM alone is claimed by many).
  if (set("XTERM_VERSION")) return TerminalKind::Xterm;
  // "st-256color" and plain "st" match; a bare prefix "st" would also take unrelated names.
  if (termIs("st-") || term == "st") return TerminalKind::St;
  if (termIs("alacritty")) return TerminalKind::Alacritty;
  if (termIs("foot")) return TerminalKind::Foot;
  // Tested after the names in TERM, since child processes inherit it: an st started from a VTE
  // terminal still has VTE_VERSION, but its TERM of "st-256color" has already decided.
  if (set("VTE_VERSION")) return TerminalKind::Vte;
  if (set("KONSOLE_VERSION")) return TerminalKind::Konsole;
  if (set("WT_SESSION")) return TerminalKind::WindowsTerminal;
  if (variable("TERM_PROGRAM") == "WezTerm") return TerminalKind::WezTerm;
  return TerminalKind::Unknown;
}

}  // namespace

// The answers win over the variables, which may be left over from another terminal: a secondary
// answer starting with 41 gives Xterm even with KITTY_WINDOW_ID set.
TerminalKind terminalKind(const TerminalAnswers& answers, const Environment& variable) {
  const TerminalKind answered = kindFromAnswers(answers, variable("TERM"));
  return answered != TerminalKind::Unknown ? answered : kindFromNames(variable);
}

// A row says what a kind of terminal can do; this decides what holds for the one at hand. Direct
// colour, for example, needs three things: a row that announces it, at least one answer, and an
// empty COLORTERM. A Konsole known from KONSOLE_VERSION alone, with no answer at all, does not get
// it.
TerminalTraits terminalTraits(const TerminalAnswers& answers, const Environment& variable) {
  const TerminalKind kind = terminalKind(answers, variable);
  const TraitsRow& row = rowOf(kind);
  TerminalTraits traits;
  // tmux passes the underline colour on only when told the terminal
  // outside takes it, and then runs as tmux-256color.
  traits.underlineColour = row.underlineColour && !variable("TERM").starts_with("screen");
  traits.titleStack = row.titleStack;
  // ▏▕ are ambiguous: drawn two cells wide where the user chose so. kitty
  // has no such choice.
  const bool narrow =
      answers.ambiguousWidth ? *answers.ambiguousWidth == 1 : kind == TerminalKind::Kitty;
  // A measured width comes first: VTE measured at 1 gets the glyphs, and at 2 neither VTE nor
  // kitty does. Without a measurement only kitty counts as narrow, so a VTE that gave no position
  // is refused them although its row allows them.
  traits.drawsBoxGlyphs = row.drawsBlocks && narrow;
  traits.erasesInBackground = row.erasesInBackground;
  traits.widensUnderline = row.widensUnderline;
  traits.clipsRuns = row.clipsRuns;
  // Only a terminal that answered is known to be the one its row describes.
  traits.directColour = row.announcesDirectColour && answers.any() && variable("COLORTERM").empty();
  return traits;
}
