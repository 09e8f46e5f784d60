// The basic suite: binding suites by exact name and version, refusing the
// ones a test or the environment asks to refuse, and counting what is bound.
#include "suites/host.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "adm/adm.h"
#include "suites/access.h"
#include "suites/app_suites.h"
#include "suites/handles.h"

namespace mkh {

namespace detail {
Host* gCurrentHost = nullptr;
Handles* gCurrentHandles = nullptr;
}  // namespace detail

namespace {

struct SuiteEntry {
  const char* name;
  int32_t version;
  const void* table;
};

std::vector<SuiteEntry> BuildSuiteTable() {
  using namespace suites;
  return {
      {kMkMeshSuite, kMkMeshSuiteVersion, &MeshSuite()},
      {kMkMeshSelectionSuite, kMkMeshSelectionSuiteVersion, &MeshSelectionSuite()},
      {kMkMeshVertexSuite, kMkMeshVertexSuiteVersion, &MeshVertexSuite()},
      {kMkMeshSegmentSuite, kMkMeshSegmentSuiteVersion, &MeshSegmentSuite()},
      {kMkArtSuite, kMkArtSuiteVersion, &ArtSuite()},
      {kMkPathSuite, kMkPathSuiteVersion, &PathSuite()},
      {kMkPathStyleSuite, kMkPathStyleSuiteVersion, &PathStyleSuite()},
      {kMkMatchingArtSuite, kMkMatchingArtSuiteVersion, &MatchingArtSuite()},
      {kMkMdMemorySuite, kMkMdMemorySuiteVersion, &MdMemorySuite()},
      {kMkRealMathSuite, kMkRealMathSuiteVersion, &RealMathSuite()},
      {kMkRealBezierSuite, kMkRealBezierSuiteVersion, &RealBezierSuite()},
      {kMkRasterSuite, kMkRasterSuiteVersion, &RasterSuite()},
      {kMkADMDialogSuite, kMkADMDialogSuiteVersion, &adm::DialogSuite()},
      {kMkADMItemSuite, kMkADMItemSuiteVersion, &adm::ItemSuite()},
      {kMkADMNotifierSuite, kMkADMNotifierSuiteVersion, &adm::NotifierSuite()},
      {kMkADMTrackerSuite, kMkADMTrackerSuiteVersion, &adm::TrackerSuite()},
      {kMkADMDialogGroupSuite, kMkADMDialogGroupSuiteVersion, &adm::DialogGroupSuite()},
      {kMkADMBasicSuite, kMkADMBasicSuiteVersion, &adm::BasicSuite()},
      {kMkContextSuite, kMkContextSuiteVersion, &adm::ContextSuite()},
      {kMkBlocksSuite, kMkBlocksSuiteVersion, &adm::BlocksSuite()},
      {kMkAccessSuite, kMkAccessSuiteVersion, &adm::AccessSuite()},
      {kMkMenuSuite, kMkMenuSuiteVersion, &adm::MenuSuite()},
      {kMkNotifierSuite, kMkNotifierSuiteVersion, &adm::AppNotifierSuite()},
      {kMkPreferenceSuite, kMkPreferenceSuiteVersion, &adm::PreferenceSuite()},
      {kMkLibSuite, kMkLibSuiteVersion, &LibSuite()},
      {kMkUserSuite, kMkUserSuiteVersion, &UserSuite()},
      {kMkFixedMathSuite, kMkFixedMathSuiteVersion, &FixedMathSuite()},
      {kMkUndoSuite, kMkUndoSuiteVersion, &UndoSuite()},
      {kMkADMIconSuite, kMkADMIconSuiteVersion, &IconSuite()},
      {kMkMeshHitSuite, kMkMeshHitSuiteVersion, &MeshHitSuite()},
      {kMkMeshPatchSuite, kMkMeshPatchSuiteVersion, &MeshPatchSuite()},
      {kMkArtStyleParserSuite, kMkArtStyleParserSuiteVersion, &ArtStyleParserSuite()},
      {kMkArtStyleSuite, kMkArtStyleSuiteVersion, &ArtStyleSuite()},
      {kMkGroupSuite, kMkGroupSuiteVersion, &GroupSuite()},
      {kMkRandomSuite, kMkRandomSuiteVersion, &RandomSuite()},
      {kMkDocumentViewSuite, kMkDocumentViewSuiteVersion, &DocumentViewSuite()},
      {kMkUnicodeStringSuite, kMkUnicodeStringSuiteVersion, &UnicodeStringSuite()},
  };
}

const std::vector<SuiteEntry>& SuiteTable() {
  static const std::vector<SuiteEntry> table = BuildSuiteTable();
  return table;
}

// Suite names are C strings from the plug-in: read at most this many bytes.
constexpr size_t kMaxName = 256;

bool ReadName(const char* name, std::string* out) {
  if (!name) return false;
  size_t n = strnlen(name, kMaxName);
  if (n == kMaxName) return false;
  out->assign(name, n);
  return true;
}

MkErr BasicAcquire(const char* name, int32_t version, const void** suite) {
  return suites::Guard([&] {
    Host* h = Host::Current();
    if (!h) return MkErr(kMkBadHandleErr);
    return h->AcquireSuite(name, version, suite);
  });
}

MkErr BasicRelease(const char* name, int32_t version) {
  return suites::Guard([&] {
    Host* h = Host::Current();
    if (!h) return MkErr(kMkBadHandleErr);
    return h->ReleaseSuite(name, version);
  });
}

MkBool BasicIsEqual(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

const MkBasicSuite kBasic = {BasicAcquire, BasicRelease, BasicIsEqual};

// CODE of MKHOST_REFUSE_SUITE: a decimal number or four characters.
bool ParseCode(const std::string& text, MkErr* code) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end == 0 && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) {
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *code = MkErr(v);
    return true;
  }
  if (text.size() != 4) return false;
  *code = MK_FOURCC(uint8_t(text[0]), uint8_t(text[1]), uint8_t(text[2]), uint8_t(text[3]));
  return true;
}

}  // namespace

