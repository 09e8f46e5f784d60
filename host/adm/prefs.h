// The host's preferences: sections of typed values (text, 32-bit integer,
// point, boolean), kept in one JSON file between runs.
//
// Invariants: data is always an object of sections, each an object of keys;
// a value's JSON type is its preference type (string, integer, [x, y],
// boolean). The file is only ever replaced whole (written beside it, then
// renamed over it), so a crash never leaves half a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mk_sdk.h"

namespace mkh {
namespace adm {

class Preferences {
 public:
  // The file of MKHOST_PREFS, else $XDG_CONFIG_HOME/mkhost/prefs.json, else
  // ~/.config/mkhost/prefs.json.
  static std::string DefaultPath();

  // Reads path (a missing file is an empty store). A corrupt file leaves the
  // store empty and says why in *warning; it is replaced at the next Save.
  void Load(const std::string& path, std::string* warning);
  // Writes the store to the loaded path; true with nothing to do before Load.
  bool Save(std::string* error) const;
  const std::string& Path() const { return path_; }

  std::optional<std::string> Text(const std::string& section, const std::string& key) const;
  std::optional<int32_t> Integer(const std::string& section, const std::string& key) const;
  std::optional<MkIntPoint> Point(const std::string& section, const std::string& key) const;
  std::optional<bool> Boolean(const std::string& section, const std::string& key) const;
  void SetText(const std::string& section, const std::string& key, const std::string& value);
  void SetInteger(const std::string& section, const std::string& key, int32_t value);
  void SetPoint(const std::string& section, const std::string& key, MkIntPoint value);
  void SetBoolean(const std::string& section, const std::string& key, bool value);

  const nlohmann::ordered_json& Data() const { return data_; }
  // Every write as "section/key", in order.
  const std::vector<std::string>& Writes() const { return writes_; }

 private:
  nlohmann::ordered_json& Slot(const std::string& section, const std::string& key);
  const nlohmann::ordered_json* Find(const std::string& section, const std::string& key) const;
  nlohmann::ordered_json data_ = nlohmann::ordered_json::object();
  std::string path_;
  std::vector<std::string> writes_;
};

// The AI Preference Suite over the current host's preferences.
const MkPreferenceSuite& PreferenceSuite();

}  // namespace adm
}  // namespace mkh
