// The keys readers on Linux use, typed into the whole loop: each acts as
// the key it stands for, and none takes over a letter's other case.
#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "support/case_name.h"
#include "support/start_support.h"

namespace tome::test {
namespace {

struct KeyCase {
  const char* name;
  std::string typed;  // plain keys, in order; Q ends the loop after them
  int top;            // TopLine afterwards, from line 60 of 200
};

class TypedKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TypedKeys, MoveTheViewAsTheirCounterparts) {
  Session s;
  s.doc.AddNumberedLines(200);
  Reader& r = s.Start();
  r.view.TopLine = 60;
  s.backend.PushText(GetParam().typed);
  s.backend.PushKey('Q');
  CommandLoop(r);
  EXPECT_EQ(r.view.TopLine, GetParam().top);
  EXPECT_FALSE(r.view.BlockMarked) << "Ctrl-B is not B";
  EXPECT_FALSE(ExitRequested(r));
}

// A page is 22 lines on 25 rows; a found line stands on row 12, ten lines
// below the top, or as low as it must among the first ten lines. After
// line 7, "LINE 7" is next met at line 70, then 71.
INSTANTIATE_TEST_SUITE_P(
    Keys, TypedKeys,
    ::testing::Values(KeyCase{"g first page", "g", 1}, KeyCase{"< first page", "<", 1},
                      KeyCase{"G last page", "G", 178}, KeyCase{"> last page", ">", 178},
                      KeyCase{"j line down", "jj", 62}, KeyCase{"k line up", "k", 59},
                      KeyCase{"Ctrl-F page down", "\x06", 82},
                      KeyCase{"Ctrl-D page down", "\x04", 82},
                      KeyCase{"Ctrl-B page up", "\x02", 38}, KeyCase{"Ctrl-U page up", "\x15", 38},
                      KeyCase{"slash finds as F", "/line 7\r\r", 1},
                      KeyCase{"n repeats as R", "/line 7\r\rn", 60},
                      KeyCase{"n repeats again", "Fline 7\r\rnn", 61},
                      KeyCase{"n without a search", "n", 60},
                      // Letters whose other case the Parts leave free stay free.
                      KeyCase{"J K unbound", "JK", 60}, KeyCase{"N unbound", "/line 7\r\rN", 1},
                      // The Parts' letters keep their meaning in either case.
                      KeyCase{"b marks and B unmarks", "bB", 60}),
    [](const auto& param) { return CaseName(param.index, param.param.name); });

}  // namespace
}  // namespace tome::test
