// The reader gives back the text it has read past, so that a large file and
// its model are not held whole at once. Whatever it gives back must never be
// read again: a text read that way reads as the whole text does, or the
// reader says it needs the text again and the caller reads it whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "io/docfile.h"
#include "io/docfile_read.h"
#include "io/sample.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

// Gives every part back as soon as the reader offers it and overwrites what
// it was given, as freed pages would read: a reader that went back over it
// would read '#'.
class Overwriting : public mkh::docfile::TextPages {
 public:
  explicit Overwriting(std::string* text) : text_(text) {}
  void Release(const char* end) override {
    const size_t upto = size_t(end - text_->data());
    EXPECT_LE(upto, text_->size());
    EXPECT_GE(upto, done_) << "given back twice";
    if (upto > done_ && upto <= text_->size()) std::fill(text_->begin() + done_, text_->begin() + upto, '\0');
    done_ = std::max(done_, upto);
    ++calls;
  }
  size_t Step() const override { return 1; }
  int calls = 0;

 private:
  std::string* text_;
  size_t done_ = 0;
};

struct Read {
  std::string error, written;  // the refusal, or the document written back
  std::string walks;           // the vertex ids of each mesh in walk order
  bool again = false;
  int releases = 0;
};

std::string Walks(mkh::Document& doc) {
  std::string ids;
  for (mkh::Art* art : doc.All()) {
    if (art->type != mkh::kMesh) continue;
    for (mkh::VertexId v = art->mesh->FirstVertex(); v != mkh::kNoVertex; v = art->mesh->NextVertex(v))
      ids += std::to_string(v) + " ";
    ids += "| ";
  }
  return ids;
}

Read GivingBack(const std::string& text) {
  std::string buffer = text;
  buffer.reserve(text.size() + mkh::docfile::kReadPadding);
  Overwriting pages(&buffer);
  mkh::Document doc;
  Read r;
  r.error = mkh::docfile::ReadDocumentText(buffer.data(), buffer.size(), buffer.capacity() + 1, &doc,
                                           mkh::docfile::kLoadBudgetBytes, &pages, &r.again);
  if (r.error.empty() && !r.again) r.written = mkh::DocumentToJson(doc), r.walks = Walks(doc);
  r.releases = pages.calls;
  return r;
}

Read Whole(const std::string& text) {
  mkh::Document doc;
  Read r;
  if (!mkh::ParseDocument(text, &doc, &r.error)) return r;
  r.written = mkh::DocumentToJson(doc);
  r.walks = Walks(doc);
  return r;
}

// The mesh objects of a document with their keys in the order given first,
// the others after.
std::string WithMeshKeys(const std::string& text, const std::vector<std::string>& first) {
  ordered doc = ordered::parse(text);
  for (ordered& art : doc["art"]) {
    if (art["type"] != "mesh") continue;
    ordered reordered = ordered::object();
    for (const std::string& key : first) reordered[key] = art[key];
    for (auto it = art.begin(); it != art.end(); ++it)
      if (!reordered.contains(it.key())) reordered[it.key()] = it.value();
    art = reordered;
  }
  return doc.dump();
}

// The text with its last `from` turned into `to`.
std::string BreakLast(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.rfind(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The forms a document comes in, some broken near their end.
struct Form {
  const char* name;
  std::string text;
};

std::vector<Form> Forms(const std::string& written) {
  return {
      {"as written", written},
      {"sorted keys, one line", json::parse(written).dump()},
      {"meshes with columns before rows", WithMeshKeys(written, {"type", "iSize", "jSize", "nodes", "columns"})},
      {"a point that is no object", BreakLast(written, R"("points":[])", R"("points":[1])")},
      {"a short row of nodes", BreakLast(written, R"(]],
  "rows")", R"(],[]],
  "rows")")},
  };
}

// A wholly selected n x n grid.
std::string Grid(int n) {
  mkh::Document doc;
  mkh::Art* art = nullptr;
  doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &art);
  art->mesh->InitGrid(n, n);
  doc.SetSelected(*art, true);
  return mkh::DocumentToJson(doc);
}

// The sample document; a mesh with a vertex on a row and one on a column,
// whose columns may be read before its rows; and a grid whose parser index
// spans many pages, freed as it is read.
std::vector<std::string> Documents() {
  mkh::Document sample;
  mkh::BuildSampleDocument(&sample);
  mkh::Document crossed;
  mkh::Art* art = nullptr;
  crossed.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &art);
  mkh::Mesh& m = art->mesh;
  m.InitGrid(3, 2);
  for (mkh::Axis axis : {mkh::kAxisJ, mkh::kAxisI}) {
    const mkh::SegRef s{m.PieceOf(axis, 1, 1).segments[0], false};
    EXPECT_EQ(m.InsertKnots(s, 0, 1), kMkNoErr);
    EXPECT_EQ(m.KnotToVertex(s, 0), kMkNoErr);
  }
  return {mkh::DocumentToJson(sample), mkh::DocumentToJson(crossed), Grid(100)};
}

// Every form that loads is read in one go, its text given back as it goes,
// into the document the whole text gives; a refusal sends the caller back to
// the whole text, which names the place.
TEST(DocFilePages, TextGivenBackIsNeverReadAgain) {
  for (const std::string& text : Documents())
    for (const Form& form : Forms(text)) {
      const Read whole = Whole(form.text), given = GivingBack(form.text);
      if (!whole.error.empty()) {
        EXPECT_TRUE(given.again) << form.name;
        continue;
      }
      EXPECT_FALSE(given.again) << form.name;
      EXPECT_GT(given.releases, 3) << form.name;
      EXPECT_EQ(given.error, "") << form.name;
      EXPECT_EQ(given.written, whole.written) << form.name;
      // Vertex ids come in walk order, whatever order the grids were read in.
      EXPECT_EQ(given.walks, whole.walks) << form.name;
    }
}

// Through a real file, big enough that its pages go back while it is read:
// what loads is what the whole text gives, and a refusal is the same one,
// named at the same place.
TEST(DocFilePages, ALargeFileLoadsAsItsWholeTextReads) {
  const fs::path file = fs::temp_directory_path() / ("mk-pages-" + std::to_string(::getpid()) + ".mkd.json");
  mkh::Document doc;
  mkh::Art* art = nullptr;
  doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &art);
  art->mesh->InitGrid(100, 100);  // some 2 MB of text
  art->mesh->Select(art->mesh->Node(3, 4), true);
  const std::string written = mkh::DocumentToJson(doc);
  ASSERT_GT(written.size(), size_t(2) << 20);
  for (const Form& form : Forms(written)) {
    std::ofstream(file, std::ios::binary) << form.text;
    const Read whole = Whole(form.text);
    mkh::Document loaded;
    std::string error;
    if (whole.error.empty()) {
      ASSERT_TRUE(mkh::LoadDocument(file.string(), &loaded, &error)) << form.name << ": " << error;
      EXPECT_EQ(mkh::DocumentToJson(loaded), whole.written) << form.name;
    } else {
      EXPECT_FALSE(mkh::LoadDocument(file.string(), &loaded, &error)) << form.name;
      EXPECT_EQ(error, file.string() + ": " + whole.error) << form.name;
    }
  }
  fs::remove(file);
}

}  // namespace
