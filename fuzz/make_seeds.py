#!/usr/bin/env python3
"""Writes the seed corpora of the fuzzers: whole races of every table
layout, with corrections, restarts, refused keys and lines, and breaks.

The byte format is that of programInputFromBytes (fuzz/program_case.h): three
bytes for the clock, then the keys: a byte is its key (Ctrl+C, Ctrl+U, Ctrl+W
and Ctrl+L the keys a terminal makes of them), 0xFF and a byte one of the
special keys, in the order of kSpecialKeys. The key decoder's seeds are
raw terminal bytes; the Shift-JIS conversion's are bytes it reads both as
Shift-JIS and as UTF-8. Run it from anywhere; it rewrites fuzz/corpus/ beside
itself.
"""
import os

OTHER = b"\xff\x00"
UNCONVERTIBLE = b"\xff\x01"
BREAK = b"\xff\x04"
ERASE_LINE = b"\x15"
ERASE_WORD = b"\x17"
HANG_UP = b"\xff\x07"
END_REQUESTED = b"\xff\x08"
REDRAW = b"\x0c"
SCREENSHOT = b"\xff\x0a"
FAIL_LOG_WRITES = b"\xff\x0b"
FAIL_LOG_OPEN = b"\xff\x0c"

# The clock's bytes: the start date by its place in programInputFromBytes's
# table, the time (below 128: so many 28-second steps before midnight), and
# the seconds each key takes.
JUNE_15, Y1999_12_31, Y2024_02_29, Y2026_12_31 = 0, 4, 8, 14


def clock(date=JUNE_15, before_midnight=127, seconds_per_key=1):
    return bytes([date, before_midnight, seconds_per_key])
RET = b"\r"
ESC = b"\x1b"


def start_up(lcd=False, log=True):
    keys = b"y" if lcd else b"n"
    return keys + (b"yx" if log else b"n")


def set_up(paper, own, runners, course, number, race_class, distance, surface, going):
    keys = (b"y" if paper else b"n") + (b"y" if own else b"n")
    for answer in (runners, course, number, race_class, distance, surface, going):
        keys += str(answer).encode() + RET
    return keys


def grades(runners, column, letters=b"abc", refused=b""):
    """One grade per runner; `refused` goes before the first one (it beeps and
    the cell is asked again)."""
    keys = refused
    for i in range(runners):
        keys += letters[(i * 2 + column) % len(letters):][:1]
    return keys


def weights(runners):
    return b"".join(str(50 + (i * 3) % 12).encode() for i in range(runners))


def race(layout, runners, paper=False, own=False, going=1, race_class=None, hostile=False):
    """The set-up and every cell of one race of the layout."""
    race_class = race_class or {"maiden": 1, "regular": 3, "steeplechase": 5}[layout]
    distance = 5 if layout == "steeplechase" else 3
    keys = set_up(paper, own, runners, 1 + runners % 9, 11, race_class, distance, 1, going)
    columns = {"maiden": 4, "regular": 6, "steeplechase": 4}[layout]
    columns += paper + own + (going != 1)
    keys += weights(runners)
    for c in range(columns):
        refused = (b"z" + OTHER + "あ".encode("cp932")) if hostile and c % 2 else b""
        keys += grades(runners, c, b"abc", refused)
    return keys


CORRECTION = b"y" + b"66" + RET + b"b" + b"2" + RET + b"a" + b"8444" + ESC + b"n"
NO_CORRECTION = b"n"
ANOTHER = b"y"
END = b"n"

