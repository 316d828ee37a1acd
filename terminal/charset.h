// The terminal's character set, as the locale names it: UTF-8, EUC-JP or
// Shift-JIS. The program's text is Shift-JIS; what the terminal is sent and
// what it types are converted here (EUC-JP by the rows and cells of
// JIS X 0208, which both encodings number).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Charset : std::uint8_t { Utf8, EucJp, ShiftJis };

// The character set of a codeset name ("UTF-8", "eucJP", "SJIS", "CP932",
// ...; case, '-' and '_' do not matter); nothing for any other.
std::optional<Charset> charsetNamed(std::string_view codeset);

struct LocaleCharset {
  std::optional<Charset> charset;  // nothing: a character set triven cannot use
  std::string codeset;             // what the locale names, for the message
};

// The terminal's character set from what the C library says of the locale:
// `installed` when setlocale took it, then `codeset` is nl_langinfo(CODESET);
// else the locale's name decides (a locale not installed here may be one the
// terminal uses). The C and POSIX locales are taken as UTF-8.
LocaleCharset decideCharset(bool installed, std::string_view codeset, std::string_view localeName);

// The same for this process: setlocale(LC_CTYPE, "") and the environment's
// LC_ALL, LC_CTYPE or LANG.
LocaleCharset localeCharset();

// Appends Shift-JIS text as the character set's bytes. A character the set
// cannot show becomes "〓", the JIS mark for a missing character.
void appendShiftJis(std::string& out, std::string_view sjis, Charset charset);

// One double-byte character: EUC-JP from Shift-JIS and back, through its row
// and cell of JIS X 0208; nothing when it has no place there.
std::optional<std::uint16_t> eucFromShiftJis(unsigned char lead, unsigned char trail);
std::optional<std::uint16_t> shiftJisFromEuc(unsigned char first, unsigned char second);

// Typed bytes: how many bytes the character starting with `lead` has (0 for
// a byte that starts none), whether `b` can follow the lead, and the whole
// character as UTF-8 (empty when it is not one of the set's characters).
std::size_t typedLength(unsigned char lead, Charset charset);
bool continuesCharacter(unsigned char b, Charset charset);
std::string typedAsUtf8(std::string_view bytes, Charset charset);
