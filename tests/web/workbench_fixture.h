// The workbench served on an ephemeral port of 127.0.0.1 with the real
// plug-in, and a client that talks to it as the page does.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "docfile.h"
#include "document.h"
#include "sample.h"
#include "workbench.h"

namespace fs = std::filesystem;
using nlohmann::json;

class WorkbenchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("mkhost-web-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("MKHOST_PLUGIN", MK_PLUGIN_PATH, 1);
    setenv("MKHOST_PREFS", (dir_ / "prefs.json").c_str(), 1);
  }
  void TearDown() override {
    client_.reset();
    if (bench_) bench_->Stop();
    bench_.reset();
    fs::remove_all(dir_);
  }

  // Serves file (empty: the built-in sample) on a free port.
  void Serve(const std::string& file, size_t historyLimit = 50) {
    mkh::WorkbenchOptions options;
    options.file = file;
    options.port = 0;
    options.historyLimit = historyLimit;
    options.echoDialogs = false;
    bench_ = std::make_unique<mkh::Workbench>(options);
    std::string error;
    ASSERT_TRUE(bench_->Start(&error)) << error;
    client_ = std::make_unique<httplib::Client>("127.0.0.1", bench_->Port());
  }

  // The sample written to a file of the test's folder.
  std::string SampleFile() {
    mkh::Document doc;
    mkh::BuildSampleDocument(&doc);
    const std::string path = (dir_ / "sample.mkd.json").string();
    std::string error;
    EXPECT_TRUE(mkh::SaveDocument(doc, path, &error)) << error;
    return path;
  }

  // A document without art in a file of the test's folder.
  std::string EmptyFile() {
    mkh::Document doc;
    const std::string path = (dir_ / "empty.mkd.json").string();
    std::string error;
    EXPECT_TRUE(mkh::SaveDocument(doc, path, &error)) << error;
    return path;
  }

  httplib::Result Post(const std::string& path, const json& body = json::object()) {
    return client_->Post(path.c_str(), body.dump(), "application/json");
  }
public:
  // A POST that must succeed: its answer.
  json Ok(const std::string& path, const json& body = json::object()) {
    auto r = Post(path, body);
    EXPECT_TRUE(r && r->status == 200) << path << " " << body.dump() << ": " << (r ? r->body : "no answer");
    if (!r || r->status != 200) return json::object();
    json answer = json::parse(r->body);
    // No request leaves a host handle alive.
    EXPECT_EQ(answer["state"].value("handlesLeft", "?"), "") << path;
    return answer;
  }
  // The status of a POST that must be refused with a reason.
  int Refused(const std::string& path, const json& body) {
    auto r = Post(path, body);
    if (!r) return 0;
    EXPECT_FALSE(json::parse(r->body).value("error", "").empty()) << path;
    return r->status;
  }
  json GetJson(const std::string& path) {
    auto r = client_->Get(path.c_str());
    EXPECT_TRUE(r && r->status == 200) << path << ": " << (r ? r->body : "no answer");
    return r && r->status == 200 ? json::parse(r->body) : json::object();
  }
  // The scene's art with this uid (null when it is not live).
  json SceneArt(int64_t uid) {
    const json scene = GetJson("/api/scene");
    for (const json& art : scene["art"])
      if (art["uid"] == uid) return art;
    return nullptr;
  }
protected:
  std::string Document() {
    auto r = client_->Get("/api/document");
    EXPECT_TRUE(r && r->status == 200);
    return r ? r->body : "";
  }
  json Click(const std::string& button, bool alt = false, bool ctrl = false) {
    auto r = Post("/api/click", {{"button", button}, {"alt", alt}, {"ctrl", ctrl}});
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    if (!r) return json::object();
    json answer = json::parse(r->body);
    // A click leaves no host handle alive.
    EXPECT_EQ(answer.value("handlesLeft", "?"), "");
    return answer;
  }

  fs::path dir_;
  std::unique_ptr<mkh::Workbench> bench_;
  std::unique_ptr<httplib::Client> client_;
};