RACE_SEEDS = {
    "regular-6-log": start_up() + race("regular", 6) + NO_CORRECTION + END,
    "regular-9-class2-marks-correction": start_up(lcd=True)
    + race("regular", 9, paper=True, own=True, race_class=2)
    + CORRECTION
    + END,
    "regular-18-class4-heavy": start_up(log=False)
    + race("regular", 18, going=4, race_class=4)
    + NO_CORRECTION
    + END,
    "maiden-8-both-marks-heavy": start_up() + race("maiden", 8, True, True, going=3)
    + NO_CORRECTION + END,
    "maiden-5-correction-then-steeplechase": start_up()
    + race("maiden", 5)
    + CORRECTION
    + ANOTHER
    + start_up(lcd=True)
    + race("steeplechase", 12, own=True, going=2)
    + NO_CORRECTION
    + END,
    "steeplechase-11-restart-then-regular": start_up(log=False)
    + race("steeplechase", 11, paper=True)
    + CORRECTION
    + ANOTHER
    + start_up()
    + race("regular", 7)
    + NO_CORRECTION
    + END,
    # Refused keys and lines everywhere: a key without a character at the
    # questions, a comma line, a value out of range, a typed-over runner
    # count, double-byte and unconvertible characters in line input.
    "hostile-keys-maiden-7": b"x" + OTHER + b"n" + ESC + b"y" + b"\x00" + UNCONVERTIBLE
    + b"n" + b"q" + b"y"
    + b"7,8" + RET + b"30" + RET + "七".encode("cp932") + UNCONVERTIBLE + RET
    + b"9\b\x7f7" + RET
    + b"2" + RET + b"11" + RET + b"1" + RET + b"2" + RET + b"1" + RET + b"1" + RET
    + weights(7)
    + b"".join(grades(7, c, b"abc", b"z" + OTHER + ESC + RET) for c in range(5))
    + b"x" + b"y" + b"6" * 20 + b"2" * 30 + RET + b"q" + b"54" + ESC + b"n"
    + b"k" + END,
    "regular-10-hostile-cells-then-break": start_up()
    + race("regular", 10, own=True, hostile=True)
    + NO_CORRECTION
    + ANOTHER
    + start_up()
    + set_up(False, False, 6, 2, 3, 2, 2, 2, 1)
    + weights(3)
    + BREAK,
    "break-in-the-editor": start_up() + race("steeplechase", 5) + b"y" + b"66" + BREAK,
}

SEEDS = {name: clock() + keys for name, keys in RACE_SEEDS.items()}
SEEDS.update({
    # The line editor's erase keys in every kind of line: a word and the
    # blanks after it, the whole line, and both on an empty line.
    "erase-keys-in-lines": clock(Y2026_12_31, 100, 3) + start_up()
    + b"n" + b"n" + b"1 2 " + ERASE_WORD + ERASE_WORD + b"9" + RET
    + ERASE_LINE + ERASE_WORD + b"77" + ERASE_LINE + b"8" + RET
    + b"1" + RET + b"11" + RET + b"3" + RET + b"3 " + ERASE_WORD + b"3" + RET + b"1" + RET
    + b"1" + RET + weights(8) + b"".join(grades(8, c) for c in range(6)) + NO_CORRECTION + END,
    # A run across midnight on 29 February: the second race's log is the
    # next day's.
    "across-midnight-two-logs": clock(Y2024_02_29, 20, 10) + start_up() + race("maiden", 6)
    + NO_CORRECTION + ANOTHER + start_up() + race("regular", 6) + NO_CORRECTION + END,
    # The log's disk full in the middle of a race; the program started again
    # appends to what the log holds.
    "log-write-fails-then-again": clock(Y1999_12_31, 127, 2) + start_up()
    + set_up(False, False, 6, 2, 3, 3, 3, 1, 1) + weights(6) + FAIL_LOG_WRITES
    + b"".join(grades(6, c) for c in range(6)) + start_up() + race("regular", 6)
    + NO_CORRECTION + END,
    # The log cannot be opened; the next start opens it.
    "log-open-fails-then-again": clock(Y2026_12_31, 127, 1) + b"n" + FAIL_LOG_OPEN + b"y"
    + start_up() + race("maiden", 5) + NO_CORRECTION + END,
    # Ctrl+L and F12 in the table and the editor, then the display hangs up;
    # the next start is asked to end in the editor.
    "redraw-screenshot-hang-up-end": clock() + start_up() + race("regular", 7) + REDRAW
    + SCREENSHOT + b"y" + b"6" + REDRAW + SCREENSHOT + HANG_UP + start_up(log=False)
    + race("steeplechase", 5) + b"y" + b"2" + END_REQUESTED,
})


