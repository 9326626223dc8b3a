#include "console/keymap.h"

#include <curses.h>

#include <array>
#include <string_view>

#include "console/cp437.h"

namespace tome {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kMaxHeld = 32;  // longer is junk, not a key

constexpr BiosKey X(Byte scan) { return {0, scan}; }
constexpr BiosKey A(Byte ch) { return {ch, 0}; }
constexpr bool IsNone(BiosKey k) { return k.ch == 0 && k.scan == 0; }

struct KeyCodes {
  BiosKey normal, shift, ctrl, alt;
};

constexpr KeyCodes FKey(int i) {
  auto n = static_cast<Byte>(i);
  return {X(0x3B + n), X(0x54 + n), X(0x5E + n), X(0x68 + n)};
}

// The BIOS codes of each key, in the order of enum Key. {} is "no code".
constexpr std::array<KeyCodes, 29> kKeyCodes = {{
    {},                                      // None
    {},                                      // Char: see CharToBios
    {X(0x48), X(0x48), X(0x8D), X(0x98)},    // Up
    {X(0x50), X(0x50), X(0x91), X(0xA0)},    // Down
    {X(0x4B), X(0x4B), X(0x73), X(0x9B)},    // Left
    {X(0x4D), X(0x4D), X(0x74), X(0x9D)},    // Right
    {X(0x47), X(0x47), X(0x77), X(0x97)},    // Home
    {X(0x4F), X(0x4F), X(0x75), X(0x9F)},    // End
    {X(0x49), X(0x49), X(0x84), X(0x99)},    // PgUp
    {X(0x51), X(0x51), X(0x76), X(0xA1)},    // PgDn
    {X(0x52), X(0x52), X(0x92), X(0xA2)},    // Ins
    {X(0x53), X(0x53), X(0x93), X(0xA3)},    // Del
    {X(0x4C), A('5'), X(0x8F), {}},          // Center (keypad 5)
    FKey(0), FKey(1), FKey(2), FKey(3), FKey(4), FKey(5), FKey(6), FKey(7), FKey(8), FKey(9),
    {X(0x85), X(0x87), X(0x89), X(0x8B)},    // F11
    {X(0x86), X(0x88), X(0x8A), X(0x8C)},    // F12
    {A(9), X(0x0F), X(0x94), X(0xA5)},       // Tab
    {A(13), A(13), A(10), X(0x1C)},          // Enter
    {A(8), A(8), A(127), X(0x0E)},           // Backspace
    {A(27), A(27), A(27), X(0x01)},          // Esc
}};
static_assert(kKeyCodes.size() == static_cast<std::size_t>(Key::Esc) + 1);

// Alt + a character: the scan code of its key on a US keyboard, 0 for none.
// Shifted and Ctrl forms count as the key itself.
constexpr auto kAltScan = [] {
  std::array<Byte, 128> t{};
  auto row = [&](std::string_view keys, Byte first) {
    for (char c : keys) t[static_cast<Byte>(c)] = first++;
  };
  auto same = [&](std::string_view keys, std::string_view as) {
    for (std::size_t i = 0; i < keys.size(); ++i) t[static_cast<Byte>(keys[i])] = t[static_cast<Byte>(as[i])];
  };
  row("qwertyuiop[]", 0x10);
  row("asdfghjkl;'`", 0x1E);
  row("zxcvbnm,./", 0x2C);
  row("1234567890-=", 0x78);
  t['\\'] = 0x2B;
  same("QWERTYUIOPASDFGHJKLZXCVBNM", "qwertyuiopasdfghjklzxcvbnm");
  same("!@#$%^&*()_+{}:\"~|<>?", "1234567890-=[];'`\\,./");
  same("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d", "abcdefghijklm");
  same("\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a", "nopqrstuvwxyz");
  same("\x1c\x1d\x1e\x1f", "\\]6-");
  return t;
}();

KeyPress Press(Key key, Byte mods = 0) { return {key, 0, mods}; }
KeyPress CharKey(Byte ch, Byte mods = 0) { return {Key::Char, ch, mods}; }

std::optional<KeyPress> WithMods(std::optional<KeyPress> p, Byte mods) {
  if (p) p->mods |= mods;
  return p;
}

// Ctrl + a character, for terminals that report it (CSI-u).
std::optional<BiosKey> CtrlOf(Byte ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return A(ch & 0x1F);
  switch (ch) {
    case '2': case '@': return X(0x03);
    case '[': return A(27);
    case '\\': return A(28);
    case ']': return A(29);
    case '6': case '^': return A(30);
    case '-': case '_': return A(31);
    default: return std::nullopt;
  }
}

BiosKey CharToBios(Byte ch, Byte mods) {
  if ((mods & kModAlt) && ch < 128 && kAltScan[ch] != 0) return X(kAltScan[ch]);
  if (mods & kModCtrl) {
    if (auto k = CtrlOf(ch)) return *k;
  }
  if ((mods & kModShift) && ch >= 'a' && ch <= 'z') return A(ch - 32);
  return A(ch);
}

// ---- Sequences ----

// xterm's modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ...; Meta as Alt).
Byte ModsOf(int param) {
  if (param < 2) return 0;
  int bits = param - 1;
  return static_cast<Byte>((bits & 7) | ((bits & 8) ? kModAlt : 0));
}

struct Params {
  std::array<int, 4> v{};
  int n = 0;
  bool ok = true;
};

// "1;5" -> {1, 5}. Sub-parameters after ':' are ignored; anything but digits
// (private markers such as '?' or '>') makes it no key.
Params ParseParams(std::string_view s) {
  Params p;
  if (s.empty()) return p;
  p.n = 1;
  bool sub = false;
  for (char c : s) {
    if (c == ';') {
      sub = false;
      if (p.n < static_cast<int>(p.v.size())) ++p.n;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9') {
      int& v = p.v[p.n - 1];
      if (!sub && v < 100000) v = v * 10 + (c - '0');
    } else {
      p.ok = false;
    }
  }
  return p;
}

struct TildeEntry {
  int n;
  Key key;
  Byte mods;
};

// CSI n ~ : vt220 numbering, with the Linux console's Shift-F3..F10.
constexpr std::array<TildeEntry, 28> kTilde = {{
    {1, Key::Home, 0},  {2, Key::Ins, 0},   {3, Key::Del, 0},   {4, Key::End, 0},
    {5, Key::PgUp, 0},  {6, Key::PgDn, 0},  {7, Key::Home, 0},  {8, Key::End, 0},
    {11, Key::F1, 0},   {12, Key::F2, 0},   {13, Key::F3, 0},   {14, Key::F4, 0},
    {15, Key::F5, 0},   {17, Key::F6, 0},   {18, Key::F7, 0},   {19, Key::F8, 0},
    {20, Key::F9, 0},   {21, Key::F10, 0},  {23, Key::F11, 0},  {24, Key::F12, 0},
    {25, Key::F3, kModShift}, {26, Key::F4, kModShift}, {28, Key::F5, kModShift},
    {29, Key::F6, kModShift}, {31, Key::F7, kModShift}, {32, Key::F8, kModShift},
    {33, Key::F9, kModShift}, {34, Key::F10, kModShift},
}};

std::optional<KeyPress> TildeKey(int n) {
  for (const TildeEntry& e : kTilde) {
    if (e.n == n) return Press(e.key, e.mods);
  }
  return std::nullopt;
}

// The final letter of CSI or SS3 keys. rxvt's lower-case arrows are Shift
// after CSI and Ctrl after SS3.
std::optional<KeyPress> LetterKey(char final, bool ss3) {
  constexpr std::string_view kArrows = "ABCD";
  constexpr Key kArrowKeys[] = {Key::Up, Key::Down, Key::Right, Key::Left};
  switch (final) {
    case 'A': case 'B': case 'C': case 'D': return Press(kArrowKeys[kArrows.find(final)]);
    case 'a': case 'b': case 'c': case 'd':
      return Press(kArrowKeys[final - 'a'], ss3 ? kModCtrl : kModShift);
    case 'H': return Press(Key::Home);
    case 'F': return Press(Key::End);
    case 'E': return Press(Key::Center);
    case 'P': return Press(Key::F1);
    case 'Q': return Press(Key::F2);
    case 'R': return Press(Key::F3);
    case 'S': return Press(Key::F4);
    default: break;
  }
  if (!ss3) {
    if (final == 'G') return Press(Key::Center);
    if (final == 'Z') return Press(Key::Tab, kModShift);
    return std::nullopt;
  }
  // The application keypad, read as with NumLock on.
  constexpr std::string_view kPad = "jklmnopqrstuvwxyX";
  constexpr std::string_view kPadChars = "*+,-./0123456789=";
  if (final == 'M') return Press(Key::Enter);
  auto at = kPad.find(final);
  if (at == std::string_view::npos) return std::nullopt;
  return CharKey(static_cast<Byte>(kPadChars[at]));
}

// A character code reported with modifiers (CSI-u, modifyOtherKeys).
std::optional<KeyPress> CodePress(int code, Byte mods) {
  switch (code) {
    case 8: case 127: return Press(Key::Backspace, mods);
    case 9: return Press(Key::Tab, mods);
    case 13: return Press(Key::Enter, mods);
    case 27: return Press(Key::Esc, mods);
    default: break;
  }
  if (code <= 0 || code > 0x10FFFF) return std::nullopt;
  return WithMods(CharPress(static_cast<char32_t>(code)), mods);
}

std::optional<KeyPress> DecodeCsi(std::string_view body) {
  if (body.size() == 2 && body[0] == '[') {  // the Linux console's F1..F5
    if (body[1] < 'A' || body[1] > 'E') return std::nullopt;
    return Press(static_cast<Key>(static_cast<int>(Key::F1) + (body[1] - 'A')));
  }
  char final = body.back();
  Params p = ParseParams(body.substr(0, body.size() - 1));
  if (!p.ok) return std::nullopt;
  Byte mods = p.n >= 2 ? ModsOf(p.v[1]) : 0;
  switch (final) {
    case '~':
      if (p.v[0] == 27 && p.n >= 3) return CodePress(p.v[2], mods);
      return WithMods(TildeKey(p.v[0]), mods);
    case 'u': return CodePress(p.v[0], mods);
    case '$': return WithMods(TildeKey(p.v[0]), kModShift);
    case '^': return WithMods(TildeKey(p.v[0]), kModCtrl);
    case '@': return WithMods(TildeKey(p.v[0]), kModCtrl | kModShift);
    default: return WithMods(LetterKey(final, false), mods);
  }
}

std::optional<KeyPress> DecodeSs3(std::string_view body) {
  Params p = ParseParams(body.substr(0, body.size() - 1));
  if (!p.ok) return std::nullopt;
  Byte mods = p.n >= 1 ? ModsOf(p.v[p.n - 1]) : 0;
  return WithMods(LetterKey(body.back(), true), mods);
}

// ---- Capability names ----

struct NamedKey {
  std::string_view name;
  KeyPress press;
};

constexpr KeyPress kShiftTab{Key::Tab, 0, kModShift};

// Capabilities whose name says which key they are.
constexpr std::array<NamedKey, 17> kNamed = {{
    {"kcuu1", {Key::Up}},    {"kcud1", {Key::Down}},  {"kcub1", {Key::Left}},
    {"kcuf1", {Key::Right}}, {"khome", {Key::Home}},  {"kend", {Key::End}},
    {"kpp", {Key::PgUp}},    {"knp", {Key::PgDn}},    {"kich1", {Key::Ins}},
    {"kdch1", {Key::Del}},   {"kcbt", kShiftTab},     {"kcbt2", kShiftTab},
    {"kbs", {Key::Backspace}}, {"kent", {Key::Enter}}, {"kspd", {Key::Char, 26, 0}},
    {"kri", {Key::Up, 0, kModShift}}, {"kind", {Key::Down, 0, kModShift}},
}};

// The shift-key names and the extended ones with an xterm modifier suffix.
constexpr std::array<NamedKey, 10> kModified = {{
    {"kUP", {Key::Up}},    {"kDN", {Key::Down}},  {"kLFT", {Key::Left}}, {"kRIT", {Key::Right}},
    {"kHOM", {Key::Home}}, {"kEND", {Key::End}},  {"kNXT", {Key::PgDn}}, {"kPRV", {Key::PgUp}},
    {"kIC", {Key::Ins}},   {"kDC", {Key::Del}},
}};

std::optional<KeyPress> FunctionKeyName(std::string_view name) {
  if (name.size() < 3 || name.substr(0, 2) != "kf") return std::nullopt;
  Params p = ParseParams(name.substr(2));
  if (!p.ok || p.n != 1 || p.v[0] < 1 || p.v[0] > 12) return std::nullopt;
  return Press(static_cast<Key>(static_cast<int>(Key::F1) + p.v[0] - 1));
}

std::optional<KeyPress> ModifiedName(std::string_view name) {
  for (const NamedKey& k : kModified) {
    if (name.substr(0, k.name.size()) != k.name) continue;
    std::string_view suffix = name.substr(k.name.size());
    if (suffix.empty()) return WithMods(k.press, kModShift);
    if (suffix.size() == 1 && suffix[0] >= '2' && suffix[0] <= '8') {
      return WithMods(k.press, ModsOf(suffix[0] - '0'));
    }
  }
  return std::nullopt;
}

std::optional<KeyPress> NameMeaning(std::string_view name) {
  for (const NamedKey& k : kNamed) {
    if (k.name == name) return k.press;
  }
  if (auto f = FunctionKeyName(name)) return f;
  return ModifiedName(name);
}

struct CodeEntry {
  int code;
  KeyPress press;
};

// ncurses' own key codes, fixed by its header, for keys the map lacks.
constexpr std::array<CodeEntry, 36> kFixedCodes = {{
    {KEY_UP, {Key::Up}},       {KEY_DOWN, {Key::Down}},   {KEY_LEFT, {Key::Left}},
    {KEY_RIGHT, {Key::Right}}, {KEY_HOME, {Key::Home}},   {KEY_END, {Key::End}},
    {KEY_PPAGE, {Key::PgUp}},  {KEY_NPAGE, {Key::PgDn}},  {KEY_IC, {Key::Ins}},
    {KEY_DC, {Key::Del}},      {KEY_BTAB, kShiftTab},     {KEY_BACKSPACE, {Key::Backspace}},
    {KEY_ENTER, {Key::Enter}}, {KEY_B2, {Key::Center}},   {KEY_BEG, {Key::Center}},
    {KEY_SUSPEND, {Key::Char, 26, 0}},
    {KEY_SR, {Key::Up, 0, kModShift}},       {KEY_SF, {Key::Down, 0, kModShift}},
    {KEY_SLEFT, {Key::Left, 0, kModShift}},  {KEY_SRIGHT, {Key::Right, 0, kModShift}},
    {KEY_SHOME, {Key::Home, 0, kModShift}},  {KEY_SEND, {Key::End, 0, kModShift}},
    {KEY_SPREVIOUS, {Key::PgUp, 0, kModShift}}, {KEY_SNEXT, {Key::PgDn, 0, kModShift}},
    {KEY_F(1), {Key::F1}},  {KEY_F(2), {Key::F2}},   {KEY_F(3), {Key::F3}},
    {KEY_F(4), {Key::F4}},  {KEY_F(5), {Key::F5}},   {KEY_F(6), {Key::F6}},
    {KEY_F(7), {Key::F7}},  {KEY_F(8), {Key::F8}},   {KEY_F(9), {Key::F9}},
    {KEY_F(10), {Key::F10}}, {KEY_F(11), {Key::F11}}, {KEY_F(12), {Key::F12}},
}};

// ---- The ESC prefix ----

// What follows the one or two ESCs at the start of a held sequence.
std::string_view Body(std::string_view seq) {
  std::size_t escs = (seq.size() >= 2 && seq[1] == kEsc) ? 2 : 1;
  return seq.substr(escs);
}

bool EndsSequence(std::string_view body, char32_t c) {
  if (body == "[" && c == '[') return false;
  if (c >= 0x40 && c <= 0x7E) return true;
  return body[0] == '[' && c == '$' && body != "[[";
}

bool ContinuesSequence(std::string_view body, char32_t c) {
  if (body == "[" && c == '[') return true;
  return body != "[[" && c >= 0x20 && c <= 0x3F;
}

void Emit(std::optional<KeyPress> p, std::vector<BiosKey>& out) {
  if (p) out.push_back(ToBios(*p));
}

void Hold(KeyDecoder& d, char32_t c, Millis now) {
  d.seq += static_cast<char>(c);
  d.last = now;
}

// Gives up on what is held: a bare introducer is a key of its own (ESC is
// Esc, "ESC [" Alt-[), anything longer was an unknown sequence and is dropped.
void Abandon(KeyDecoder& d, std::vector<BiosKey>& out) {
  if (Body(d.seq).size() <= 1) Emit(DecodeSequence(d.seq), out);
  d.seq.clear();
  d.overlong = false;
}

void FeedChar(KeyDecoder& d, char32_t c, Millis now, std::vector<BiosKey>& out) {
  if (d.seq.empty()) {
    if (c == 0x1B) return Hold(d, c, now);
    return Emit(CharPress(c), out);
  }
  std::string_view body = Body(d.seq);
  if (body.empty()) {
    if (c == '[' || c == 'O' || (c == 0x1B && d.seq.size() == 1)) return Hold(d, c, now);
    if (d.seq.size() == 1) {
      d.seq.clear();
      return Emit(WithMods(CharPress(c), kModAlt), out);
    }
  } else if (EndsSequence(body, c)) {
    d.seq += static_cast<char>(c);
    if (!d.overlong) Emit(DecodeSequence(d.seq), out);
    d.seq.clear();
    d.overlong = false;
    return;
  } else if (ContinuesSequence(body, c)) {
    if (d.seq.size() < kMaxHeld) return Hold(d, c, now);
    d.overlong = true;  // swallowed up to its final byte, then dropped
    d.last = now;
    return;
  }
  Abandon(d, out);
  FeedChar(d, c, now, out);
}

// ---- Learning the terminal's keys ----

// The terminfo key capabilities worth asking for, standard and extended.
std::vector<std::string> KeyCapabilityNames() {
  std::vector<std::string> names = {
      "kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend",  "kpp",   "knp",   "kich1",
      "kdch1", "kcbt",  "kcbt2", "kbs",   "kent",  "kspd",  "kri",   "kind",  "kb2",
      "kbeg",  "ka1",   "ka3",   "kc1",   "kc3",   "ka2",   "kb1",   "kb3",   "kc2",
      "kpADD", "kpSUB", "kpMUL", "kpDIV", "kpDOT", "kpCMA", "kpZRO",
  };
  for (int n = 1; n <= 63; ++n) names.push_back("kf" + std::to_string(n));
  for (const NamedKey& k : kModified) {
    names.emplace_back(k.name);
    for (char m = '2'; m <= '8'; ++m) names.push_back(std::string(k.name) + m);
  }
  return names;
}

// Names say what most keys are; the strings of the rest are decoded.
void AddCapability(KeyMap& map, std::string_view name, int code, std::string_view seq) {
  auto press = NameMeaning(name);
  if (!press) press = DecodeSequence(seq);
  if (press) map.codes[code] = *press;
}

void AddSequence(KeyMap& map, int code, std::string_view seq) {
  if (auto press = DecodeSequence(seq)) map.codes[code] = *press;
}

// Sequences that terminals send and many entries lack.
std::vector<std::string> FallbackSequences() {
  const std::string csi = "\x1b[", ss3 = "\x1bO";
  std::vector<std::string> s;
  for (char f : std::string_view("ABCDHFEPQRS")) {
    for (int m = 2; m <= 8; ++m) s.push_back(csi + "1;" + std::to_string(m) + f);
  }
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24}) {
    std::string num = csi + std::to_string(n);
    s.push_back(num + "~");
    for (int m = 2; m <= 8; ++m) s.push_back(num + ";" + std::to_string(m) + "~");
    for (char rxvt : std::string_view("$^@")) s.push_back(num + rxvt);
  }
  for (int n : {25, 26, 28, 29, 31, 32, 33, 34}) s.push_back(csi + std::to_string(n) + "~");
  for (char f : std::string_view("ABCDHFEGZabcd")) s.push_back(csi + f);
  for (char f : std::string_view("ABCDE")) s.push_back(csi + "[" + f);
  for (char f : std::string_view("ABCDHFEPQRSabcdjklmnopqrstuvwxyMX")) s.push_back(ss3 + f);
  return s;
}

}  // namespace

