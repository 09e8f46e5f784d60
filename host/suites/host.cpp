// The basic suite: binding suites by exact name and version from the table
// of every suite the host implements, and counting what is bound.
#include "host.h"

#include <cstring>

#include "access.h"
#include "adm/adm.h"
#include "suites/app_suites.h"

namespace mkh {

namespace {

// The table pointer is untyped because each suite has a struct type of its own. Name and version
// together tell the plug-in which type to cast it back to.
struct SuiteEntry {
  const char* name;
  int32_t version;
  const void* table;
};

// Each row keeps the address of what the accessor returns by reference, so that object must
// outlive the table. A new suite can be bound once it has a row here.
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

// The table is built on the first call and then shared. Waiting until then keeps the accessors
// from running during static initialisation, when constants in other source files may not be
// ready.
const std::vector<SuiteEntry>& SuiteTable() {
  static const std::vector<SuiteEntry> table = BuildSuiteTable();
  return table;
}

// Suite names are C strings from the plug-in: read at most this many bytes.
constexpr size_t kMaxName = 256;

// Leaves out untouched on failure. A name of 255 bytes is the longest accepted: with no terminator
// in the first 256 bytes strnlen returns 256 and the name is refused, not cut short.
bool ReadName(const char* name, std::string* out) {
  if (!name) return false;
  size_t n = strnlen(name, kMaxName);
  if (n == kMaxName) return false;
  out->assign(name, n);
  return true;
}

// A suite slot is a plain function with no object behind it, so the host is looked up on each
// call.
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

// Null equals only null. Two real strings must be zero-terminated and are compared byte by byte,
// so case matters.
MkBool BasicIsEqual(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

// Filled by position: the order must match the members of MkBasicSuite.
const MkBasicSuite kBasic = {BasicAcquire, BasicRelease, BasicIsEqual};

}  // namespace

// Every Host hands out the same table; its calls act on the current host, not on the one asked
// here.
const MkBasicSuite* Host::Basic() const { return &kBasic; }

MkErr Host::AcquireSuite(const char* name, int32_t version, const void** suite) {
  // Checked first, so that the pointer can be cleared next and every later failure leaves the
  // caller with null.
  if (!suite) return kMkBadArgumentErr;
  *suite = nullptr;
  std::string n;
  if (!ReadName(name, &n)) return kMkBadArgumentErr;
  // Refusals go by name alone and come before the table, so one entry covers every version of that
  // suite.
  if (auto r = refused_.find(n); r != refused_.end()) return r->second;
  for (const SuiteEntry& e : SuiteTable()) {
    // No nearest version is tried: a newer or older number is unknown.
    if (n == e.name && version == e.version) {
      *suite = e.table;
      // A first acquire creates the entry at zero and raises it to one. The count is per name, not
      // per version.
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
  // An unknown pair is told apart from a known suite that is not bound at present, which answers
  // kMkReleasedErr below.
  for (const SuiteEntry& e : SuiteTable()) known = known || (n == e.name && version == e.version);
  if (!known) return kMkUnknownSuiteErr;
  auto it = acquired_.find(n);
  if (it == acquired_.end()) return kMkReleasedErr;
  // Dropping the entry at zero means that a stored count is at least one. After two acquires, two
  // releases succeed and a third answers kMkReleasedErr.
  if (--it->second == 0) acquired_.erase(it);
  return kMkNoErr;
}

}  // namespace mkh
