// The reference-counted binding of the plug-in's suite table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/frame.h"
#include "support/plugin_fixture.h"

namespace {

// 39 rows; the art and memory suites are bound in two rows each.
constexpr size_t kSuiteNames = 37;
// These two names account for the difference between 39 rows and 37 names; the host counts two
// acquisitions for each.
bool BoundTwice(const std::string& name) { return name == kMkArtSuite || name == kMkMdMemorySuite; }

// Looks for the text anywhere within a line, so callers needn't know what else the host writes
// around it.
bool LogHas(const std::vector<std::string>& log, const std::string& text) {
  return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line.find(text) != std::string::npos;
  });
}

using Binding = mktest::HostTest;

TEST_F(Binding, OnlyTheFirstHoldBindsAndOnlyTheLastReleases) {
  ASSERT_EQ(mkp::BindSuites(host.Basic()), kMkNoErr);
  EXPECT_EQ(mkp::BindingCount(), 1);
  // The snapshot is compared again after the second bind and the first unbind, to show that
  // neither acquires or releases anything at the host.
  const auto bound = host.AcquiredSuites();
  EXPECT_EQ(bound.size(), kSuiteNames);
  for (const auto& [name, count] : bound) EXPECT_EQ(count, BoundTwice(name) ? 2 : 1) << name;
  EXPECT_NE(mkp::gSuites.mesh, nullptr);
  EXPECT_NE(mkp::gSuites.preference, nullptr);
  EXPECT_NE(mkp::gSuites.artFirst, nullptr);
  EXPECT_NE(mkp::gSuites.memoryFirst, nullptr);

  EXPECT_EQ(mkp::BindSuites(host.Basic()), kMkNoErr);
  EXPECT_EQ(mkp::BindingCount(), 2);
  EXPECT_EQ(host.AcquiredSuites(), bound);

  EXPECT_EQ(mkp::UnbindSuites(host.Basic()), kMkNoErr);
  EXPECT_EQ(mkp::BindingCount(), 1);
  EXPECT_EQ(host.AcquiredSuites(), bound);
  EXPECT_NE(mkp::gSuites.mesh, nullptr);

  EXPECT_EQ(mkp::UnbindSuites(host.Basic()), kMkNoErr);
  EXPECT_EQ(mkp::BindingCount(), 0);
  EXPECT_TRUE(host.AcquiredSuites().empty());
  // The last release also clears the table, so no pointer to a released suite stays behind.
  EXPECT_EQ(mkp::gSuites.mesh, nullptr);
  EXPECT_EQ(mkp::gSuites.blocks, nullptr);
  EXPECT_EQ(mkp::gSuites.artFirst, nullptr);
  EXPECT_EQ(mkp::gSuites.preference, nullptr);
}

TEST_F(Binding, ARefusedSuiteFailsTheBindingWithAnAlert) {
  const MkErr refusal = MK_FOURCC('N', 'o', 'p', 'e');
  host.RefuseSuite(kMkMeshSuite, refusal);
  EXPECT_EQ(mkp::BindSuites(host.Basic()), refusal);
  // A failed bind still counts as a hold. The caller must therefore unbind after a failure too, or
  // the suites bound before the refusal stay acquired.
  EXPECT_EQ(mkp::BindingCount(), 1);
  // The error code appears as a decimal number, not as its four characters.
  EXPECT_TRUE(LogHas(host.Log(), "Error: " + std::to_string(refusal) + ", suite: AI Mesh Suite, version: 3!"));
  // The rows before the refused one were bound, none after it.
  EXPECT_EQ(host.AcquiredSuites().count(kMkPathSuite), 1u);
  EXPECT_EQ(host.AcquiredSuites().count(kMkContextSuite), 0u);

  EXPECT_EQ(mkp::UnbindSuites(host.Basic()), kMkNoErr);
  EXPECT_EQ(mkp::BindingCount(), 0);
  EXPECT_TRUE(host.AcquiredSuites().empty());
}

// The alert itself goes through a suite. When the refusal comes before that one is bound, the
// error code is the only report, and the unbind is still owed.
TEST_F(Binding, ARefusalBeforeTheAlertSuiteIsBoundIsSilent) {
  host.RefuseSuite(kMkAccessSuite, kMkUnknownSuiteErr);
  EXPECT_EQ(mkp::BindSuites(host.Basic()), kMkUnknownSuiteErr);
  EXPECT_FALSE(LogHas(host.Log(), "Error: "));
  EXPECT_EQ(mkp::UnbindSuites(host.Basic()), kMkNoErr);
  EXPECT_TRUE(host.AcquiredSuites().empty());
}

}  // namespace