std::optional<KeyPress> CharPress(char32_t c) {
  switch (c) {
    case 0: return CharKey('2', kModCtrl);
    case 8: case 127: return Press(Key::Backspace);
    case 9: return Press(Key::Tab);
    case 10: return Press(Key::Enter, kModCtrl);
    case 13: return Press(Key::Enter);
    case 27: return Press(Key::Esc);
    default: break;
  }
  auto ch = UnicodeToCp437(c);
  if (!ch) return std::nullopt;
  return CharKey(*ch);
}

std::optional<KeyPress> DecodeSequence(std::string_view seq) {
  if (seq.empty()) return std::nullopt;
  if (seq[0] != kEsc) {
    if (seq.size() != 1) return std::nullopt;
    return CharPress(static_cast<Byte>(seq[0]));
  }
  std::string_view rest = seq.substr(1);
  if (rest.empty()) return Press(Key::Esc);
  if (rest[0] == kEsc) return WithMods(DecodeSequence(rest), kModAlt);
  if (rest.size() == 1) return WithMods(CharPress(static_cast<Byte>(rest[0])), kModAlt);
  if (rest[0] == '[') return DecodeCsi(rest.substr(1));
  if (rest[0] == 'O') return DecodeSs3(rest.substr(1));
  return std::nullopt;
}