# Key decoder seeds: the first byte picks the cut into reads and their gaps.
DECODER_SEEDS = {
    "cursor-and-function-keys": b"\x03\x1b[A\x1b[1;5C\x1bOP\x1b[[A\x1b[15~\x1b[200~\x1b[24~",
    "lone-escapes": b"\x11\x1b\x1b\x1ba\x1b\x1b[",
    "utf8-and-broken-utf8": b"\x82" + "液晶ｶﾅé€😀".encode() + b"\xe6\xb6\xc0\xaf\xf5\xff\xe3\x81",
    "bracketed-paste": b"\x05\x1b[200~12,3\r\nabc\x1b[201~\x7f\b\x00\x1f",
    "every-byte": bytes([0x44]) + bytes(range(256)),
}


# Picture seeds: operation bytes and their arguments (fuzz/png_case.cpp).
def at(v):
    return bytes([(v + 32) >> 8, (v + 32) & 0xFF])


def text(data):
    return b"\x00" + bytes([len(data)]) + data


def colour(c):
    return b"\x01" + bytes([c])


def cursor(row, column):
    return b"\x02" + bytes([row + 2, column + 4])


def line(x1, y1, x2, y2, c, op=4):
    return bytes([op]) + at(x1) + at(y1) + at(x2) + at(y2) + bytes([c])


def fill(x, y, paint, border=None):
    return b"\x06" + at(x) + at(y) + bytes([paint, 0 if border is None else border * 2 + 1])


PNG_SEEDS = {
    "table": b"\x07\x09" + line(64, 32, 618, 96, 6, op=5) + line(64, 48, 618, 48, 6)
    + line(96, 32, 96, 96, 6) + cursor(3, 9) + colour(7) + text("馬番ﾄﾘｳﾞｪﾝ".encode("cp932"))
    + fill(97, 49, 0, 6) + cursor(4, 13) + text("A".encode()) + fill(97, 49, 9, 6),
    "broken-text": colour(0xF3) + cursor(1, 79) + text(b"\x82\xa0\x82\x85\x40\xf0\x40\xfa\x40")
    + cursor(2, 80) + text(b"\x88\x9f\x1b[2J\x00\x7f\xa0\xe0\xff") + cursor(2, 80) + text(b"ab"),
    "off-the-plane": line(-30, -30, 700, 450, 3) + line(639, 0, 0, 399, 250, op=5)
    + b"\x03" + at(-1) + at(5) + b"\x05" + fill(-5, 10, 4) + fill(320, 200, 12, 3),
    "scroll-and-blank": cursor(25, 1) + text(bytes(range(0x20, 0x7F)) + b"\xb1\xb2")
    + b"\x08\x18" + b"\x08\x00" + b"\x07\x0e" + text(b"x"),
}


def window_key(sym, mod=0, repeat=0):
    """A key press of the window (fuzz/window_keys_case.h)."""
    return b"k" + sym.to_bytes(4, "little") + mod.to_bytes(2, "little") + bytes([repeat])


def window_text(data):
    """Typed text of the window; 32 bytes leave it without its NUL."""
    return b"t" + bytes([len(data)]) + data


SDLK_F1, SDLK_F12, SDLK_PRINTSCREEN = 0x4000003A, 0x40000045, 0x40000046
SDLK_UP, SDLK_KP_ENTER, SDLK_DELETE, SDLK_PAUSE = 0x40000052, 0x40000058, 0x7F, 0x40000048
KMOD_LCTRL, KMOD_LALT = 0x0040, 0x0100

WINDOW_KEYS_SEEDS = {
    "typed-race-keys": window_text(b"n") + window_text(b"y") + window_text(b" ")
    + window_text(b"18") + window_key(13) + window_text(b"abcde") + window_key(27) + window_key(8)
    + window_key(SDLK_KP_ENTER),
    "break-and-control-keys": window_key(ord("c"), KMOD_LCTRL) + window_key(ord("a"), KMOD_LCTRL)
    + window_key(ord("c"), KMOD_LCTRL | KMOD_LALT) + window_key(ord("c")) + window_key(9),
    "cursor-function-and-screenshot-keys": window_key(SDLK_UP) + window_key(SDLK_F1)
    + window_key(SDLK_F12) + window_key(SDLK_F12, 0, 1) + window_key(SDLK_PRINTSCREEN)
    + window_key(SDLK_DELETE) + window_key(SDLK_PAUSE),
    "japanese-and-broken-text": window_text("液晶ｶﾅé€".encode()) + window_text("😀".encode())
    + window_text(b"\xe6\xb6") + window_text(b"\x82\xa0\xc0\xaf\xff") + window_text(b"a\rb\x03"),
    "format-characters": window_text("\u2764\ufe0f".encode()) + window_text("\U000e002c".encode())
    + window_text("a\u200db\U000e0100".encode()),
    "text-without-nul": window_text("あいうえおかきくけこ".encode() + b"xy"),
    "full-width-and-line-keys": window_text("５ａＹ　＝".encode()) + window_key(ord("u"), KMOD_LCTRL)
    + window_key(ord("w"), KMOD_LCTRL) + window_key(ord("l"), KMOD_LCTRL),
    "window-events": b"w\x0e" + b"w\x03" + b"w\x06" + b"q" + b"\x01\x02\x04",
}

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))

