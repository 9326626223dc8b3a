// Key decoding: what a terminal sends for a key, turned into the key a PC
// BIOS would give for it. Pure functions of the input and of the time they
// are told, so that they are tested without a terminal; the terminal back end
// feeds them what ncurses reads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"

namespace tome {

// Modifier flags, numbered as xterm numbers them (its parameter minus one).
enum : Byte { kModShift = 1, kModAlt = 2, kModCtrl = 4 };

// The keys of a PC keyboard that decoding tells apart. `Char` is any key
// that types a character; the others have BIOS codes of their own.
// clang-format off
enum class PcKey : Byte {
  None, Char, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Center,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Tab, Enter, Backspace, Esc,
};
// clang-format on

// One key press: the key, its code page 437 character (PcKey::Char only) and
// the modifiers held.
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

// The BIOS key for a press: Alt counts before Ctrl before Shift, and a
// combination without a code of its own gives the less-modified one.
BiosKey ToBios(KeyPress press);

// ---- The terminal's key codes ----

// ncurses key code -> press, built at start-up from the terminal's entry;
// sorted by code, one entry a code.
struct KeyMap {
  std::vector<std::pair<int, KeyPress>> codes;
};

// What the terminal's entry and ncurses tell about keys: a capability's
// string (tigetstr; none when absent), the key code ncurses reads for a
// sequence (key_defined: 0 none, -1 a prefix conflict) and a way to make it
// read a new one (define_key).
struct KeySource {
  std::function<std::optional<std::string>(const std::string& name)> capability;
  std::function<int(const std::string& seq)> defined;
  std::function<bool(const std::string& seq, int code)> define;
};

// Learns the terminal's key codes: every key capability of the entry (names
// say what most keys are; function keys past F12 and the keypad mean
// different keys on different terminals, so their strings are decoded), then
// the sequences terminals commonly send that the entry lacks (modified cursor
// and function keys, other Home/End forms, the Linux console's and rxvt's
// keys, the application keypad), defined as codes from `firstPrivate` on.
KeyMap LearnKeys(const KeySource& source, int firstPrivate);

// The press behind an ncurses key code: the map first, then ncurses' fixed
// codes (KEY_UP, KEY_ENTER, KEY_SUSPEND...). None for codes that mean nothing.
std::optional<KeyPress> LookupCode(const KeyMap& map, int code);

// ---- Reading keys: the ESC prefix ----

using Millis = std::int64_t;

// One item ncurses read: a key code (KEY_...) or a character.
struct KeyInput {
  bool isCode = false;
  int value = 0;
};

// ESC starts Esc itself, Alt plus a key, or a sequence ncurses did not know.
// The decoder holds such a start until it can tell which.
struct KeyDecoder {
  std::string seq;        // ESC-prefixed bytes held, empty when none
  Millis last = 0;        // when the last of them came
  Millis gap = 25;        // how long the rest of a CSI or SS3 sequence may take
  bool overlong = false;  // longer than any key: to be dropped at its end
};

// Takes one item read at time `now`; appends the keys it completes.
void FeedKey(KeyDecoder& d, const KeyMap& map, KeyInput in, Millis now, std::vector<BiosKey>& out);

// To be called when nothing more is waiting: decides what is held once its
// deadline has passed (a lone ESC is Esc, "ESC [" is Alt-[, a cut-off
// sequence is dropped). ncurses has already waited ESCDELAY for the byte after
// an ESC, so an ESC alone is decided at once.
void ExpireKeys(KeyDecoder& d, Millis now, std::vector<BiosKey>& out);

// When ExpireKeys will decide what is held; none when nothing is.
std::optional<Millis> KeyDeadline(const KeyDecoder& d);

}  // namespace tome
