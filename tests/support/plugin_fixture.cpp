/*
 * Sets up and takes down the document, host and plug-in for the tests, and builds small art for
 * them. The builders work on the model directly, not through suites, so they add no handles to the
 * count the fixtures check at the end.
 */
#include "support/plugin_fixture.h"

#include "adm/adm.h"
#include "frame/frame.h"
#include "resources/resources.h"

namespace mktest {

HostTest::HostTest() { host.Adm().resources = MkPluginResources(); }

void HostTest::ExpectNoLiveHandles() {
  // The lambda runs only when the check fails, and then lists the live handles by kind.
  EXPECT_EQ(host.LiveHandleCount(), 0) << [&] {
    std::string live;
    for (const auto& [kind, count] : host.LiveHandles()) live += " " + kind + ": " + std::to_string(count);
    return "live handles:" + live;
  }();
}

mkh::Art* HostTest::AddMesh(int a, int b) {
  mkh::Art* art = nullptr;
  EXPECT_EQ(doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &art), kMkNoErr);
  EXPECT_EQ(art->mesh->InitGrid(a, b), kMkNoErr);
  return art;
}

void HostTest::SelectNodes(mkh::Art* mesh, std::initializer_list<std::pair<int, int>> nodes) {
  for (auto [i, j] : nodes) mesh->mesh->Select(mesh->mesh->Node(i, j), true);
}

mkh::VertexId HostTest::AddRowVertex(mkh::Art* art, int i, int j) {
  mkh::Mesh& mesh = art->mesh;
  mkh::Piece& piece = mesh.rows[j][i];
  const size_t before = piece.points.size();
  // The knot goes into the first segment of the piece, ahead of the anchors already there. That is
  // why index 0 converts it and points.front() finds it afterwards, even in a piece that had
  // anchors before.
  mkh::SegRef segment{piece.segments.front(), false};
  EXPECT_EQ(mesh.InsertKnots(segment, 0, 1), kMkNoErr);
  EXPECT_EQ(mesh.KnotToVertex(segment, 0), kMkNoErr);
  EXPECT_EQ(piece.points.size(), before + 1);
  const mkh::VertexId vertex = piece.points.front().vertex;
  EXPECT_NE(vertex, mkh::kNoVertex);
  EXPECT_FALSE(mesh.vertices[vertex].isNode);
  mesh.Select(vertex, false);
  return vertex;
}

mkh::Art* HostTest::AddSelectedPath() {
  mkh::Art* art = nullptr;
  EXPECT_EQ(doc.Create(mkh::kPath, kMkPlaceAboveAll, nullptr, &art), kMkNoErr);
  mkh::PathAnchor a, b;
  a.at = {0, 0};
  b.at = {10, 5};
  a.selected = b.selected = true;
  art->path.anchors = {a, b};
  return art;
}

void PluginTest::SetUp() { ASSERT_EQ(mkp::BindSuites(host.Basic()), kMkNoErr); }

// Unbinding has to come first: the checks after it expect no binding and no acquired suite to
// remain.
void PluginTest::TearDown() {
  EXPECT_EQ(mkp::UnbindSuites(host.Basic()), kMkNoErr);
  EXPECT_EQ(mkp::BindingCount(), 0);
  EXPECT_TRUE(host.AcquiredSuites().empty());
}

void ModuleTest::SetUp() { module.Attach(&PluginMain); }

void ModuleTest::TearDown() {
  // Without globals the plug-in was never started or is already shut down, so a test may do the
  // shutdown itself.
  if (module.Globals()) {
    EXPECT_EQ(module.Shutdown(host), kMkNoErr);
  }
  EXPECT_EQ(mkp::BindingCount(), 0);
  EXPECT_TRUE(host.AcquiredSuites().empty());
  EXPECT_TRUE(host.Adm().blocks.empty()) << "the globals block was not freed";
  EXPECT_EQ(host.Adm().contextDepth, 0);
  ExpectNoLiveHandles();
}

}  // namespace mktest
