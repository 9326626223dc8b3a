#include "console/keymap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tome {
namespace {

using namespace std::string_view_literals;

// A terminal entry's key capabilities, as ncurses reads them.
using Entry = std::map<std::string, std::string>;

KeyDecoder DecoderFor(const Entry& entry) {
  KeyDecoder d;
  d.entry = ReadEntryKeys([&](const std::string& name) -> std::optional<std::string> {
    auto it = entry.find(name);
    if (it == entry.end()) return std::nullopt;
    return it->second;
  });
  return d;
}

// infocmp -x of ncurses 6.4, the key capabilities only.
Entry XtermEntry() {
  return {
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
}

Entry ScreenEntry() {
  return {
      {"kcuu1", "\033OA"},  {"kcud1", "\033OB"},  {"kcuf1", "\033OC"},  {"kcub1", "\033OD"},
      {"khome", "\033[1~"}, {"kend", "\033[4~"},  {"kpp", "\033[5~"},   {"knp", "\033[6~"},
      {"kich1", "\033[2~"}, {"kdch1", "\033[3~"}, {"kcbt", "\033[Z"},   {"kbs", "\177"},
      {"kmous", "\033[M"},  {"kf1", "\033OP"},    {"kf2", "\033OQ"},    {"kf3", "\033OR"},
      {"kf4", "\033OS"},    {"kf5", "\033[15~"},  {"kf6", "\033[17~"},  {"kf7", "\033[18~"},
      {"kf8", "\033[19~"},  {"kf9", "\033[20~"},  {"kf10", "\033[21~"}, {"kf11", "\033[23~"},
      {"kf12", "\033[24~"},
  };
}

// clang-format off
Entry LinuxEntry() {
  return {
      {"kcuu1", "\033[A"}, {"kcud1", "\033[B"}, {"kcuf1", "\033[C"}, {"kcub1", "\033[D"},
      {"khome", "\033[1~"}, {"kend", "\033[4~"}, {"kb2", "\033[G"}, {"kbs", "\177"},
      {"kcbt", "\033\t"}, {"kcbt2", "\033[Z"}, {"kspd", "\032"}, {"kf1", "\033[[A"},
      {"kf5", "\033[[E"}, {"kf13", "\033[25~"}, {"kf20", "\033[34~"},
  };
}

// vt100's F5 to F10 send what the application keypad sends for its digits.
Entry Vt100Entry() {
  return {
      {"kcuu1", "\033OA"}, {"kbs", "\b"},      {"kf1", "\033OP"},  {"kf4", "\033OS"},
      {"kf5", "\033Ot"},   {"kf6", "\033Ou"},  {"kf10", "\033Ox"},
  };
}
// clang-format on

constexpr std::array<const char*, 6> kButtonNames = {"None",  "Left",    "Middle",
                                                     "Right", "WheelUp", "WheelDown"};

std::string Describe(const MouseReport& m) {
  std::string text = kButtonNames[static_cast<std::size_t>(m.button)];
  text += m.motion ? " move" : m.release ? " release" : " press";
  text += " " + std::to_string(m.col) + "," + std::to_string(m.row);
  for (auto [flag, name] : {std::pair{kModShift, "S"}, {kModAlt, "A"}, {kModCtrl, "C"}}) {
    if (m.mods & flag) text += std::string(" +") + name;
  }
  return text;
}

std::string Describe(const Key& k) {
  char text[8];
  if (k.kind == Key::Kind::Mouse) return Describe(k.mouse);
  std::snprintf(text, sizeof text, k.extended() ? "X%02X" : "A%d", k.code);
  return text;
}

std::string Describe(const std::vector<Key>& keys) {
  std::string all;
  for (const Key& k : keys) all += (all.empty() ? "" : " ") + Describe(k);
  return all;
}

// The bytes arrive together; then the input runs dry.
std::string Send(KeyDecoder d, std::string_view sent) {
  std::vector<Key> out;
  FeedBytes(d, sent, 0, out);
  ExpireKeys(d, 1000, out);
  return Describe(out);
}

std::string Send(std::string_view sent) {
  return Send(KeyDecoder{}, sent);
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
    {"Ctrl-F", "\x06", "A6"},            {"Ctrl-B", "\x02", "A2"},
    {"Ctrl-D", "\x04", "A4"},            {"Ctrl-U", "\x15", "A21"},
    {"slash", "/", "A47"},               {"less than", "<", "A60"},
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

// The bytes alone say what these keys are: an entry of the usual kind adds
// nothing that changes them, whether it matches what tmux sends (xterm) or
// not (screen, whose Home and End differ and which has no modified keys).
TEST(KeyMapTest, KeysArriveAsTheBiosGivesThemWhateverTheEntry) {
  const std::pair<const char*, Entry> entries[] = {
      {"no entry", {}}, {"xterm-256color", XtermEntry()}, {"screen-256color", ScreenEntry()}};
  for (const auto& [term, entry] : entries) {
    const KeyDecoder d = DecoderFor(entry);
    for (const SentKey& k : kSentKeys) EXPECT_EQ(Send(d, k.sent), k.bios) << term << ": " << k.key;
  }
}

// The Linux console: its own F1-F5, kf13 meaning Shift-F3 (not Shift-F1 as on
// xterm) and ESC Tab being its Shift-Tab; vt100's F5 to F10 are no keypad
// digits there. The name of a key's capability says what its string means.
TEST(KeyMapTest, AnEntrysOwnStringsAreReadByTheirNames) {
  const struct {
    const char* term;
    Entry entry;
    std::vector<SentKey> keys;
  } cases[] = {
      {"linux",
       LinuxEntry(),
       {
           {"Up", "\033[A", "X48"},
           {"F1", "\033[[A", "X3B"},
           {"F5", "\033[[E", "X3F"},
           {"Shift-F3", "\033[25~", "X56"},
           {"Shift-F10", "\033[34~", "X5D"},
           {"Shift-Tab", "\033\t", "X0F"},
           {"Shift-Tab", "\033[Z", "X0F"},
           {"Keypad 5", "\033[G", "X4C"},
           {"Ctrl-Z", "\032", "A26"},
           {"Alt-Shift-Tab", "\033\033\t", "XA5"},
           {"Alt-F1", "\033\033[[A", "X68"},
           {"Tab", "\t", "A9"},
       }},
      {"vt100",
       Vt100Entry(),
       {
           {"F4", "\033OS", "X3E"},
           {"F5", "\033Ot", "X3F"},
           {"F6", "\033Ou", "X40"},
           {"F10", "\033Ox", "X44"},
           {"Keypad 7", "\033Ow", "A55"},
           {"Backspace", "\b", "A8"},
           {"Alt-F5", "\033\033Ot", "X6C"},
       }},
  };
  for (const auto& c : cases) {
    const KeyDecoder d = DecoderFor(c.entry);
    for (const SentKey& k : c.keys) EXPECT_EQ(Send(d, k.sent), k.bios) << c.term << ": " << k.key;
  }
  EXPECT_EQ(Send("\033\t"), "XA5") << "without the Linux entry, ESC Tab is Alt-Tab";
}

TEST(KeyMapTest, UnknownSequencesAreDroppedWhole) {
  const std::string_view junk[] = {
      "\033[99;5~",  // an unassigned vt220 key
      "\033[?1;2c",  // a device attributes reply
      "\033[1;5Y",   // an unknown final byte
      "\033O5Z",     // an unknown SS3 key
      "\033[[Z",     // not a Linux console F-key
  };
  for (std::string_view seq : junk) {
    EXPECT_EQ(Send(std::string(seq) + "x"), "A120") << seq.substr(1);
  }
  EXPECT_EQ(Send("\033[" + std::string(60, '1') + "~x"), "A120") << "overlong";
  EXPECT_EQ(Send("\033[1;\r"), "A13") << "cut off by a control character";
}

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
    EXPECT_EQ(Describe(ToKey(*press)), c.bios) << c.seq.substr(1);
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

TEST(KeyMapTest, CharactersComeBackAsCodePage437) {
  const struct {
    const char* what;
    bool utf8;
    std::string_view sent;
    const char* keys;
  } cases[] = {
      // ã and € are not in code page 437.
      {"UTF-8", true, "é ã █ £ €", "A130 A32 A32 A219 A32 A156 A32"},
      {"Alt and a UTF-8 character", true, "\033é", "A130"},
      {"a stray continuation byte", true, "a\xa9z", "A97 A122"},
      {"a character cut off", true, "\xc3z", "A122"},
      {"an overlong form", true, "\xc0\xae.", "A46"},
      {"a surrogate", true, "\xed\xa0\x80.", "A46"},
      {"a byte that starts nothing", true, "\xff.", "A46"},
      {"Latin-1", false, "\xe9\xa3", "A130 A156"},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    d.utf8 = c.utf8;
    EXPECT_EQ(Send(d, c.sent), c.keys) << c.what;
  }
}

// The last byte of a key may be a while coming: what was held is decided
// only once that gap is over.
TEST(KeyMapTest, AHeldStartIsDecidedWhenTheGapIsOver) {
  const struct {
    const char* what;
    std::string_view first;
    const char* keys;  // once the gap is over
  } cases[] = {
      {"ESC alone is Esc", "\033", "A27"},
      {"ESC [ alone is Alt-[", "\033[", "X1A"},
      {"ESC ESC alone is Alt-Esc", "\033\033", "X01"},
      {"a sequence cut off is dropped", "\033[1;", ""},
      {"a UTF-8 character cut off is dropped", "\xe2\x96", ""},
      {"a mouse report cut off is dropped", "\033[M !", ""},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    d.gap = 25;
    std::vector<Key> out;
    FeedBytes(d, c.first, 100, out);
    EXPECT_EQ(KeyDeadline(d), 125) << c.what;
    ExpireKeys(d, 124, out);
    EXPECT_TRUE(out.empty()) << c.what;
    ExpireKeys(d, 125, out);
    EXPECT_EQ(Describe(out), c.keys) << c.what;
    EXPECT_FALSE(KeyDeadline(d).has_value()) << c.what;
  }
}

// Bytes that come within the gap, even in another read, finish the key.
TEST(KeyMapTest, TheRestOfAKeyWithinTheGapFinishesIt) {
  const struct {
    const char* what;
    std::string_view first, rest;
    const char* keys;
  } cases[] = {
      {"Ctrl-Left", "\033[1;", "5D", "X73"},
      {"Alt-x", "\033", "x", "X2D"},
      {"Alt-F1", "\033\033", "OP", "X68"},
      {"é", "\xc3", "\xa9", "A130"},
      {"a left click", "\033[M", " !!", "Left press 1,1"},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    d.gap = 25;
    std::vector<Key> out;
    FeedBytes(d, c.first, 0, out);
    ExpireKeys(d, 24, out);
    EXPECT_TRUE(out.empty()) << c.what;
    FeedBytes(d, c.rest, 24, out);
    EXPECT_EQ(Describe(out), c.keys) << c.what;
    EXPECT_FALSE(KeyDeadline(d).has_value()) << c.what;
  }
}

// The X10 form's bytes are the value plus 32 and may be any byte up to 255,
// never read as UTF-8; coordinates start at 1.
TEST(KeyMapTest, MouseReportsAreDecoded) {
  const struct {
    std::string_view sent;
    const char* report;
  } cases[] = {
      {"\033[<0;12;5M", "Left press 12,5"},
      {"\033[<0;12;5m", "Left release 12,5"},
      {"\033[<1;1;1M", "Middle press 1,1"},
      {"\033[<2;80;25M", "Right press 80,25"},
      {"\033[<2;80;25m", "Right release 80,25"},
      {"\033[<64;3;4M", "WheelUp press 3,4"},
      {"\033[<65;3;4M", "WheelDown press 3,4"},
      {"\033[<4;1;1M", "Left press 1,1 +S"},
      {"\033[<8;1;1M", "Left press 1,1 +A"},
      {"\033[<16;1;1M", "Left press 1,1 +C"},
      {"\033[<28;1;1M", "Left press 1,1 +S +A +C"},
      {"\033[<80;9;9M", "WheelUp press 9,9 +C"},
      {"\033[<32;7;8M", "Left move 7,8"},
      {"\033[<35;7;8M", "None move 7,8"},
      {"\033[<0;300;200M", "Left press 300,200"},
      {"\033[M !!", "Left press 1,1"},
      {"\033[M!+,", "Middle press 11,12"},
      {"\033[M\"p9", "Right press 80,25"},
      {"\033[M#p9", "None release 80,25"},
      {"\033[M`!!", "WheelUp press 1,1"},
      {"\033[Ma!!", "WheelDown press 1,1"},
      {"\033[M0!!", "Left press 1,1 +C"},
      {"\033[M@!!", "Left move 1,1"},
      {"\033[M \xff\xff", "Left press 223,223"},
      {"\033[M \xc3\xa9", "Left press 163,137"},
  };
  for (const auto& c : cases) EXPECT_EQ(Send(c.sent), c.report) << c.sent.substr(1);
}

TEST(KeyMapTest, MalformedMouseReportsAreDropped) {
  const std::string_view junk[] = {
      "\033[<0;0;5M",    // column 0
      "\033[<0;5;0M",    // row 0
      "\033[<0;5M",      // a coordinate missing
      "\033[<0;5;5;5M",  // one too many
      "\033[<66;5;5M",   // wheel left: no such button here
      "\033[<128;5;5M",  // buttons past the wheel
      "\033[<64;5;5m",   // a wheel release
      "\033[<0;5;5x",    // the wrong final byte
      "\033[<0;1.5;5M",  // not a whole number
      "\033[M ! ",       // row 0 in X10 form
      "\033[M\x1f!!",    // no button byte below 32
  };
  for (std::string_view seq : junk)
    EXPECT_EQ(Send(std::string(seq) + "x"), "A120") << seq.substr(1);
}

TEST(KeyMapTest, KeysAndMouseReportsKeepTheirOrder) {
  EXPECT_EQ(Send("a\033[<0;2;3M\033OA\033[M#\"#b"), "A97 Left press 2,3 X48 None release 2,3 A98");
}

}  // namespace
}  // namespace tome
