// The slot of a program nobody filled holds no document.
#include <gtest/gtest.h>

#include "app/docslot.h"

namespace tome::test {
namespace {

TEST(Slot, EmptyInAProgramNobodyFilled) {
  Document d;
  std::string fault;
  EXPECT_EQ(LocateDocument(d, fault), SlotState::Empty);
}

}  // namespace
}  // namespace tome::test
