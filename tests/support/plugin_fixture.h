// Fixtures for tests of the plug-in against the workbench host: a document,
// a host over it, and the plug-in's suites bound through the host's basic
// suite, as a palette click finds them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "document.h"
#include "host.h"
#include "suites/module.h"

namespace mktest {

// A document and a host that knows the plug-in's resources (its dialog
// templates and strings); nothing of the plug-in bound.
class HostTest : public ::testing::Test {
 protected:
  HostTest();

  mkh::Document doc;
  mkh::Host host{&doc};

  // Every handle the host gave out has been released (art handles are not counted).
  void ExpectNoLiveHandles();

  // A new mesh of a x b cells above all art, nothing selected.
  mkh::Art* AddMesh(int a, int b);
  // Selects the nodes (i, j) of mesh.
  void SelectNodes(mkh::Art* mesh, std::initializer_list<std::pair<int, int>> nodes);
  // Puts a non-node vertex into the row piece from node (i, j) to (i + 1, j)
  // (a knot inserted, then made a vertex) and returns it, unselected.
  mkh::VertexId AddRowVertex(mkh::Art* mesh, int i, int j);
  // A new open path of two anchors above all art, both anchors selected.
  mkh::Art* AddSelectedPath();
};

// HostTest with the plug-in's suites bound for the length of the test.
class PluginTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// HostTest with the plug-in linked into the test and reached, as the host
// reaches it, only through PluginMain. TearDown shuts a started plug-in down
// and checks that it let go of everything: the binding, every suite, the
// globals block, the application context and every handle.
class ModuleTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  mkh::Module module;
};

}  // namespace mktest
