/*
 * Follows a key from the bytes a terminal sends to the character or scan code a PC BIOS would
 * give. A fake terminal holds capabilities and known sequences in the role of ncurses, LearnKeys
 * builds a KeyMap from it, and Send feeds input through FeedKey and ExpireKeys and describes the
 * keys that come out. One table of keys runs against two terminal entries, while later tests call
 * DecodeSequence directly or feed the decoder with chosen times. Time is a plain number passed in,
 * so nothing here waits for a clock.
 */
#include "console/keymap.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tome {
namespace {

using namespace std::string_view_literals;

// Handed to LearnKeys as the start of its own key codes. It lies far above the fake's codes, which
// count up from 600, and above KEY_MAX of ncurses, so the ranges do not meet.
constexpr int kFirstPrivate = 0x2000;

// A terminal entry as ncurses sees it: the key capabilities, and the
// sequences its key reader knows (the entry's, plus those defined later).
struct FakeTerminal {
  std::map<std::string, std::string> caps;
  std::map<std::string, int> known;  // sequence -> key code
  KeyMap map;
};

// Tells whether one sequence is a true beginning of the other, in either direction. With ESC [ 5 ~
// known, ESC [ conflicts but ESC [ 6 ~ does not, nor does ESC [ 5 ~ itself.
bool PrefixConflict(const FakeTerminal& t, const std::string& seq) {
  for (const auto& [known, code] : t.known) {
    std::size_t n = std::min(known.size(), seq.size());
    if (known != seq && known.compare(0, n, seq, 0, n) == 0) return true;
  }
  return false;
}

// Loads the entry first and then lets LearnKeys query and extend it, so the sequences it defines
// end up in known, where Send finds them. The callbacks refer to the local terminal, so they must
// not outlive this function.
FakeTerminal MakeTerminal(const std::vector<std::pair<std::string, std::string>>& entry) {
  FakeTerminal t;
  int code = 600;
  for (const auto& [name, seq] : entry) {
    t.caps[name] = seq;
    t.known.try_emplace(seq, code++);
  }
  KeySource source{
      [&](const std::string& name) -> std::optional<std::string> {
        auto it = t.caps.find(name);
        if (it == t.caps.end()) return std::nullopt;
        return it->second;
      },
      [&](const std::string& seq) {
        if (auto it = t.known.find(seq); it != t.known.end()) return it->second;
        // Answers in the manner of ncurses' key_defined: the code if bound, -1 on a conflict, 0 if
        // free.
        return PrefixConflict(t, seq) ? -1 : 0;
      },
      [&](const std::string& seq, int c) { return t.known.emplace(seq, c).second; },
  };
  t.map = LearnKeys(source, kFirstPrivate);
  return t;
}

// infocmp -x of ncurses 6.4, the key capabilities only.
FakeTerminal XtermEntry() {
  std::vector<std::pair<std::string, std::string>> entry = {
      {"kcuu1", "\033OA"},    {"kcud1", "\033OB"},    {"kcuf1", "\033OC"},
      {"kcub1", "\033OD"},    {"khome", "\033OH"},    {"kend", "\033OF"},
      {"kpp", "\033[5~"},     {"knp", "\033[6~"},     {"kich1", "\033[2~"},
      {"kdch1", "\033[3~"},   {"kcbt", "\033[Z"},     {"kbs", "\177"},
      {"kent", "\033OM"},     {"kb2", "\033Ou"},      {"ka1", "\033Ow"},
      {"kbeg", "\033OE"},     {"kpADD", "\033Ok"},    {"kpSUB", "\033Om"},
      {"kmous", "\033[<"},    {"kf1", "\033OP"},      {"kf2", "\033OQ"},
      {"kf3", "\033OR"},      {"kf4", "\033OS"},      {"kf5", "\033[15~"},
      {"kf6", "\033[17~"},    {"kf7", "\033[18~"},    {"kf8", "\033[19~"},
      {"kf9", "\033[20~"},    {"kf10", "\033[21~"},   {"kf11", "\033[23~"},
      {"kf12", "\033[24~"},   {"kf13", "\033[1;2P"},  {"kf15", "\033[1;2R"},
      {"kf17", "\033[15;2~"}, {"kf25", "\033[1;5P"},  {"kf37", "\033[1;6P"},
      {"kf49", "\033[1;3P"},  {"kri", "\033[1;2A"},   {"kind", "\033[1;2B"},
      {"kLFT", "\033[1;2D"},  {"kRIT", "\033[1;2C"},  {"kUP5", "\033[1;5A"},
      {"kDN5", "\033[1;5B"},  {"kLFT5", "\033[1;5D"}, {"kRIT5", "\033[1;5C"},
      {"kHOM5", "\033[1;5H"}, {"kEND5", "\033[1;5F"}, {"kPRV5", "\033[5;5~"},
      {"kNXT5", "\033[6;5~"}, {"kLFT6", "\033[1;6D"}, {"kLFT7", "\033[1;7D"},
      {"kPRV3", "\033[5;3~"}, {"kUP3", "\033[1;3A"},
  };
  return MakeTerminal(entry);
}

FakeTerminal ScreenEntry() {
  return MakeTerminal({
      {"kcuu1", "\033OA"},  {"kcud1", "\033OB"},  {"kcuf1", "\033OC"},  {"kcub1", "\033OD"},
      {"khome", "\033[1~"}, {"kend", "\033[4~"},  {"kpp", "\033[5~"},   {"knp", "\033[6~"},
      {"kich1", "\033[2~"}, {"kdch1", "\033[3~"}, {"kcbt", "\033[Z"},   {"kbs", "\177"},
      {"kmous", "\033[M"},  {"kf1", "\033OP"},    {"kf2", "\033OQ"},    {"kf3", "\033OR"},
      {"kf4", "\033OS"},    {"kf5", "\033[15~"},  {"kf6", "\033[17~"},  {"kf7", "\033[18~"},
      {"kf8", "\033[19~"},  {"kf9", "\033[20~"},  {"kf10", "\033[21~"}, {"kf11", "\033[23~"},
      {"kf12", "\033[24~"},
  });
}

// clang-format off
FakeTerminal LinuxEntry() {
  return MakeTerminal({
      {"kcuu1", "\033[A"}, {"kcud1", "\033[B"}, {"kcuf1", "\033[C"}, {"kcub1", "\033[D"},
      {"khome", "\033[1~"}, {"kend", "\033[4~"}, {"kb2", "\033[G"}, {"kbs", "\177"},
      {"kcbt", "\033\t"}, {"kcbt2", "\033[Z"}, {"kspd", "\032"}, {"kf1", "\033[[A"},
      {"kf5", "\033[[E"}, {"kf13", "\033[25~"}, {"kf20", "\033[34~"},
  });
}
// clang-format on

std::string Describe(BiosKey k) {
  char text[8];
  // A character of 0 marks a key known by its scan code alone: Up is X48, the letter H is A72.
  // Ctrl-@ goes this way too and reads X03.
  if (k.ch != 0) {
    std::snprintf(text, sizeof text, "A%d", k.ch);
  } else {
    std::snprintf(text, sizeof text, "X%02X", k.scan);
  }
  return text;
}

std::string Describe(const std::vector<BiosKey>& keys) {
  std::string all;
  for (BiosKey k : keys) all += (all.empty() ? "" : " ") + Describe(k);
  return all;
}

// Reads `sent` as ncurses does: a sequence it knows becomes its key code,
// anything else arrives character by character; then the input runs dry.
std::string Send(const FakeTerminal& t, std::string_view sent) {
  KeyDecoder d;
  std::vector<BiosKey> out;
  for (std::size_t at = 0; at < sent.size();) {
    std::size_t longest = 0;
    int code = 0;
    for (const auto& [seq, c] : t.known) {
      if (seq.size() > longest && sent.substr(at, seq.size()) == seq)
        longest = seq.size(), code = c;
    }
    // One-byte capabilities such as kbs and kspd go the other way, as plain characters: DEL must
    // still come out as A8 and byte 26 as A26.
    if (longest > 1) {
      FeedKey(d, t.map, {true, code}, 0, out);
      at += longest;
    } else {
      FeedKey(d, t.map, {false, static_cast<unsigned char>(sent[at++])}, 0, out);
    }
  }
  // Everything was fed at time 0, so 1000 is late enough to settle an ESC still open; a lone one
  // becomes A27 here.
  ExpireKeys(d, 1000, out);
  return Describe(out);
}

struct SentKey {
  const char* key;
  // A view rather than a C string, because Ctrl-@ is sent as a single NUL byte, which a plain
  // pointer would read as empty.
  std::string_view sent;  // what tmux writes to the pane for it
  const char* bios;
};

// Every key the reader acts on, and a few neighbours, as both entries give them.
// clang-format off
const SentKey kSentKeys[] = {
    {"Up", "\033OA", "X48"},             {"Down", "\033OB", "X50"},
    {"Left", "\033OD", "X4B"},           {"Right", "\033OC", "X4D"},
    {"Home", "\033[1~", "X47"},          {"End", "\033[4~", "X4F"},
    {"PgUp", "\033[5~", "X49"},          {"PgDn", "\033[6~", "X51"},
    {"Ins", "\033[2~", "X52"},           {"Del", "\033[3~", "X53"},
    {"F1", "\033OP", "X3B"},             {"F5", "\033[15~", "X3F"},
    {"F10", "\033[21~", "X44"},          {"F12", "\033[24~", "X86"},
    {"Tab", "\t", "A9"},                 {"Shift-Tab", "\033[Z", "X0F"},
    {"Enter", "\r", "A13"},              {"Esc", "\033", "A27"},
    {"Backspace", "\177", "A8"},         {"Shift-F1", "\033[1;2P", "X54"},
    {"Shift-F3", "\033[1;2R", "X56"},    {"Shift-F5", "\033[15;2~", "X58"},
    {"Shift-Up", "\033[1;2A", "X48"},    {"Ctrl-Up", "\033[1;5A", "X8D"},
    {"Ctrl-Left", "\033[1;5D", "X73"},   {"Ctrl-Right", "\033[1;5C", "X74"},
    {"Ctrl-Home", "\033[1;5H", "X77"},   {"Ctrl-End", "\033[1;5F", "X75"},
    {"Ctrl-PgUp", "\033[5;5~", "X84"},   {"Ctrl-PgDn", "\033[6;5~", "X76"},
    {"Alt-F1", "\033[1;3P", "X68"},      {"Alt-PgUp", "\033[5;3~", "X99"},
    {"Ctrl-Shift-F1", "\033[1;6P", "X5E"}, {"Ctrl-Shift-Left", "\033[1;6D", "X73"},
    {"Ctrl-Alt-Left", "\033[1;7D", "X9B"}, {"Alt-C", "\033c", "X2E"},
    {"Alt-Shift-A", "\033A", "X1E"},     {"Alt-1", "\0331", "X78"},
    {"Alt-0", "\0330", "X81"},           {"Alt-minus", "\033-", "X82"},
    {"Alt-[", "\033[", "X1A"},           {"Alt-O", "\033O", "X18"},
    {"Alt-Tab", "\033\t", "XA5"},        {"Alt-Enter", "\033\r", "X1C"},
    {"Alt-Backspace", "\033\177", "X0E"}, {"Alt-Esc", "\033\033", "X01"},
    {"Alt-F1 as ESC F1", "\033\033OP", "X68"}, {"Alt-Up as ESC Up", "\033\033[A", "X98"},
    {"Ctrl-C", "\003", "A3"},            {"Ctrl-S", "\023", "A19"},
    {"Ctrl-Q", "\021", "A17"},           {"Ctrl-L", "\014", "A12"},
    {"Ctrl-@", "\0"sv, "X03"},           {"capital H", "H", "A72"},
    {"Keypad 5", "\033Ou", "A53"},       {"Keypad +", "\033Ok", "A43"},
    {"Keypad Enter", "\033OM", "A13"},
};
// clang-format on

TEST(KeyMapTest, XtermKeysArriveAsTheBiosGivesThem) {
  FakeTerminal xterm = XtermEntry();
  for (const SentKey& k : kSentKeys) EXPECT_EQ(Send(xterm, k.sent), k.bios) << k.key;
}

// screen-256color defines no modified keys and the wrong Home/End for tmux:
// the fallback sequences supply them.
TEST(KeyMapTest, ScreenKeysArriveAsTheBiosGivesThem) {
  FakeTerminal screen = ScreenEntry();
  for (const SentKey& k : kSentKeys) EXPECT_EQ(Send(screen, k.sent), k.bios) << k.key;
}

// The Linux console: its own F1-F5, kf13 meaning Shift-F3 (not Shift-F1 as on
// xterm) and ESC Tab being its Shift-Tab.
TEST(KeyMapTest, LinuxConsoleEntryIsReadByItsOwnMeanings) {
  FakeTerminal linux = LinuxEntry();
  // ESC Tab is Alt-Tab, XA5, in the shared table but X0F here, because this entry names it as
  // kcbt. Keypad 5 gives the scan code X4C here and the digit 5 there.
  const SentKey keys[] = {
      {"Up", "\033[A", "X48"},          {"F1", "\033[[A", "X3B"},
      {"F5", "\033[[E", "X3F"},         {"Shift-F3", "\033[25~", "X56"},
      {"Shift-F10", "\033[34~", "X5D"}, {"Shift-Tab", "\033\t", "X0F"},
      {"Shift-Tab", "\033[Z", "X0F"},   {"Keypad 5", "\033[G", "X4C"},
      {"Ctrl-Z", "\032", "A26"},
  };
  for (const SentKey& k : keys) EXPECT_EQ(Send(linux, k.sent), k.bios) << k.key;
}

// The x behind each sequence is the probe: A120 alone shows that no byte of the junk leaked out as
// a key and that the next key was not swallowed.
TEST(KeyMapTest, UnknownSequencesAreDroppedWhole) {
  FakeTerminal xterm = XtermEntry();
  const std::string_view junk[] = {
      "\033[99;5~",  // an unassigned vt220 key
      "\033[?1;2c",  // a device attributes reply
      "\033[1;5Y",   // an unknown final byte
      "\033O5Z",     // an unknown SS3 key
      "\033[[Z",     // not a Linux console F-key
  };
  for (std::string_view seq : junk) {
    EXPECT_EQ(Send(xterm, std::string(seq) + "x"), "A120") << seq.substr(1);
  }
  EXPECT_EQ(Send(xterm, "\033[" + std::string(60, '1') + "~x"), "A120") << "overlong";
  // The carriage return abandons the open sequence but still counts as Enter.
  EXPECT_EQ(Send(xterm, "\033[1;\r"), "A13") << "cut off by a control character";
}

// The modifier parameter is one more than the sum of its bits, Shift 1, Alt 2, Ctrl 4 and Meta 8.
// So 5 is Ctrl, 3 is Alt and 9 is Meta. In the u form the first number is the character: 97;2 is a
// with Shift, which gives A65.
TEST(KeyMapTest, SequencesWithoutTerminfoEntriesAreDecoded) {
  struct Case {
    std::string_view seq;
    const char* bios;
  };
  const Case cases[] = {
      {"\033[9;5u", "X94"},     // Ctrl-Tab, CSI-u
      {"\033[27;5;9~", "X94"},  // Ctrl-Tab, modifyOtherKeys
      {"\033[13;5u", "A10"},    // Ctrl-Enter
      {"\033[127;5u", "A127"},  // Ctrl-Backspace
      {"\033[99;3u", "X2E"},    // Alt-C
      {"\033[97;5u", "A1"},     // Ctrl-A
      {"\033[97;2u", "A65"},    // Shift-A
      {"\033[2$", "X52"},       // rxvt Shift-Ins
      {"\033[5^", "X84"},       // rxvt Ctrl-PgUp
      {"\033Oa", "X8D"},        // rxvt Ctrl-Up
      {"\033[1;9A", "X98"},     // Meta-Up counts as Alt
      {"\033[E", "X4C"},        // keypad 5 without NumLock
  };
  for (const Case& c : cases) {
    auto press = DecodeSequence(c.seq);
    ASSERT_TRUE(press.has_value()) << c.seq.substr(1);
    EXPECT_EQ(Describe(ToBios(*press)), c.bios) << c.seq.substr(1);
  }
}

// In 1;6D the 6 is 1 plus Shift plus Ctrl. A second ESC in front adds Alt to what the parameter
// says, so ESC ESC [ 6;5 ~ carries both Ctrl and Alt.
TEST(KeyMapTest, ModifierFlagsTravelWithTheKey) {
  EXPECT_EQ(DecodeSequence("\033[1;2A"), (KeyPress{PcKey::Up, 0, kModShift}));
  EXPECT_EQ(DecodeSequence("\033[1;6D"), (KeyPress{PcKey::Left, 0, kModShift | kModCtrl}));
  EXPECT_EQ(DecodeSequence("\033\033[6;5~"), (KeyPress{PcKey::PgDn, 0, kModCtrl | kModAlt}));
  EXPECT_EQ(DecodeSequence("\033x"), (KeyPress{PcKey::Char, 'x', kModAlt}));
}

TEST(KeyMapTest, WideCharactersComeBackAsCodePage437) {
  KeyMap none;
  KeyDecoder d;
  std::vector<BiosKey> out;
  // The false flag marks characters rather than key codes, so an empty map will do. Five go in and
  // three come out: a character without a byte vanishes instead of becoming a substitute.
  for (char32_t c : {U'é', U'ã', U'█', U'£', U'€'}) FeedKey(d, none, {false, int(c)}, 0, out);
  EXPECT_EQ(Describe(out), "A130 A219 A156");  // ã and € are not in code page 437
}

TEST(KeyMapTest, EscAloneIsDecidedAtOnceBecauseNcursesWaitedForIt) {
  KeyMap none;
  KeyDecoder d;
  std::vector<BiosKey> out;
  FeedKey(d, none, {false, 27}, 100, out);
  // The decoder's default gap is zero, so the deadline equals the arrival time, and expiring at
  // the same instant is enough.
  EXPECT_EQ(KeyDeadline(d), 100);
  ExpireKeys(d, 100, out);
  EXPECT_EQ(Describe(out), "A27");
  EXPECT_FALSE(KeyDeadline(d).has_value());
}

TEST(KeyMapTest, AnOpenSequenceWaitsForItsRestUntilTheGapIsOver) {
  KeyMap none;
  std::vector<BiosKey> out;
  KeyDecoder slow;
  slow.gap = 25;
  for (char c : "\033[1;"sv) FeedKey(slow, none, {false, c}, 0, out);
  ExpireKeys(slow, 24, out);
  EXPECT_TRUE(out.empty());
  // The rest arrives in time and D completes the sequence without another expiry: 5 is Ctrl, so
  // X73 is Ctrl-Left.
  for (char c : "5D"sv) FeedKey(slow, none, {false, c}, 24, out);
  EXPECT_EQ(Describe(out), "X73");

  out.clear();
  KeyDecoder alt;
  alt.gap = 25;
  for (char c : "\033["sv) FeedKey(alt, none, {false, c}, 0, out);
  ExpireKeys(alt, 24, out);
  EXPECT_TRUE(out.empty());
  // The gap counts as over at exactly 25. What could have begun a sequence is then read as ESC
  // before a bracket, a key with Alt.
  ExpireKeys(alt, 25, out);
  EXPECT_EQ(Describe(out), "X1A");  // Alt-[
}

TEST(KeyMapTest, EscBeforeAKeyCodeIsAlt) {
  FakeTerminal xterm = XtermEntry();
  KeyDecoder d;
  std::vector<BiosKey> out;
  FeedKey(d, xterm.map, {false, 27}, 0, out);
  // Uses a code that ncurses itself assigns and the fake entry never hands out, so such codes must
  // be understood besides the learned ones. The Alt is spent on this key, and F5 needs an ESC of
  // its own.
  FeedKey(d, xterm.map, {true, KEY_BACKSPACE}, 0, out);
  FeedKey(d, xterm.map, {false, 27}, 0, out);
  FeedKey(d, xterm.map, {true, KEY_F(5)}, 0, out);
  EXPECT_EQ(Describe(out), "X0E X6C");  // Alt-Backspace, Alt-F5
}

}  // namespace
}  // namespace tome