# Bytes for the Shift-JIS conversion, each read both as Shift-JIS and as UTF-8.
SJIS_SEEDS = {
    "every-byte": bytes(range(256)),
    # Every lead byte before the edges of the trail bytes, and cut short.
    "lead-and-trail-edges": b"".join(bytes([l, t]) for l in LEADS
                                     for t in (0x3F, 0x40, 0x7E, 0x7F, 0x80, 0xFC, 0xFD)) + b"\x81",
    "program-texts": "トリヴェン Ver. 3.0 府中競馬場 第 11 R ﾚｰｽ条件：オープン戦  ｺｰｽ：芝1700〜2000m"
                     " ◎○▲△ 本命 ｜対抗 　穴 再入力してください 終了しました".encode(),
    "characters-with-choices": "〜～¥‾−—―∥‖¬￢∵①Ⅰⅰ髙﨑\ue000\ue757".encode(),
    "program-texts-in-shift-jis": "府中競馬場 ◎○▲△ 〜 ①ⅰ髙".encode("cp932", errors="replace"),
    "broken-utf8": b"\xc0\x80\xc1\xbf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xf8\x88\x80\x80\x80"
                   b"\x80\xe3\x81\x82\xe3\x81",
    "outside-shift-jis": "é€😀한\u0080\uffff".encode(),
}


# Renderer seeds (fuzz/render_case.cpp): a set-up byte (character set, colours,
# rows), then steps.
UTF8, EUC, SJIS = 0, 1, 2
STANDARD, NO_COLOUR, DIRECT = 0, 4, 8
ROWS_25, TALLER = 16, 32


def r_text(data):
    return b"\x00" + bytes([len(data)]) + data


def r_cursor(row, column):
    return b"\x02" + bytes([row, column])


def r_at(v):
    return bytes([(v + 16) >> 8, (v + 16) & 0xFF])


def r_box(x1, y1, x2, y2, c):
    return b"\x04" + r_at(x1) + r_at(y1) + r_at(x2) + r_at(y2) + bytes([c])


def r_grid(column, offset, top_row, rows, c):
    return b"\x08" + bytes([column, offset, top_row, rows - 1, c])


def r_dark(row, column):
    return b"\x07" + bytes([row - 1, column - 1, 1])


R_FRAME, R_FRAME_HIDDEN, R_REDRAW = b"\x0a\x01", b"\x0a\x00", b"\x0b"
TABLE = (b"\x06\x09" + r_box(64, 32, 618, 96, 6) + r_grid(12, 0, 2, 4, 6) + r_grid(40, 7, 2, 4, 6)
         + r_cursor(3, 9) + b"\x01\x07" + r_text("馬番ﾄﾘｳﾞｪﾝ◎○▲△".encode("cp932")) + R_FRAME
         + r_dark(4, 14) + r_cursor(4, 13) + r_text(b"A") + R_FRAME_HIDDEN)
