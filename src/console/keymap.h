// Key decoding: the bytes a terminal sends, turned into the keys a PC BIOS
// would give for them, and its mouse reports. Pure functions of the bytes
// and of the time they are told, so that they are tested without a
// terminal; the terminal back end feeds them what it reads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keycodes.h"

namespace tome {

// The keys of a PC keyboard that decoding tells apart. `Char` is any key
// that types a character; the others have BIOS codes of their own.
// clang-format off
enum class PcKey : Byte {
  None, Char, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Center,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Tab, Enter, Backspace, Esc,
};
// clang-format on

// What was pressed, before the BIOS tables make a Key of it: the key, its
// code page 437 character (PcKey::Char only) and the modifiers held.
struct KeyPress {
  PcKey key = PcKey::None;
  Byte ch = 0;
  Byte mods = 0;
  bool operator==(const KeyPress&) const = default;
};

// A typed character (control codes included; 127 is Backspace, 0 Ctrl-2).
// Characters code page 437 lacks give none.
std::optional<KeyPress> CharPress(char32_t c);

// A whole sequence as a terminal sends it ("\x1b[1;5D", "\x1bOP", "\x7f"):
// CSI and SS3 keys with xterm modifiers, the Linux console's and rxvt's
// forms, the application keypad, CSI-u and modifyOtherKeys, and ESC before
// any of these for Alt. None when it is not a key.
std::optional<KeyPress> DecodeSequence(std::string_view seq);

// The key for a press, as the BIOS gives it: Alt counts before Ctrl before
// Shift, and a combination without a code of its own gives the less-modified
// one.
Key ToKey(KeyPress press);

// A whole mouse report: SGR ("\x1b[<0;12;5M", m for a release) or X10
// ("\x1b[M" and three bytes, each value plus 32). None when it is not one.
std::optional<MouseReport> DecodeMouse(std::string_view seq);

// ---- What differs by terminal ----

// Strings of the terminal's entry that mean another key than the decoding
// reads them as, such as the Linux console's ESC Tab, its Shift-Tab rather
// than Alt-Tab. Nearly every entry has none.
using EntryKeys = std::vector<std::pair<std::string, KeyPress>>;

// Asks the entry (a string capability by name; none when absent) for the
// keys whose names say what they are.
EntryKeys ReadEntryKeys(const std::function<std::optional<std::string>(const std::string&)>& cap);

// ---- Reading the bytes ----

using Millis = std::int64_t;

// ESC starts Esc itself, Alt plus a key, or a sequence; a UTF-8 character
// may come in pieces. The decoder holds such a start until it can tell.
struct KeyDecoder {
  EntryKeys entry;        // the terminal's own strings
  Millis gap = 25;        // how long the next byte of a key may take
  bool utf8 = true;       // characters come as UTF-8, else a byte each (Latin-1)
  std::string seq;        // ESC-prefixed bytes held, empty when none
  std::string partial;    // the first bytes of a UTF-8 character
  Millis last = 0;        // when the last byte held came
  bool overlong = false;  // longer than any key: to be dropped at its end
};

// Takes bytes read at time `now`; appends the keys and mouse reports they
// complete. What is held waits for ExpireKeys, however late the rest comes:
// bytes read before it are taken as having come in time.
void FeedBytes(KeyDecoder& d, std::string_view bytes, Millis now, std::vector<Key>& out);

// To be called when nothing more is waiting: decides what is held once its
// deadline has passed (a lone ESC is Esc, "ESC [" is Alt-[, a cut-off
// sequence or character is dropped).
void ExpireKeys(KeyDecoder& d, Millis now, std::vector<Key>& out);

// When ExpireKeys will decide what is held; none when nothing is.
std::optional<Millis> KeyDeadline(const KeyDecoder& d);

}  // namespace tome
