// The environment every benchmark of an operation runs in: a document, a
// host over it (constructing a host makes it the current one) and the
// plug-in's suites bound to that host, with helpers to put art in the
// document.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document.h"
#include "frame/frame.h"
#include "host.h"
#include "sides.h"

namespace mkb {

class BenchEnv {
 public:
  BenchEnv() : host_(&doc_) { bound_ = mkp::BindSuites(host_.Basic()) == kMkNoErr; }
  ~BenchEnv() {
    if (bound_) mkp::UnbindSuites(host_.Basic());
  }
  BenchEnv(const BenchEnv&) = delete;
  BenchEnv& operator=(const BenchEnv&) = delete;

  mkh::Document& doc() { return doc_; }
  mkh::Host& host() { return host_; }
  // False when the host refused one of the suites the plug-in needs.
  bool bound() const { return bound_; }

  // A new art of that type above all others, with nothing in it.
  mkh::Art* Add(int type) {
    mkh::Art* art = nullptr;
    doc_.Create(type, kMkPlaceAboveAll, nullptr, &art);
    arts_.push_back(art);
    return art;
  }
  // A new mesh above all others: a grid of a x b cells, nodes 10 apart.
  mkh::Art* AddMesh(int a, int b) {
    mkh::Art* art = Add(mkh::kMesh);
    art->mesh->InitGrid(a, b);
    return art;
  }
  // The k-th art made with Add or AddMesh, oldest first.
  mkh::Art* art(size_t k) const { return arts_[k]; }
  size_t artCount() const { return arts_.size(); }

  // The environment for `key`, kept from one benchmark to the next. Keys
  // name the benchmark file and the shape, e.g. "cut/256". Only the latest
  // one is kept: when another key is asked for (or another host has become
  // current since), a new environment is made, `build` filling its
  // document, and the previous one is destroyed if its host is still the
  // current one (its suites can only be released through it), else left
  // alone. The last environment is never destroyed, on purpose: unbinding
  // the suites from a static destructor at exit could run after the host's
  // own statics are gone.
  static BenchEnv& For(const std::string& key, const std::function<void(BenchEnv&)>& build) {
    static BenchEnv* current = nullptr;
    static std::string currentKey;
    if (!current || currentKey != key || mkh::Host::Current() != &current->host_) {
      if (current && mkh::Host::Current() == &current->host_) delete current;
      current = nullptr;
      auto made = std::make_unique<BenchEnv>();
      build(*made);
      current = made.release();
      currentKey = key;
    }
    return *current;
  }

 private:
  mkh::Document doc_;
  mkh::Host host_;
  bool bound_ = false;
  std::vector<mkh::Art*> arts_;
};

}  // namespace mkb
