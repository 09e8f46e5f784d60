// The art, path, path style, matching-art and memory suites over Document.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "access.h"

namespace mkh {
namespace suites {
namespace {

// Texts from the plug-in are read up to this many bytes.
constexpr size_t kMaxText = 1 << 16;
// Most anchors a path may be given through the suite.
constexpr int32_t kMaxAnchors = 1 << 20;

// Checked before a type reaches Document, both for new art and for match rows.
bool ValidType(int type) {
  return type == kGroup || type == kPath || type == kCompound || type == kRaster || type == kMesh;
}

// Needs a current host. Callers test for one first, directly or through a successful FindArt.
Document& Doc() { return Host::Current()->Doc(); }

// The art a handle names, or null for "none" (the layer itself is never handed out).
MkArtHandle Out(Art* art, const Document& doc) { return art && art != &doc.root ? ToHandle(art) : nullptr; }

// --- AI Art Suite -------------------------------------------------------------

// reference may be null only when placing above all art.
MkErr FindReference(int16_t placement, MkArtHandle reference, Art** ref) {
  // The range test relies on kMkPlaceAbove and kMkPlaceAboveAll being the lowest and highest
  // placement values.
  if (placement < kMkPlaceAbove || placement > kMkPlaceAboveAll) return kMkBadArgumentErr;
  *ref = nullptr;
  // A reference that is given gets looked up even for kMkPlaceAboveAll, so a stale one fails there
  // too.
  if (!reference) return placement == kMkPlaceAboveAll ? kMkNoErr : kMkBadArgumentErr;
  return FindArt(reference, ref);
}

MkErr ArtCreate(int16_t type, int16_t placement, MkArtHandle reference, MkArtHandle* art) {
  return Guard([&] {
    // Tested here because a null reference skips FindArt, and Doc() would then use a null host.
    // The MkErr casts give the lambda's returns one type, which its deduced result requires.
    if (!Host::Current()) return MkErr(kMkBadHandleErr);
    if (!art || !ValidType(type)) return MkErr(kMkBadArgumentErr);
    Art* ref = nullptr;
    if (MkErr err = FindReference(placement, reference, &ref)) return err;
    Art* made = nullptr;
    if (MkErr err = Doc().Create(type, placement, ref, &made)) return err;
    Host::Current()->Arts().Handing(made);  // asked about next, to fill it
    *art = ToHandle(made);
    return MkErr(kMkNoErr);
  });
}

MkErr ArtDuplicate(MkArtHandle art, int16_t placement, MkArtHandle reference, MkArtHandle* copy) {
  return Guard([&] {
    // A successful FindArt also proves there is a current host, so Doc() can be used after it
    // without another test.
    Art* source = nullptr;
    if (MkErr err = FindArt(art, &source)) return err;
    if (!copy) return MkErr(kMkBadArgumentErr);
    Art* ref = nullptr;
    if (MkErr err = FindReference(placement, reference, &ref)) return err;
    Art* made = nullptr;
    if (MkErr err = Doc().Duplicate(source, placement, ref, &made)) return err;
    Host::Current()->Arts().Handing(made);
    *copy = ToHandle(made);
    return MkErr(kMkNoErr);
  });
}

MkErr ArtDispose(MkArtHandle art) {
  return Guard([&] {
    Art* a = nullptr;
    if (MkErr err = FindArt(art, &a)) return err;
    // The art record outlives disposal, so a later lookup of this handle can answer kMkGoneErr.
    return Doc().Dispose(a);
  });
}

MkErr ArtGetType(MkArtHandle art, int16_t* type) {
  return Guard([&] {
    Art* a = nullptr;
    if (MkErr err = FindArt(art, &a)) return err;
    if (!type) return MkErr(kMkBadArgumentErr);
    *type = int16_t(a->type);
    return MkErr(kMkNoErr);
  });
}

MkErr ArtGetParent(MkArtHandle art, MkArtHandle* parent) {
  return Guard([&] {
    Art* a = nullptr;
    // Art directly under the layer gets a null parent with kMkNoErr, because Out hides the root.
    if (MkErr err = FindArt(art, &a)) return err;
    if (!parent) return MkErr(kMkBadArgumentErr);
    *parent = Out(a->parent, Doc());
    return MkErr(kMkNoErr);
  });
}

MkErr ArtGetFirstChild(MkArtHandle art, MkArtHandle* child) {
  return Guard([&] {
    Art* a = nullptr;
    if (MkErr err = FindArt(art, &a)) return err;
    if (!child) return MkErr(kMkBadArgumentErr);
    *child = nullptr;
    if (!a->children.empty()) {
      // Gives ArtGetNextSibling its starting index, so a walk begun here needs no search.
      a->children.front()->siblingHint = 0;
      Host::Current()->Arts().Handing(a->children.front());
      *child = ToHandle(a->children.front());
    }
    return MkErr(kMkNoErr);
  });
}

MkErr ArtGetNextSibling(MkArtHandle art, MkArtHandle* next) {
  return Guard([&] {
    Art* a = nullptr;
    if (MkErr err = FindArt(art, &a)) return err;
    if (!next) return MkErr(kMkBadArgumentErr);
    // Art without a parent is looked for among the root's children.
    const auto& siblings = a->parent ? a->parent->children : Doc().root.children;
    size_t at = a->siblingHint;
    // The hint is only a guess, since inserting or removing siblings shifts positions. With a hint
    // of 3 and two arts inserted in front, siblings[3] is another art and the search finds 5. If
    // the art is not in the list, the index becomes the size and the answer is null.
    if (at >= siblings.size() || siblings[at] != a)
      at = size_t(std::find(siblings.begin(), siblings.end(), a) - siblings.begin());
    *next = nullptr;
    if (at + 1 < siblings.size()) {
      // Passing the index on to the next sibling keeps a whole walk linear; searching at each step
      // would make it quadratic. Keep both hints in step with the list positions.
      a->siblingHint = at;
      siblings[at + 1]->siblingHint = at + 1;
      Host::Current()->Arts().Handing(siblings[at + 1]);
      *next = ToHandle(siblings[at + 1]);
    }
    return MkErr(kMkNoErr);
  });
}

MkErr ArtGetAttributes(MkArtHandle art, int32_t which, int32_t* value) {
  return Guard([&] {
    Art* a = nullptr;
    if (MkErr err = FindArt(art, &a)) return err;
    // which must be exactly kMkArtSelected; combining it with another bit is refused.
    if (!value || which != kMkArtSelected) return MkErr(kMkBadArgumentErr);
    *value = Doc().IsSelected(*a) ? kMkArtSelected : 0;
    return MkErr(kMkNoErr);
  });
}

MkErr ArtSetAttributes(MkArtHandle art, int32_t which, int32_t value) {
  return Guard([&] {
    Art* a = nullptr;
    if (MkErr err = FindArt(art, &a)) return err;
    if (which != kMkArtSelected) return MkErr(kMkBadArgumentErr);
    // Any nonzero value selects, not just the kMkArtSelected bit.
    Doc().SetSelected(*a, value != 0);
    return MkErr(kMkNoErr);
  });
}

MkErr ArtGetName(MkArtHandle art, char* name, int32_t size) {
  return Guard([&] {
    Art* a = nullptr;
    if (MkErr err = FindArt(art, &a)) return err;
    if (!name || size < 1) return MkErr(kMkBadArgumentErr);
    // A long name is cut without an error: 10 bytes into size 5 gives 4 bytes and the terminator.
    // The cut counts bytes, not characters.
    size_t n = std::min(a->name.size(), size_t(size) - 1);
    std::memcpy(name, a->name.data(), n);
    name[n] = 0;
    return MkErr(kMkNoErr);
  });
}

MkErr ArtSetName(MkArtHandle art, const char* name) {
  return Guard([&] {
    Art* a = nullptr;
    if (MkErr err = FindArt(art, &a)) return err;
    if (!name) return MkErr(kMkBadArgumentErr);
    size_t n = strnlen(name, kMaxText);
    // Reaching the limit means no terminator was seen, so the longest accepted name has 65535
    // bytes. An empty name is allowed.
    if (n == kMaxText) return MkErr(kMkBadArgumentErr);
    a->name.assign(name, n);
    return MkErr(kMkNoErr);
  });
}

// Slots are filled by position. ArtGetParent, ArtGetFirstChild and ArtGetNextSibling share a
// signature, so swapping them would compile and answer wrongly.
const MkArtSuite kArtTable = {ArtCreate,        ArtDuplicate,      ArtDispose,       ArtGetType,
                              ArtGetParent,     ArtGetFirstChild,  ArtGetNextSibling, ArtGetAttributes,
                              ArtSetAttributes, ArtGetName,        ArtSetName};

// --- AI Path Suite --------------------------------------------------------------

MkErr FindPath(MkArtHandle h, Path** path) {
  // The path handed back lies inside the art record, so edits through it change the document
  // directly.
  Art* a = nullptr;
  if (MkErr err = FindArtOfType(h, kPath, &a)) return err;
  *path = &a->path;
  return kMkNoErr;
}

MkPathAnchor ToAnchor(const PathAnchor& a) { return {ToReal(a.at), ToReal(a.in), ToReal(a.out), a.corner ? 1 : 0}; }

bool FiniteAnchor(const MkPathAnchor& a) { return Finite(a.p) && Finite(a.in) && Finite(a.out); }

// Writes the geometry of a boundary anchor; the selection stays the path's.
void Assign(PathAnchor* to, const MkPathAnchor& from) {
  to->at = ToPt(from.p);
  to->in = ToPt(from.in);
  to->out = ToPt(from.out);
  to->corner = from.corner != 0;
}

// first .. first + count lies inside 0 .. size.
bool RangeInside(int32_t first, int32_t count, size_t size) {
  // The sum is taken in 64 bits because first 2147483647 plus count 1 would overflow int32_t. An
  // empty range at first == size is allowed.
  return first >= 0 && count >= 0 && int64_t(first) + count <= int64_t(size);
}

MkErr PathGetAnchorCount(MkArtHandle path, int32_t* count) {
  return Guard([&] {
    Path* p = nullptr;
    if (MkErr err = FindPath(path, &p)) return err;
    if (!count) return MkErr(kMkBadArgumentErr);
    *count = int32_t(p->anchors.size());
    return MkErr(kMkNoErr);
  });
}

MkErr PathSetAnchorCount(MkArtHandle path, int32_t count) {
  return Guard([&] {
    Path* p = nullptr;
    if (MkErr err = FindPath(path, &p)) return err;
    if (count < 0 || count > kMaxAnchors) return MkErr(kMkBadArgumentErr);
    // Growing from 2 anchors to 5 appends three copies of the last one; an empty path grows by
    // default anchors. Shrinking drops anchors from the end. The fill is a copy, so clearing its
    // selection leaves the real last anchor as it was.
    PathAnchor fill = p->anchors.empty() ? PathAnchor{} : p->anchors.back();
    fill.selected = false;
    p->anchors.resize(size_t(count), fill);
    return MkErr(kMkNoErr);
  });
}

MkErr PathGetAnchors(MkArtHandle path, int32_t first, int32_t count, MkPathAnchor* anchors) {
  return Guard([&] {
    Path* p = nullptr;
    if (MkErr err = FindPath(path, &p)) return err;
    // A null array is accepted only with count 0, which then succeeds without writing.
    if (!RangeInside(first, count, p->anchors.size()) || (count > 0 && !anchors)) return MkErr(kMkBadArgumentErr);
    for (int32_t k = 0; k < count; ++k) anchors[k] = ToAnchor(p->anchors[size_t(first + k)]);
    return MkErr(kMkNoErr);
  });
}

MkErr PathSetAnchors(MkArtHandle path, int32_t first, int32_t count, const MkPathAnchor* anchors) {
  return Guard([&] {
    Path* p = nullptr;
    if (MkErr err = FindPath(path, &p)) return err;
    if (!RangeInside(first, count, p->anchors.size()) || (count > 0 && !anchors)) return MkErr(kMkBadArgumentErr);
    // The whole input is checked before the first write, so a bad anchor leaves the path
    // unchanged.
    for (int32_t k = 0; k < count; ++k)
      if (!FiniteAnchor(anchors[k])) return MkErr(kMkBadArgumentErr);
    for (int32_t k = 0; k < count; ++k) Assign(&p->anchors[size_t(first + k)], anchors[k]);
    return MkErr(kMkNoErr);
  });
}

MkErr PathInsertAnchors(MkArtHandle path, int32_t after, int32_t count, const MkPathAnchor* anchors) {
  return Guard([&] {
    Path* p = nullptr;
    if (MkErr err = FindPath(path, &p)) return err;
    int64_t size = int64_t(p->anchors.size());
    // after is the index the new anchors follow: -1 puts them in front and size - 1 appends them.
    // size is 64 bits wide, so size + count cannot overflow before the limit test.
    if (after < -1 || after >= size || count < 0 || size + count > kMaxAnchors || (count > 0 && !anchors))
      return MkErr(kMkBadArgumentErr);
    // Anchors are converted into a separate vector first, so a non-finite one is refused before
    // the path is touched.
    std::vector<PathAnchor> fresh(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
      if (!FiniteAnchor(anchors[k])) return MkErr(kMkBadArgumentErr);
      Assign(&fresh[size_t(k)], anchors[k]);
    }
    // With after 1 in a path of 4, insertion happens at index 2, ahead of the old third anchor.
    p->anchors.insert(p->anchors.begin() + (after + 1), fresh.begin(), fresh.end());
    return MkErr(kMkNoErr);
  });
}

MkErr PathGetBezier(MkArtHandle path, int32_t k, MkBezier* bezier) {
  return Guard([&] {
    Path* p = nullptr;
    if (MkErr err = FindPath(path, &p)) return err;
    int64_t n = int64_t(p->anchors.size());
    // Four anchors make 3 pieces when open and 4 when closed. A single anchor makes none, even on
    // a closed path.
    int64_t pieces = n < 2 ? 0 : p->closed ? n : n - 1;
    if (!bezier || k < 0 || k >= pieces) return MkErr(kMkBadArgumentErr);
    // The piece leaves a through its out point and reaches b through its in point.
    const PathAnchor& a = p->anchors[size_t(k)];
    // Wraps for the closing piece: with 4 anchors and k = 3, (3 + 1) % 4 leads back to anchor 0.
    // On an open path the check above stops k before that.
    const PathAnchor& b = p->anchors[size_t((k + 1) % n)];
    *bezier = {ToReal(a.at), ToReal(a.out), ToReal(b.in), ToReal(b.at)};
    return MkErr(kMkNoErr);
  });
}

MkErr PathGetAnchorSelection(MkArtHandle path, int32_t index, int32_t* selected) {
  return Guard([&] {
    Path* p = nullptr;
    if (MkErr err = FindPath(path, &p)) return err;
    // A range of one anchor, so a negative index and index == size both fail.
    if (!selected || !RangeInside(index, 1, p->anchors.size())) return MkErr(kMkBadArgumentErr);
    *selected = p->anchors[size_t(index)].selected ? 1 : 0;
    return MkErr(kMkNoErr);
  });
}

MkErr PathGetClosed(MkArtHandle path, MkBool* closed) {
  return Guard([&] {
    Path* p = nullptr;
    if (MkErr err = FindPath(path, &p)) return err;
    if (!closed) return MkErr(kMkBadArgumentErr);
    *closed = p->closed ? 1 : 0;
    return MkErr(kMkNoErr);
  });
}

MkErr PathSetClosed(MkArtHandle path, MkBool closed) {
  return Guard([&] {
    Path* p = nullptr;
    if (MkErr err = FindPath(path, &p)) return err;
    // No anchors are added or removed; the flag changes how many pieces PathGetBezier accepts.
    p->closed = closed != 0;
    return MkErr(kMkNoErr);
  });
}

const MkPathSuite kPathTable = {PathGetAnchorCount, PathSetAnchorCount,     PathGetAnchors,
                                PathSetAnchors,     PathInsertAnchors,      PathGetBezier,
                                PathGetAnchorSelection, PathGetClosed,      PathSetClosed};

// --- AI Path Style Suite --------------------------------------------------------

MkErr FindStyled(MkArtHandle h, Style** style) {
  Art* a = nullptr;
  if (MkErr err = FindArt(h, &a)) return err;
  // Groups and meshes are refused as bad handles, though their art may be alive.
  if (a->type != kPath && a->type != kCompound && a->type != kRaster) return kMkBadHandleErr;
  *style = &a->style;
  return kMkNoErr;
}

MkErr PathGetStyle(MkArtHandle art, MkPathStyle* style) {
  return Guard([&] {
    Style* s = nullptr;
    if (MkErr err = FindStyled(art, &s)) return err;
    if (!style) return MkErr(kMkBadArgumentErr);
    *style = MkPathStyle{};
    // The struct was reset just above, so members not set here hold their default rather than the
    // caller's old contents.
    style->fillPaint = s->fillPaint ? 1 : 0;
    style->fillColor = s->fill;
    style->strokePaint = s->strokePaint ? 1 : 0;
    style->strokeColor = s->stroke;
    style->strokeWidth = MkReal(s->width);
    style->lineCap = s->cap;
    return MkErr(kMkNoErr);
  });
}

MkErr PathSetStyle(MkArtHandle art, const MkPathStyle* style) {
  return Guard([&] {
    Style* s = nullptr;
    if (MkErr err = FindStyled(art, &s)) return err;
    // Both colors must be valid even when their paint flag is off, so an unused color still needs
    // a known kind and finite channels. The checks come before the writes, so a refused style
    // changes nothing.
    if (!style || !ValidColor(style->fillColor) || !ValidColor(style->strokeColor) ||
        !Finite(style->strokeWidth) || style->strokeWidth < 0 || style->lineCap < kMkButtCap ||
        style->lineCap > kMkSquareCap)
      return MkErr(kMkBadArgumentErr);
    s->fillPaint = style->fillPaint != 0;
    // ValidColor has already ruled out unknown kinds and non-finite channels, so ClampColor gets
    // only finite ones.
    s->fill = ClampColor(style->fillColor);
    s->strokePaint = style->strokePaint != 0;
    s->stroke = ClampColor(style->strokeColor);
    s->width = style->strokeWidth;
    s->cap = style->lineCap;
    return MkErr(kMkNoErr);
  });
}

const MkPathStyleSuite kPathStyleTable = {PathGetStyle, PathSetStyle};

// --- AI Matching Art Suite and AI MdMemory Suite -----------------------------------

// The art one row asks for: whichAttr bit 1 asks for the selection state attr
// gives; without it every art of the type matches.
std::vector<Art*> MatchRow(Document& doc, const MkArtMatchSpec& row) {
  // attr counts only when its bit is set in whichAttr: a set attr bit means selected art, a clear
  // one means unselected art.
  if (row.whichAttr & kMkArtSelected) {
    if (row.attr & kMkArtSelected) return doc.FindSelected(row.type);
    std::vector<Art*> out;
    for (Art* a : doc.All())
      if (a->type == row.type && !doc.IsSelected(*a)) out.push_back(a);
    return out;
  }
  std::vector<Art*> out;
  for (Art* a : doc.All())
    if (a->type == row.type) out.push_back(a);
  return out;
}

MkErr FindMatchingArt(const MkArtMatchSpec* specs, int16_t count, MkArtList* list, int32_t* found) {
  return Guard([&] {
    Host* host = Host::Current();
    if (!host) return MkErr(kMkBadHandleErr);
    if (!list || !found || count < 0 || (count > 0 && !specs)) return MkErr(kMkBadArgumentErr);
    *list = nullptr;
    *found = 0;
    // Rows are checked before the search starts. The outputs were cleared first, so a bad row
    // leaves a null list and a count of 0.
    for (int k = 0; k < count; ++k)
      if (!ValidType(specs[k].type) || (specs[k].whichAttr & ~kMkArtSelected)) return MkErr(kMkBadArgumentErr);
    Document& doc = host->Doc();
    std::vector<Art*> matched;
    // A single row keeps the order MatchRow gives and skips the set. With count 0 nothing matches.
    if (count == 1) {
      matched = MatchRow(doc, specs[0]);
    } else if (count > 1) {
      // Several rows: their union, put back into stacking order.
      std::unordered_set<Art*> any;
      // The set keeps art that fits two rows from being listed twice, but it has no useful order,
      // hence the second pass over doc.All().
      for (int k = 0; k < count; ++k)
        for (Art* a : MatchRow(doc, specs[k])) any.insert(a);
      for (Art* a : doc.All())
        if (any.count(a)) matched.push_back(a);
    }
    // No match is a success with a null list. No record is taken from the pool, so there is
    // nothing to give back.
    if (matched.empty()) return MkErr(kMkNoErr);
    ArtListHandle* r = host->HandleTable().artLists.Acquire();
    // The record may have served an earlier list; clearing drops its entries but keeps the
    // capacity.
    r->storage.clear();
    for (Art* a : matched) r->storage.push_back(ToHandle(a));
    // Taken only after the last push_back, since growing the vector can move its array and leave
    // items dangling.
    r->items = r->storage.data();
    *list = reinterpret_cast<MkArtList>(r);
    *found = int32_t(matched.size());
    return MkErr(kMkNoErr);
  });
}

// A null list is what a lookup that found nothing leaves: nothing to dispose.
MkErr DisposeArtList(MkArtList list) {
  return Guard([&] {
    Host* host = Host::Current();
    if (!host) return MkErr(kMkBadHandleErr);
    if (!list) return MkErr(kMkNoErr);
    ArtListHandle* r = nullptr;
    // Disposing of the same list twice gives kMkReleasedErr here, as long as the record has not
    // been reused for a new list.
    if (MkErr err = host->HandleTable().artLists.Find(list, &r)) return err;
    // The record stays readable after release, so a stale list shows a null array instead of old
    // art handles. This must come before Release, which makes the record available again.
    r->items = nullptr;
    r->storage.clear();
    return host->HandleTable().artLists.Release(list);
  });
}

const MkMatchingArtSuite kMatchingTable = {FindMatchingArt};
const MkMdMemorySuite kMemoryTable = {DisposeArtList};

}  // namespace

// These references point at constant tables with static storage, so callers may keep them while
// the program runs.
const MkArtSuite& ArtSuite() { return kArtTable; }
const MkPathSuite& PathSuite() { return kPathTable; }
const MkPathStyleSuite& PathStyleSuite() { return kPathStyleTable; }
const MkMatchingArtSuite& MatchingArtSuite() { return kMatchingTable; }
const MkMdMemorySuite& MdMemorySuite() { return kMemoryTable; }

}  // namespace suites
}  // namespace mkh