BiosKey ToBios(KeyPress press) {
  if (press.key == Key::Char) return CharToBios(press.ch, press.mods);
  const KeyCodes& k = kKeyCodes[static_cast<std::size_t>(press.key)];
  if ((press.mods & kModAlt) && !IsNone(k.alt)) return k.alt;
  if ((press.mods & kModCtrl) && !IsNone(k.ctrl)) return k.ctrl;
  if ((press.mods & kModShift) && !IsNone(k.shift)) return k.shift;
  return k.normal;
}





KeyMap LearnKeys(const KeySource& source, int firstPrivate) {
  KeyMap map;
  for (const std::string& name : KeyCapabilityNames()) {
    auto seq = source.capability(name);
    if (!seq) continue;
    int code = source.defined(*seq);
    if (code > 0) AddCapability(map, name, code, *seq);
  }
  int next = firstPrivate;
  for (const std::string& seq : FallbackSequences()) {
    int code = source.defined(seq);
    if (code == 0 && source.define(seq, next)) {
      AddSequence(map, next++, seq);
    } else if (code > 0 && !map.codes.contains(code)) {
      AddSequence(map, code, seq);
    }
  }
  return map;
}

std::optional<KeyPress> LookupCode(const KeyMap& map, int code) {
  if (auto it = map.codes.find(code); it != map.codes.end()) return it->second;
  for (const CodeEntry& e : kFixedCodes) {
    if (e.code == code) return e.press;
  }
  return std::nullopt;
}

void FeedKey(KeyDecoder& d, const KeyMap& map, KeyInput in, Millis now,
             std::vector<BiosKey>& out) {
  if (!in.isCode) return FeedChar(d, static_cast<char32_t>(in.value), now, out);
  if (d.seq.size() == 1) {
    d.seq.clear();
    return Emit(WithMods(LookupCode(map, in.value), kModAlt), out);
  }
  if (!d.seq.empty()) Abandon(d, out);
  Emit(LookupCode(map, in.value), out);
}

void ExpireKeys(KeyDecoder& d, Millis now, std::vector<BiosKey>& out) {
  auto deadline = KeyDeadline(d);
  if (deadline && now >= *deadline) Abandon(d, out);
}

std::optional<Millis> KeyDeadline(const KeyDecoder& d) {
  if (d.seq.empty()) return std::nullopt;
  return Body(d.seq).empty() ? d.last : d.last + d.gap;
}

}  // namespace tome