Host::Host(Document* doc)
    : doc_(doc),
      adm_(std::make_unique<adm::State>()),
      handles_(std::make_unique<Handles>()),
      arts_(std::make_unique<ArtRegistry>(doc)) {
  adm_->log = &log_;
  detail::gCurrentHost = this;
  detail::gCurrentHandles = handles_.get();
}

Host::~Host() {
  if (detail::gCurrentHost == this) {
    detail::gCurrentHost = nullptr;
    detail::gCurrentHandles = nullptr;
  }
}

const MkBasicSuite* Host::Basic() const { return &kBasic; }

std::map<std::string, int> Host::LiveHandles() const { return handles_->Live(); }
int Host::LiveHandleCount() const { return handles_->LiveCount(); }

void Host::RefuseSuite(const std::string& name, MkErr code) {
  // A refusal must fail: code 0 would report success with no table.
  refused_[name] = code == kMkNoErr ? kHostRefusedErr : code;
}

void Host::RefuseSuiteFromEnvironment() {
  const char* env = std::getenv("MKHOST_REFUSE_SUITE");
  if (!env || !*env) return;
  std::string spec = env;
  MkErr code = kHostRefusedErr;
  // Suite names hold no colon, so the last colon starts the code.
  size_t colon = spec.rfind(':');
  if (colon != std::string::npos) {
    MkErr parsed;
    if (ParseCode(spec.substr(colon + 1), &parsed)) code = parsed;
    spec.resize(colon);
  }
  if (!spec.empty()) RefuseSuite(spec, code);
}

std::map<std::string, int> Host::AcquiredSuites() const { return acquired_; }

MkErr Host::AcquireSuite(const char* name, int32_t version, const void** suite) {
  if (!suite) return kMkBadArgumentErr;
  *suite = nullptr;
  std::string n;
  if (!ReadName(name, &n)) return kMkBadArgumentErr;
  if (auto r = refused_.find(n); r != refused_.end()) return r->second;
  for (const SuiteEntry& e : SuiteTable()) {
    if (n == e.name && version == e.version) {
      *suite = e.table;
      ++acquired_[n];
      return kMkNoErr;
    }
  }
  return kMkUnknownSuiteErr;
}

MkErr Host::ReleaseSuite(const char* name, int32_t version) {
  std::string n;
  if (!ReadName(name, &n)) return kMkBadArgumentErr;
  bool known = false;
  for (const SuiteEntry& e : SuiteTable()) known = known || (n == e.name && version == e.version);
  if (!known) return kMkUnknownSuiteErr;
  auto it = acquired_.find(n);
  if (it == acquired_.end()) return kMkReleasedErr;
  if (--it->second == 0) acquired_.erase(it);
  return kMkNoErr;
}

bool Host::Click(const std::string& dialogName, int32_t itemId, uint32_t modifiers) {
  clickFailure_.clear();
  try {
    return adm_->Click(dialogName, itemId, modifiers);
  } catch (const std::exception& e) {
    clickFailure_ = std::string("the click failed: ") + e.what();
  } catch (...) {
    clickFailure_ = "the click failed";
  }
  adm_->modifiers = 0;
  return false;
}

std::string Host::ClickRefusal(const std::string& dialogName) const {
  if (!clickFailure_.empty()) return clickFailure_;
  const adm::Dialog* d = adm_->DialogByName(dialogName);
  if (!d) return "the palette is not open: the plug-in did not create it";
  if (!d->visible) return "the palette is hidden: show it with the menu item first";
  return "the palette has no such button";
}

}  // namespace mkh
