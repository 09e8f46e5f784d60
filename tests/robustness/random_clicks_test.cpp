// Random click sequences on the example documents: every button with every
// modifier state, between random changes of the selection, as a person trying
// the palette would make them. After each click no host handle is alive, the
// application context is left, every mesh keeps its invariants, and every few
// steps the document writes out, loads back and writes the same text.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "adm/adm.h"
#include "docfile.h"
#include "palette/palette.h"
#include "support/plugin_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSteps = 400;           // per document and seed
constexpr size_t kMaxArt = 300;       // a document that grew past this starts again
constexpr int kRoundTripEvery = 15;   // steps between write-and-load checks

class RandomClicks : public mktest::ModuleTest {
 protected:
  void Load(const fs::path& file) {
    std::string error;
    ASSERT_TRUE(mkh::LoadDocument(file.string(), &doc, &error)) << error;
  }

  // A new selection: nothing, whole art, or a few points of one mesh or path.
  void Reselect(std::mt19937& random) {
    std::vector<mkh::Art*> art = doc.All();
    for (mkh::Art* a : art) doc.SetSelected(*a, false);
    if (art.empty()) return;
    const int how = int(random() % 4);
    if (how == 0) return;
    mkh::Art* pick = art[random() % art.size()];
    if (how == 1) {
      doc.SetSelected(*pick, true);
      return;
    }
    if (pick->type == mkh::kMesh) {
      mkh::Mesh& m = pick->mesh;
      for (mkh::VertexId v = m.FirstVertex(); v != mkh::kNoVertex; v = m.NextVertex(v))
        if (random() % 3 == 0) m.Select(v, true);
    } else if (pick->type == mkh::kPath) {
      for (mkh::PathAnchor& a : pick->path.anchors) a.selected = random() % 2 == 0;
    }
  }

  void ExpectSound(const std::string& step) {
    EXPECT_EQ(host.Adm().contextDepth, 0) << step;
    EXPECT_EQ(host.LiveHandleCount(), 0) << step << ": host handles alive";
    for (mkh::Art* a : doc.All()) {
      if (a->type != mkh::kMesh) continue;
      ASSERT_EQ(a->mesh->Validate(), "") << step << ", mesh \"" << a->name << "\"";
    }
  }

  void ExpectRoundTrip(const std::string& step) {
    const std::string text = mkh::DocumentToJson(doc);
    mkh::Document again;
    std::string error;
    ASSERT_TRUE(mkh::ParseDocument(text, &again, &error)) << step << ": " << error;
    EXPECT_EQ(mkh::DocumentToJson(again), text) << step;
  }
};

TEST_F(RandomClicks, NoSequenceBreaksTheDocumentOrLeavesHandles) {
  ASSERT_EQ(module.Start(host), kMkNoErr);
  int clicked = 0;
  for (const auto& entry : fs::directory_iterator(MK_EXAMPLES_DIR)) {
    for (unsigned seed : {1u, 2u, 3u}) {
      Load(entry.path());
      std::mt19937 random(seed);
      std::string trail;  // the steps so far, to replay a failure by hand
      for (int step = 0; step < kSteps; ++step) {
        if (random() % 3 == 0) Reselect(random);
        const int32_t button = 1000 + int32_t(random() % 36);
        const uint32_t modifiers = (random() % 2 ? kMkAltKey : 0) | (random() % 2 ? kMkCtrlKey : 0);
        trail += " " + std::to_string(button) + (modifiers & kMkAltKey ? "a" : "") + (modifiers & kMkCtrlKey ? "c" : "");
        clicked += host.Click(mkp::kPaletteName, button, modifiers);
        host.Log().clear();
        const std::string where = entry.path().filename().string() + " seed " + std::to_string(seed) + ":" + trail;
        ExpectSound(where);
        if (HasFatalFailure()) return;
        if (step % kRoundTripEvery == 0) ExpectRoundTrip(where);
        if (doc.All().size() > kMaxArt) Load(entry.path());
      }
    }
  }
  EXPECT_GT(clicked, 0) << "the palette took no click: the sequences tried nothing";
}

}  // namespace
