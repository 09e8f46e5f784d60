// The host's application suites the frame relies on: user numbers, text
// copying, and the tables of suites that are bound but never called.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "suites/app_suites.h"

namespace {

// Calls functions of the host's suites directly through their tables and checks results and error
// codes. Number parsing allows spaces around a number but refuses trailing letters, empty text and
// "nan". The text functions write into a buffer of the caller's and must respect its size, and
// suites that are only bound must still have callable slots that report an error.
TEST(UserSuite, TextsAndNumbers) {
  const MkUserSuite& user = mkh::suites::UserSuite();
  struct Case {
    const char* text;
    bool ok;
    MkReal number;
  } cases[] = {{"-108", true, -108}, {"271", true, 271}, {" 12.5 ", true, 12.5f}, {"SEGM", false, 0},
               {"", false, 0},       {"12x", false, 0},  {"nan", false, 0}};
  for (const Case& c : cases) {
    MkReal n = 99;
    EXPECT_EQ(user.UserTextToNumber(c.text, &n) == kMkNoErr, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(n, c.number) << c.text;
    }
  }
  char text[16];
  ASSERT_EQ(user.UserNumberToText(-108, 0, text, sizeof text), kMkNoErr);
  EXPECT_STREQ(text, "-108");
  ASSERT_EQ(user.UserNumberToText(2.25f, 1, text, sizeof text), kMkNoErr);
  // 2.25 is exact in binary, so one decimal is a true tie, and it goes to the even digit: 2.2, not
  // 2.3.
  EXPECT_STREQ(text, "2.2");
  EXPECT_NE(user.UserNumberToText(123456, 0, text, 4), kMkNoErr) << "a text that does not fit";
}

TEST(LibSuite, CopyTextAlwaysEndsTheBuffer) {
  const MkLibSuite& lib = mkh::suites::LibSuite();
  char buffer[8];
  // Leaves no zero byte in the buffer, so a copy that forgot its terminator could not pass by
  // luck. Eight bytes hold the seven letters of "Kneader" and the end.
  std::memset(buffer, 'x', sizeof buffer);
  ASSERT_EQ(lib.LibCopyText(buffer, "Kneader_Plug-ins", sizeof buffer), kMkNoErr);
  EXPECT_STREQ(buffer, "Kneader");
  EXPECT_NE(lib.LibCopyText(buffer, "a", 0), kMkNoErr);
}

TEST(UncalledSuites, AnswerEverySlotWithUnimplemented) {
  MkReal r = 0;
  int32_t fixed = 0;
  void* p = nullptr;
  EXPECT_EQ(mkh::suites::FixedMathSuite().RealToFixed(1, &fixed), kMkUnimplementedErr);
  EXPECT_EQ(mkh::suites::UndoSuite().UndoChanges(), kMkUnimplementedErr);
  EXPECT_EQ(mkh::suites::IconSuite().IconDestroy(nullptr), kMkUnimplementedErr);
  EXPECT_EQ(mkh::suites::RandomSuite().RandomNext(&r), kMkUnimplementedErr);
  EXPECT_EQ(mkh::suites::UnicodeStringSuite().StringFromUtf8("a", &p), kMkUnimplementedErr);
  EXPECT_EQ(mkh::suites::DocumentViewSuite().ViewGetZoom(&r), kMkUnimplementedErr);
}

}  // namespace
