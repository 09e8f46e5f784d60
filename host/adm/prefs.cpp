/*
 * Keeps typed preferences in a JSON object in memory, and offers them both as a C++ class and as a
 * table of C functions for the plug-in. Load checks the whole file's shape before accepting it, so
 * the typed getters can rely on that shape later. The setters change only memory; nothing reaches
 * the disk until Save. Each C function goes through WithKey, which finds the current host and
 * copies the section and key before the store is touched.
 */
#include "prefs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "adm.h"
#include "atomic_file.h"
#include "access.h"

namespace mkh {
namespace adm {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// A value of the right shape for one of the four preference types.
bool ValidValue(const Json& v) {
  if (v.is_string() || v.is_boolean()) return true;
  // Integers are held to 32 bits because Integer reads them back as int32_t: 2147483647 passes,
  // 2147483648 is refused.
  if (v.is_number_integer())
    return v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
           v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
  // Exactly two integers, because Point reads elements 0 and 1 without looking at the size; [10,
  // 20] passes, [10] and [10, 2.5] do not.
  return v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer();
}

// Returns an empty text for a good file, else the first problem found. One bad value rejects the
// whole file, while an object with no sections passes.
std::string CheckShape(const Json& data) {
  if (!data.is_object()) return "the file is not a JSON object";
  for (const auto& [section, keys] : data.items()) {
    if (!keys.is_object()) return "section \"" + section + "\" is not an object";
    for (const auto& [key, value] : keys.items())
      if (!ValidValue(value)) return "\"" + section + "\"/\"" + key + "\" is not a text, integer, point or boolean";
  }
  return "";
}

}  // namespace

std::string Preferences::DefaultPath() {
  // A variable that is set but empty counts as unset. With HOME missing too, the path starts at
  // the working directory.
  if (const char* p = std::getenv("MKHOST_PREFS"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/mkhost/prefs.json";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/mkhost/prefs.json";
}

void Preferences::Load(const std::string& path, std::string* warning) {
  // Path and empty store are set before reading, so that after a missing or corrupt file the
  // getters find nothing and Save still knows where to write.
  path_ = path;
  data_ = Json::object();
  std::ifstream in(path, std::ios::binary);
  if (!in) return;  // nothing stored yet
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, a syntax error comes back as a discarded value. An empty file is such an
  // error too, so it is reported as corrupt, unlike a missing one.
  Json parsed = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  std::string why = parsed.is_discarded() ? "not valid JSON" : CheckShape(parsed);
  if (!why.empty()) {
    if (warning) *warning = "preferences " + path + " are corrupt (" + why + "); using the defaults";
    return;
  }
  data_ = std::move(parsed);
}

bool Preferences::Save(std::string* error) const {
  if (path_.empty()) return true;
  std::error_code ec;
  const fs::path target(path_);
  // Passing ec keeps a file system error from throwing; it is not read afterwards, so the result
  // of Save is that of the write below.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Replaced whole: a crash or a full disk leaves the old preferences.
  return WriteFileAtomically(path_, data_.dump(2) + "\n", "cannot write the preferences", error);
}

// The pointer leads into data_, so use it before the store changes. Unlike Slot, a lookup creates
// nothing.
const Json* Preferences::Find(const std::string& section, const std::string& key) const {
  auto s = data_.find(section);
  if (s == data_.end()) return nullptr;
  auto k = s->find(key);
  return k == s->end() ? nullptr : &*k;
}

// Logs the write, then returns the value to assign, creating a missing section or key on the way.
// A new key holds null until the caller assigns it, and null is not a valid preference type, so
// each setter must assign at once. Writing the same value again is logged again.
Json& Preferences::Slot(const std::string& section, const std::string& key) {
  writes_.push_back(section + "/" + key);
  return data_[section][key];
}

std::optional<std::string> Preferences::Text(const std::string& section, const std::string& key) const {
  const Json* v = Find(section, key);
  // A value stored under another type reads as missing, here and in the other getters; nothing is
  // converted.
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<int32_t> Preferences::Integer(const std::string& section, const std::string& key) const {
  const Json* v = Find(section, key);
  if (!v || !v->is_number_integer()) return std::nullopt;
  return v->get<int32_t>();
}

std::optional<MkIntPoint> Preferences::Point(const std::string& section, const std::string& key) const {
  // The array test is enough before indexing, because Load and SetPoint both store arrays of two
  // elements.
  const Json* v = Find(section, key);
  if (!v || !v->is_array()) return std::nullopt;
  return MkIntPoint{(*v)[0].get<int32_t>(), (*v)[1].get<int32_t>()};
}

std::optional<bool> Preferences::Boolean(const std::string& section, const std::string& key) const {
  const Json* v = Find(section, key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

void Preferences::SetText(const std::string& section, const std::string& key, const std::string& value) {
  Slot(section, key) = value;
}
void Preferences::SetInteger(const std::string& section, const std::string& key, int32_t value) {
  Slot(section, key) = value;
}
void Preferences::SetPoint(const std::string& section, const std::string& key, MkIntPoint value) {
  Slot(section, key) = Json::array({value.h, value.v});
}
void Preferences::SetBoolean(const std::string& section, const std::string& key, bool value) {
  Slot(section, key) = value;
}

// --- AI Preference Suite ------------------------------------------------------

namespace {

using suites::Guard;


// Runs body with the store and the section and key read from the plug-in.
template <class F>
MkErr WithKey(const char* section, const char* key, F&& body) {
  return Guard([&] {
    Host* h = Host::Current();
    if (!h) return MkErr(kMkBadHandleErr);
    // Local copies, so body works on host strings; its own error code is passed through to the
    // plug-in.
    std::string s, k;
    if (!ReadText(section, &s) || !ReadText(key, &k)) return MkErr(kMkBadArgumentErr);
    return MkErr(body(h->Adm().prefs, s, k));
  });
}

MkErr PrefGetText(const char* section, const char* key, char* text, int32_t size) {
  return WithKey(section, key, [&](Preferences& p, const std::string& s, const std::string& k) {
    if (!text || size < 1) return MkErr(kMkBadArgumentErr);
    auto v = p.Text(s, k);
    if (!v) return MkErr(kMkPrefMissingErr);
    // size includes the closing zero: with size 4, "markers" gives n = 3 and the buffer holds
    // "mar" and the zero. A text cut this way still returns kMkNoErr.
    const size_t n = std::min(v->size(), size_t(size) - 1);
    std::memcpy(text, v->data(), n);
    text[n] = 0;
    return MkErr(kMkNoErr);
  });
}

MkErr PrefSetText(const char* section, const char* key, const char* text) {
  return WithKey(section, key, [&](Preferences& p, const std::string& s, const std::string& k) {
    std::string t;
    if (!ReadText(text, &t)) return MkErr(kMkBadArgumentErr);
    p.SetText(s, k, t);
    return MkErr(kMkNoErr);
  });
}

// Takes a getter instead of a value so that a null out is refused before the lookup. When the
// preference is missing, *out is left as it was.
template <class T, class Get>
MkErr GetInto(T* out, Get get) {
  if (!out) return MkErr(kMkBadArgumentErr);
  auto v = get();
  if (!v) return MkErr(kMkPrefMissingErr);
  *out = static_cast<T>(*v);
  return MkErr(kMkNoErr);
}

MkErr PrefGetInteger(const char* section, const char* key, int32_t* value) {
  return WithKey(section, key, [&](Preferences& p, const std::string& s, const std::string& k) {
    return GetInto(value, [&] { return p.Integer(s, k); });
  });
}

MkErr PrefSetInteger(const char* section, const char* key, int32_t value) {
  return WithKey(section, key, [&](Preferences& p, const std::string& s, const std::string& k) {
    p.SetInteger(s, k, value);
    return MkErr(kMkNoErr);
  });
}

MkErr PrefGetPoint(const char* section, const char* key, MkIntPoint* value) {
  return WithKey(section, key, [&](Preferences& p, const std::string& s, const std::string& k) {
    return GetInto(value, [&] { return p.Point(s, k); });
  });
}

MkErr PrefSetPoint(const char* section, const char* key, MkIntPoint value) {
  return WithKey(section, key, [&](Preferences& p, const std::string& s, const std::string& k) {
    p.SetPoint(s, k, value);
    return MkErr(kMkNoErr);
  });
}

MkErr PrefGetBoolean(const char* section, const char* key, MkBool* value) {
  return WithKey(section, key, [&](Preferences& p, const std::string& s, const std::string& k) {
    auto v = p.Boolean(s, k);
    // A null value wins over a missing preference, as in GetInto, although the lookup has already
    // run.
    if (!value) return MkErr(kMkBadArgumentErr);
    if (!v) return MkErr(kMkPrefMissingErr);
    *value = *v ? 1 : 0;
    return MkErr(kMkNoErr);
  });
}

MkErr PrefSetBoolean(const char* section, const char* key, MkBool value) {
  return WithKey(section, key, [&](Preferences& p, const std::string& s, const std::string& k) {
    // Any nonzero value is stored as true, so it reads back as 1.
    p.SetBoolean(s, k, value != 0);
    return MkErr(kMkNoErr);
  });
}

// Filled by position; get and set alternate for each type, and the order must follow the fields of
// MkPreferenceSuite.
const MkPreferenceSuite kPreferenceTable = {PrefGetText,  PrefSetText,  PrefGetInteger, PrefSetInteger,
                                            PrefGetPoint, PrefSetPoint, PrefGetBoolean, PrefSetBoolean};

}  // namespace

const MkPreferenceSuite& PreferenceSuite() { return kPreferenceTable; }

}  // namespace adm
}  // namespace mkh
