// Binding suites through the basic suite: exact names and versions, refusals.
#include <cstdlib>
#include <string>

#include "suites/fixture.h"

namespace {

// Checks that the host hands out suite tables only for an exact name and version, and that it
// counts each binding until it is released. One table of names and versions drives the acquire and
// release rounds; a second lists requests that must fail with a given error, some of them because
// an environment variable tells the host to refuse. Each test builds its own document and host, so
// bindings and refusals do not carry over.
struct SuiteName {
  const char* name;
  int32_t version;
};

const SuiteName kAllSuites[] = {
    {kMkMeshSuite, kMkMeshSuiteVersion},
    {kMkMeshSelectionSuite, kMkMeshSelectionSuiteVersion},
    {kMkMeshVertexSuite, kMkMeshVertexSuiteVersion},
    {kMkMeshSegmentSuite, kMkMeshSegmentSuiteVersion},
    {kMkArtSuite, kMkArtSuiteVersion},
    {kMkPathSuite, kMkPathSuiteVersion},
    {kMkPathStyleSuite, kMkPathStyleSuiteVersion},
    {kMkMatchingArtSuite, kMkMatchingArtSuiteVersion},
    {kMkMdMemorySuite, kMkMdMemorySuiteVersion},
    {kMkRealMathSuite, kMkRealMathSuiteVersion},
    {kMkRealBezierSuite, kMkRealBezierSuiteVersion},
    {kMkRasterSuite, kMkRasterSuiteVersion},
    {kMkADMDialogSuite, kMkADMDialogSuiteVersion},
    {kMkADMItemSuite, kMkADMItemSuiteVersion},
    {kMkADMNotifierSuite, kMkADMNotifierSuiteVersion},
    {kMkADMTrackerSuite, kMkADMTrackerSuiteVersion},
    {kMkADMDialogGroupSuite, kMkADMDialogGroupSuiteVersion},
    {kMkADMBasicSuite, kMkADMBasicSuiteVersion},
    {kMkContextSuite, kMkContextSuiteVersion},
    {kMkBlocksSuite, kMkBlocksSuiteVersion},
    {kMkAccessSuite, kMkAccessSuiteVersion},
};

TEST(BasicSuite, BindsEverySuiteByNameAndVersionAndCountsTheBindings) {
  mkh::Document doc;
  mkh::Host host(&doc);
  const MkBasicSuite* basic = host.Basic();
  // Everything is acquired twice before anything is released, so the counts of different suites
  // must stay apart.
  for (const SuiteName& s : kAllSuites) {
    const void* first = nullptr;
    const void* second = nullptr;
    ASSERT_EQ(basic->AcquireSuite(s.name, s.version, &first), kMkNoErr) << s.name;
    ASSERT_EQ(basic->AcquireSuite(s.name, s.version, &second), kMkNoErr) << s.name;
    EXPECT_NE(first, nullptr) << s.name;
    // Binding again yields the same table, not a new copy.
    EXPECT_EQ(first, second) << s.name;
    EXPECT_EQ(host.AcquiredSuites()[s.name], 2) << s.name;
  }
  for (const SuiteName& s : kAllSuites) {
    EXPECT_EQ(basic->ReleaseSuite(s.name, s.version), kMkNoErr) << s.name;
    EXPECT_EQ(basic->ReleaseSuite(s.name, s.version), kMkNoErr) << s.name;
    // Two bindings allow two releases; the third finds nothing left to release and must fail.
    EXPECT_NE(basic->ReleaseSuite(s.name, s.version), kMkNoErr) << s.name << " released once too often";
  }
  // A suite whose count reaches zero has to leave the map, not stay in it with a 0.
  EXPECT_TRUE(host.AcquiredSuites().empty());
}

TEST(BasicSuite, IsEqualComparesWholeStrings) {
  mkh::Document doc;
  mkh::Host host(&doc);
  EXPECT_TRUE(host.Basic()->IsEqual("AI Go", "AI Go"));
  // The first string is a prefix of the second, so a comparison that stops at the shorter length
  // would wrongly pass.
  EXPECT_FALSE(host.Basic()->IsEqual("AI Go", "AI Gone"));
  EXPECT_FALSE(host.Basic()->IsEqual("AI Go", "ai go"));
}

// One request that must fail. The environment text is a suite name, optionally followed by a colon
// and the error code to answer with.
struct Refusal {
  const char* what;
  const char* environment;  // MKHOST_REFUSE_SUITE, or null
  const char* name;
  int32_t version;
  MkErr expected;
};

// The rows without an environment fail on lookup by name or version. The others ask for the
// correct name and version, so only the refusal can stop them. A code may be a signed decimal or
// four characters; a missing or zero code becomes kHostRefusedErr.
const Refusal kRefusals[] = {
    {"wrong version", nullptr, kMkMeshSuite, kMkMeshSuiteVersion + 1, kMkUnknownSuiteErr},
    {"older version", nullptr, kMkArtSuite, kMkArtSuiteVersion - 1, kMkUnknownSuiteErr},
    {"unknown name", nullptr, "AI Mesh Suites", kMkMeshSuiteVersion, kMkUnknownSuiteErr},
    {"name differing in case", nullptr, "ai mesh suite", kMkMeshSuiteVersion, kMkUnknownSuiteErr},
    {"decimal code", "AI Mesh Segment Suite:1234", kMkMeshSegmentSuite, kMkMeshSegmentSuiteVersion, 1234},
    {"negative code", "AI Mesh Segment Suite:-108", kMkMeshSegmentSuite, kMkMeshSegmentSuiteVersion, -108},
    {"four characters", "AI Mesh Segment Suite:SEGM", kMkMeshSegmentSuite, kMkMeshSegmentSuiteVersion,
     MK_FOURCC('S', 'E', 'G', 'M')},
    {"no code", "ADM Basic Suite", kMkADMBasicSuite, kMkADMBasicSuiteVersion, mkh::kHostRefusedErr},
    // 0 is success: a refusal with it would hand out a null table as bound.
    {"zero code", "AI Preference Suite:0", kMkPreferenceSuite, kMkPreferenceSuiteVersion, mkh::kHostRefusedErr},
};

TEST(BasicSuite, RefusesWhatItDoesNotHaveOrIsToldToRefuse) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.what);
    // Set before the host reads it and removed right after, so that a row's refusal cannot reach
    // the next row or another test.
    if (r.environment) ::setenv("MKHOST_REFUSE_SUITE", r.environment, 1);
    mkh::Document doc;
    mkh::Host host(&doc);
    host.RefuseSuiteFromEnvironment();
    ::unsetenv("MKHOST_REFUSE_SUITE");
    // Starts as a non-null pointer so that the null check below proves the refused call overwrote
    // it.
    const void* table = &doc;
    EXPECT_EQ(host.Basic()->AcquireSuite(r.name, r.version, &table), r.expected);
    EXPECT_EQ(table, nullptr);
    EXPECT_TRUE(host.AcquiredSuites().empty());
    // A refused request counts no binding, so there is nothing to release either.
    EXPECT_EQ(host.Basic()->ReleaseSuite(r.name, r.version) == kMkNoErr, false);
  }
}

TEST(BasicSuite, RefusalNamesOneSuiteOnly) {
  mkh::Document doc;
  mkh::Host host(&doc);
  // Refuses a suite directly, without the environment. The second request shows that other suites
  // still bind on the same host.
  host.RefuseSuite(kMkMeshSuite, 77);
  const void* table = nullptr;
  EXPECT_EQ(host.Basic()->AcquireSuite(kMkMeshSuite, kMkMeshSuiteVersion, &table), 77);
  EXPECT_EQ(host.Basic()->AcquireSuite(kMkMeshVertexSuite, kMkMeshVertexSuiteVersion, &table), kMkNoErr);
}

}  // namespace
