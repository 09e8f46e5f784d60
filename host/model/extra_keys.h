// Keys of the document file that this host does not read, kept on the model
// object they came with so that saving writes them back.
//
// Nearly every node, piece and point of a real file has none, so an empty
// ExtraKeys is one null pointer and costs nothing to copy. When there are
// some, `members` holds them as JSON object members exactly as they will be
// written ("\"tag\":1,\"note\":[2,3]"), and `inner` the unknown members of the
// one child object the host reads into flags (a node's or vertex's "smooth").
#pragma once

#include <memory>
#include <string>

namespace mkh {

class ExtraKeys {
 public:
  struct Text {
    std::string members;
    std::string inner;
  };

  ExtraKeys() = default;
  ExtraKeys(const ExtraKeys& other) : text_(other.text_ ? std::make_unique<Text>(*other.text_) : nullptr) {}
  ExtraKeys(ExtraKeys&&) noexcept = default;
  ExtraKeys& operator=(const ExtraKeys& other) {
    if (this != &other) text_ = other.text_ ? std::make_unique<Text>(*other.text_) : nullptr;
    return *this;
  }
  ExtraKeys& operator=(ExtraKeys&&) noexcept = default;

  bool empty() const { return !text_; }
  const Text* text() const { return text_.get(); }
  Text& Edit() {
    if (!text_) text_ = std::make_unique<Text>();
    return *text_;
  }
  void Clear() { text_.reset(); }

 private:
  std::unique_ptr<Text> text_;
};

}  // namespace mkh
