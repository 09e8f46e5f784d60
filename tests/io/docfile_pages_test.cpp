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
    std::fill(text_->begin(), text_->begin() + std::min(upto, text_->size()), '[');
    ++calls;
  }
  size_t Step() const override { return 1; }
  int calls = 0;

 private:
  std::string* text_;
};

struct Read {
  std::string error, written;  // the refusal, or the document written back
  bool again = false;
  int releases = 0;
};

Read GivingBack(const std::string& text) {
  std::string buffer = text;
  buffer.reserve(text.size() + mkh::docfile::kReadPadding);
  Overwriting pages(&buffer);
  mkh::Document doc;
  Read r;
  r.error = mkh::docfile::ReadDocumentText(buffer.data(), buffer.size(), buffer.capacity() + 1, &doc,
                                           mkh::docfile::kLoadBudgetBytes, &pages, &r.again);
  if (r.error.empty() && !r.again) r.written = mkh::DocumentToJson(doc);
  r.releases = pages.calls;
  return r;
}

Read Whole(const std::string& text) {
  mkh::Document doc;
  Read r;
  if (!mkh::ParseDocument(text, &doc, &r.error)) return r;
  r.written = mkh::DocumentToJson(doc);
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

TEST(DocFilePages, TextGivenBackIsNeverReadAgain) {
  mkh::Document sample;
  mkh::BuildSampleDocument(&sample);
  for (const Form& form : Forms(mkh::DocumentToJson(sample))) {
    const Read whole = Whole(form.text), given = GivingBack(form.text);
    if (given.again) {
      // Only a refusal or keys that need a second pass over the mesh send
      // the reader back.
      EXPECT_TRUE(!whole.error.empty() || form.name == std::string("meshes with columns before rows")) << form.name;
      continue;
    }
    EXPECT_EQ(given.error, whole.error) << form.name;
    EXPECT_EQ(given.written, whole.written) << form.name;
  }
  // The file as the writer writes it is read in one go, its text given back
  // as it goes.
  const Read written = GivingBack(mkh::DocumentToJson(sample));
  EXPECT_FALSE(written.again);
  EXPECT_GT(written.releases, 3);
  // Columns before rows: the mesh is read again once its rows are there, so
  // nothing can be given back for good.
  EXPECT_TRUE(GivingBack(Forms(mkh::DocumentToJson(sample))[2].text).again);
}

// Through a real file, big enough that its pages go back while it is read:
// what loads is what the whole text gives, and a refusal is the same one,
// named at the same place.
TEST(DocFilePages, ALargeFileLoadsAsItsWholeTextReads) {
  const fs::path file = fs::temp_directory_path() / ("mk-pages-" + std::to_string(::getpid()) + ".mkd.json");
  mkh::Document doc;
  mkh::Art* art = nullptr;
  doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &art);
  art->mesh.InitGrid(100, 100);  // some 2 MB of text
  art->mesh.Select(art->mesh.Node(3, 4), true);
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
