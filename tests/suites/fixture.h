// A document, a host over it and every suite bound the way the plug-in binds
// them: through the basic suite, by name and version.
#pragma once

#include <gtest/gtest.h>

#include "adm/adm.h"
#include "document.h"
#include "resources/resources.h"
#include "host.h"

namespace mktest {

template <class T>
const T* Bind(mkh::Host& host, const char* name, int32_t version) {
  const void* table = nullptr;
  MkErr err = host.Basic()->AcquireSuite(name, version, &table);
  EXPECT_EQ(err, kMkNoErr) << name;
  return static_cast<const T*>(table);
}

class SuitesTest : public ::testing::Test {
 public:  // the stale-handle cases reach the suites from free functions
  // The host builds dialogs from the plug-in's templates.
  SuitesTest() { host.Adm().resources = MkPluginResources(); }

  mkh::Document doc;
  mkh::Host host{&doc};
  const MkMeshSuite* mesh = Bind<MkMeshSuite>(host, kMkMeshSuite, kMkMeshSuiteVersion);
  const MkMeshSelectionSuite* sel =
      Bind<MkMeshSelectionSuite>(host, kMkMeshSelectionSuite, kMkMeshSelectionSuiteVersion);
  const MkMeshVertexSuite* vx = Bind<MkMeshVertexSuite>(host, kMkMeshVertexSuite, kMkMeshVertexSuiteVersion);
  const MkMeshSegmentSuite* seg = Bind<MkMeshSegmentSuite>(host, kMkMeshSegmentSuite, kMkMeshSegmentSuiteVersion);
  const MkArtSuite* art = Bind<MkArtSuite>(host, kMkArtSuite, kMkArtSuiteVersion);
  const MkPathSuite* path = Bind<MkPathSuite>(host, kMkPathSuite, kMkPathSuiteVersion);
  const MkMatchingArtSuite* match = Bind<MkMatchingArtSuite>(host, kMkMatchingArtSuite, kMkMatchingArtSuiteVersion);
  const MkMdMemorySuite* memory = Bind<MkMdMemorySuite>(host, kMkMdMemorySuite, kMkMdMemorySuiteVersion);
  const MkRealMathSuite* math = Bind<MkRealMathSuite>(host, kMkRealMathSuite, kMkRealMathSuiteVersion);
  const MkRasterSuite* raster = Bind<MkRasterSuite>(host, kMkRasterSuite, kMkRasterSuiteVersion);

  // A new a x b grid mesh above all art.
  MkArtHandle NewMesh(int a, int b) {
    MkArtHandle m = nullptr;
    EXPECT_EQ(art->ArtCreate(kMkMeshArt, kMkPlaceAboveAll, nullptr, &m), kMkNoErr);
    EXPECT_EQ(mesh->MeshInitGrid(m, a, b), kMkNoErr);
    return m;
  }
};

}  // namespace mktest