RENDER_SEEDS = {
    "table-utf8": bytes([UTF8 | STANDARD]) + TABLE + R_REDRAW,
    "table-euc-no-colour": bytes([EUC | NO_COLOUR]) + TABLE,
    "table-sjis-direct-25-rows": bytes([SJIS | DIRECT | ROWS_25]) + TABLE + r_cursor(25, 1)
    + r_text(b"last row") + R_FRAME,
    "broken-text-taller": bytes([UTF8 | STANDARD | TALLER]) + r_cursor(1, 79)
    + r_text(b"\x82\xa0\x85\x40\x1b[2J\x9b1m\x00\x7f\xa0\xe0\xff\xfc\xfc") + R_FRAME
    + b"\x09\x00" + R_FRAME + r_text("①Ⅰ〜￢".encode("cp932")) + R_FRAME,
    # Text colours 253 to 255, taken modulo 16 as every colour is: whole, they
    # would read as the image's "any colour" and the renderer's own marks.
    "text-colours-253-to-255": bytes([UTF8 | STANDARD]) + b"\x01\xfe" + r_text("馬".encode("cp932"))
    + b"\x01\xfd" + r_text(b"ab") + b"\x01\xff" + r_text(b"c") + R_FRAME + R_REDRAW,
    "text-colours-253-to-255-direct": bytes([EUC | DIRECT]) + b"\x01\xfe" + r_text(b"ab")
    + b"\x01\xff" + r_text("ｶ".encode("cp932")) + R_FRAME,
    # Found by a campaign (Shift-JIS, text colour 254), kept as they were found.
    "found-sjis-colour-254-last-frame": bytes.fromhex(
        "fefffffffffefefffffffefefefefefefefefefefefefefefefefefefefefefe"
        "fefefe25fefefefefefefefefefeb9fed8fefcfefefe30027a010062a004fc7f"
        "a81101a000"),
    "found-sjis-colour-254-step-12": bytes.fromhex(
        "fefffffffffefeffff3bffffffff35fffbfffffffffffefefefefefefefefe25"
        "fefeff0dfffe0006f7fbb3deaadd819d12000000000000ff00004bfefefefefe"
        "c4d8b3deaadd819d819b81fefefe"),
    "found-sjis-colour-254-step-16": bytes.fromhex(
        "9a9dd481dd81819baac4d8b3c3c3c377dcdcdcdcdcdcdcdcdcdcdcdcdcdc4e00"
        "dcdcdcdcdcdcdcdcdcdcdcdcffffffffffffffffffffffffffffdc0950060000"
        "01fefa0d0001410a000b"),
}

# Terminal input seeds: the character set, then the typed bytes.
TERMINAL_INPUT_SEEDS = {
    "keys-the-front-end-takes": b"\x00" + b"a\x1b[24~b\x0c\x15\x17\x03\x1b[24~\x1b",
    "euc-and-sjis-typed": b"\x01" + "液晶ｶﾅ".encode("euc_jp") + b"\x8e\x20\xa1",
    "sjis-typed": b"\x02" + "府中ｶﾅ".encode("cp932") + b"\x82\x1b[A\x81",
    "cut-sequences": b"\x00" + b"\x1b[1;5\x1bO\x1b[[\x1b\x1b[200~pasted\x1b[201~\xe3\x81",
}

# Character set seeds: the set (and the locale's question), then the bytes.
CHARSET_SEEDS = {
    "shown-program-texts-" + str(cs): bytes([cs])
    + "府中競馬場 ◎○▲△ 〜 ①ⅰ髙 ｶﾅ ABC".encode("cp932", errors="replace")
    for cs in (UTF8, EUC, SJIS)
}
CHARSET_SEEDS.update({
    "typed-utf8-choices": bytes([UTF8]) + "〜～¥‾−—―∥‖¬￢５ａＹ＞".encode(),
    "typed-euc": bytes([EUC]) + "液晶〜−".encode("euc_jp") + b"\x8e\xb1\x8f\xb0\xa1",
    "locales": bytes([EUC | 4]) + b"eucJPja_JP.UTF-8@euro",
    "locale-not-installed": bytes([SJIS]) + b"C.UTF-8ja_JP.SJIS\x1b]2;x",
})


def write_all(folder, seeds):
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", folder)
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def main():
    write_all("program", SEEDS)
    write_all("key_decoder", DECODER_SEEDS)
    write_all("sjis", SJIS_SEEDS)
    write_all("png", PNG_SEEDS)
    write_all("window_keys", WINDOW_KEYS_SEEDS)
    write_all("render", RENDER_SEEDS)
    write_all("terminal_input", TERMINAL_INPUT_SEEDS)
    write_all("charset", CHARSET_SEEDS)


if __name__ == "__main__":
    main()
