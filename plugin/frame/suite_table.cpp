// The suite table and its reference-counted binding.
//
// The rows are bound in table order and released in table order; the art and
// memory suites have two rows each (see frame/suites.h). Each row
// knows its slot in gSuites through a small store function, so that the
// host's untyped answer is converted to the slot's own pointer type.
#include <cstdio>
#include <type_traits>

#include "frame/frame.h"

namespace mkp {

// Calls to the host go through these slots. A slot may be used only while its row is acquired,
// that is, inside a BindSuites and UnbindSuites pair.
Suites gSuites;

namespace {

// Slot is a pointer to a member of Suites, so each instantiation is a plain function with one
// fixed target, and its address fits SuiteRow::store. The member expression yields a reference
// type, which has to be stripped before the cast.
template <auto Slot>
void Store(const void* suite) {
  using Pointer = std::remove_reference_t<decltype(gSuites.*Slot)>;
  gSuites.*Slot = static_cast<Pointer>(suite);
}

struct SuiteRow {
  const char* name;
  int32_t version;
  void (*store)(const void* suite);  // null empties the slot
};

// Order matters for error reports: a failure in one of the ten rows before admBasic shows no
// alert, because the alert itself needs that slot. A suite listed twice is acquired twice and
// therefore also released twice.
constexpr SuiteRow kSuiteTable[] = {
    {kMkBlocksSuite, kMkBlocksSuiteVersion, Store<&Suites::blocks>},
    {kMkMdMemorySuite, kMkMdMemorySuiteVersion, Store<&Suites::memoryFirst>},
    {kMkAccessSuite, kMkAccessSuiteVersion, Store<&Suites::access>},
    {kMkFixedMathSuite, kMkFixedMathSuiteVersion, Store<&Suites::fixedMath>},
    {kMkArtSuite, kMkArtSuiteVersion, Store<&Suites::artFirst>},
    {kMkUserSuite, kMkUserSuiteVersion, Store<&Suites::user>},
    {kMkUndoSuite, kMkUndoSuiteVersion, Store<&Suites::undo>},
    {kMkLibSuite, kMkLibSuiteVersion, Store<&Suites::lib>},
    {kMkMenuSuite, kMkMenuSuiteVersion, Store<&Suites::menu>},
    {kMkNotifierSuite, kMkNotifierSuiteVersion, Store<&Suites::appNotifier>},
    {kMkADMBasicSuite, kMkADMBasicSuiteVersion, Store<&Suites::admBasic>},
    {kMkADMDialogSuite, kMkADMDialogSuiteVersion, Store<&Suites::dialog>},
    {kMkADMItemSuite, kMkADMItemSuiteVersion, Store<&Suites::item>},
    {kMkADMIconSuite, kMkADMIconSuiteVersion, Store<&Suites::icon>},
    {kMkADMNotifierSuite, kMkADMNotifierSuiteVersion, Store<&Suites::notifier>},
    {kMkADMDialogGroupSuite, kMkADMDialogGroupSuiteVersion, Store<&Suites::dialogGroup>},
    {kMkADMTrackerSuite, kMkADMTrackerSuiteVersion, Store<&Suites::tracker>},
    {kMkArtSuite, kMkArtSuiteVersion, Store<&Suites::art>},
    {kMkPathSuite, kMkPathSuiteVersion, Store<&Suites::path>},
    {kMkMeshSuite, kMkMeshSuiteVersion, Store<&Suites::mesh>},
    {kMkMeshHitSuite, kMkMeshHitSuiteVersion, Store<&Suites::meshHit>},
    {kMkMeshSelectionSuite, kMkMeshSelectionSuiteVersion, Store<&Suites::selection>},
    {kMkMeshPatchSuite, kMkMeshPatchSuiteVersion, Store<&Suites::meshPatch>},
    {kMkMeshVertexSuite, kMkMeshVertexSuiteVersion, Store<&Suites::vertex>},
    {kMkMeshSegmentSuite, kMkMeshSegmentSuiteVersion, Store<&Suites::segment>},
    {kMkRasterSuite, kMkRasterSuiteVersion, Store<&Suites::raster>},
    {kMkPathStyleSuite, kMkPathStyleSuiteVersion, Store<&Suites::pathStyle>},
    {kMkArtStyleParserSuite, kMkArtStyleParserSuiteVersion, Store<&Suites::artStyleParser>},
    {kMkArtStyleSuite, kMkArtStyleSuiteVersion, Store<&Suites::artStyle>},
    {kMkGroupSuite, kMkGroupSuiteVersion, Store<&Suites::group>},
    {kMkMdMemorySuite, kMkMdMemorySuiteVersion, Store<&Suites::memory>},
    {kMkRealMathSuite, kMkRealMathSuiteVersion, Store<&Suites::math>},
    {kMkRealBezierSuite, kMkRealBezierSuiteVersion, Store<&Suites::bezier>},
    {kMkRandomSuite, kMkRandomSuiteVersion, Store<&Suites::random>},
    {kMkDocumentViewSuite, kMkDocumentViewSuiteVersion, Store<&Suites::documentView>},
    {kMkMatchingArtSuite, kMkMatchingArtSuiteVersion, Store<&Suites::matchingArt>},
    {kMkUnicodeStringSuite, kMkUnicodeStringSuiteVersion, Store<&Suites::unicodeString>},
    {kMkContextSuite, kMkContextSuiteVersion, Store<&Suites::context>},
    {kMkPreferenceSuite, kMkPreferenceSuiteVersion, Store<&Suites::preference>},
};
static_assert(sizeof kSuiteTable / sizeof kSuiteTable[0] == 39, "the suite table has 39 rows");
constexpr int kRowCount = int(sizeof kSuiteTable / sizeof kSuiteTable[0]);

int16_t gBindingCount = 0;
// Lets a release undo exactly what was acquired, also after a pass that stopped halfway.
bool gAcquired[kRowCount] = {};  // rows the last binding pass acquired and no release has undone

void AlertBindingFailure(MkErr err, const SuiteRow& row) {
  if (!gSuites.admBasic) return;
  // snprintf cuts a longer text to fit and still terminates it. The error appears as a decimal
  // number, even when it is a four-character code.
  char text[200];
  std::snprintf(text, sizeof text, "Error: %d, suite: %s, version: %d!", int(err), row.name, int(row.version));
  gSuites.admBasic->BasicShowAlert(text);
}

// Stops at the first suite the host refuses and leaves the earlier rows bound; the caller still
// has to call UnbindSuites. If row 12 fails, rows 0 to 11 are marked in gAcquired, and ReleaseRows
// later gives back just those twelve.
MkErr AcquireRows(const MkBasicSuite* basic) {
  for (int r = 0; r < kRowCount; ++r) {
    const SuiteRow& row = kSuiteTable[r];
    const void* suite = nullptr;
    MkErr err = basic->AcquireSuite(row.name, row.version, &suite);
    if (err != kMkNoErr) {
      AlertBindingFailure(err, row);
      return err;
    }
    // Stored only after success, so a refused suite leaves its slot as it was.
    row.store(suite);
    gAcquired[r] = true;
  }
  return kMkNoErr;
}

MkErr ReleaseRows(const MkBasicSuite* basic) {
  for (int r = 0; r < kRowCount; ++r) {
    if (!gAcquired[r]) continue;
    const SuiteRow& row = kSuiteTable[r];
    MkErr err = basic->ReleaseSuite(row.name, row.version);
    if (err != kMkNoErr) return err;  // this row and the later ones stay bound
    // The slot is emptied only once the host has accepted the release, which keeps slot and
    // gAcquired in step.
    row.store(nullptr);
    gAcquired[r] = false;
  }
  return kMkNoErr;
}

}  // namespace

MkErr BindSuites(const MkBasicSuite* basic) {
  MkErr err = kMkNoErr;
  // The count is tested before it moves. For two nested holds it runs 0, 1, 2, 1, 0: the first
  // bind acquires, the second only counts, the first unbind only counts, and the last one
  // releases. A null basic is therefore an error only for the outermost pair.
  if (gBindingCount == 0) err = basic ? AcquireRows(basic) : kMkBadArgumentErr;
  ++gBindingCount;
  return err;
}

MkErr UnbindSuites(const MkBasicSuite* basic) {
  MkErr err = kMkNoErr;
  if (gBindingCount == 1) err = basic ? ReleaseRows(basic) : kMkBadArgumentErr;
  --gBindingCount;
  return err;
}

int16_t BindingCount() { return gBindingCount; }

// Only the count changes; gSuites and gAcquired stay as they are. The next BindSuites then sees 0
// and acquires the whole table again.
void ResetBindingCount() { gBindingCount = 0; }

}  // namespace mkp
