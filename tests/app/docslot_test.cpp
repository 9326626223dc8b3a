// The slot of a program nobody filled holds no document.
#include <gtest/gtest.h>

#include "app/docslot.h"

namespace tome::test {
namespace {

TEST(Slot, EmptyInAProgramNobodyFilled) {
  Document d;
  EXPECT_FALSE(LocateDocument(d));
}

}  // namespace
}  // namespace tome::test
