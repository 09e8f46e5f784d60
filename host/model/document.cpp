// The art tree of the workbench host's document.
//
// Art is never freed while the document lives: Dispose detaches it and marks
// it and everything inside it !alive, so a handle the plug-in still holds
// answers kMkGoneErr. Placement checks happen before anything is allocated,
// so a refused Create or Duplicate leaves the tree and the pool as they were.
#include "document.h"

#include <algorithm>

namespace mkh {

const char* ArtTypeName(int type) {
  switch (type) {
    case kMesh: return "mesh";
    case kPath: return "path";
    case kCompound: return "compound";
    case kRaster: return "raster";
    default: return "group";
  }
}
const Art* ClipShape(const Art& art) {
  if (art.type != kGroup || !art.clip || art.children.empty()) return nullptr;
  const Art* first = art.children[0];
  return first->alive && (first->type == kPath || first->type == kCompound) ? first : nullptr;
}

namespace {

bool ValidType(int type) {
  return type == kGroup || type == kPath || type == kCompound || type == kRaster || type == kMesh;
}

bool IsContainer(const Art& art) { return art.type == kGroup || art.type == kCompound; }

}  // namespace

void FreeMeshAndRaster(Art* art) {
  art->raster.Free();
  if (!art->mesh.Made()) return;
  if (art->mesh->Pins() == 0)
    art->mesh.Free();
  else
    *art->mesh = Mesh();
}

namespace {

// Where new art goes: the parent's child list and the index to insert at.
struct Slot {
  Art* parent = nullptr;  // the container, &root for the layer
  size_t index = 0;
};

// Removed art keeps its record (stale handles must find it) but not its
// content: every suite call checks alive before it reads a mesh, a path or
// pixels, so those go at once and a long session does not keep them.
void MarkGone(Art* art) {
  art->alive = false;
  FreeMeshAndRaster(art);
  art->path = Path();
  for (Art* child : art->children) MarkGone(child);
}

// Finds where art of `type` goes for a placement relative to reference;
// kMkBadArgumentErr for a placement that does not fit, kMkGoneErr for a
// reference that was disposed.
MkErr FindSlot(Document& doc, int type, int placement, Art* reference, Slot* slot) {
  if (placement < kMkPlaceAbove || placement > kMkPlaceAboveAll) return kMkBadArgumentErr;
  if (placement == kMkPlaceAboveAll) {
    *slot = {&doc.root, 0};
    return kMkNoErr;
  }
  if (!reference) return kMkBadArgumentErr;
  if (!reference->alive) return kMkGoneErr;
  // The reference must hang in this document's tree.
  const Art* top = reference;
  while (top->parent) top = top->parent;
  const auto& layer = doc.root.children;
  if (top != &doc.root && std::find(layer.begin(), layer.end(), top) == layer.end()) return kMkBadArgumentErr;

  Slot s;
  if (placement == kMkPlaceInsideOnTop || placement == kMkPlaceInsideOnBottom) {
    if (reference != &doc.root && !IsContainer(*reference)) return kMkBadArgumentErr;
    s.parent = reference;
    s.index = placement == kMkPlaceInsideOnTop ? 0 : reference->children.size();
  } else {
    if (reference == &doc.root) return kMkBadArgumentErr;
    s.parent = reference->parent ? reference->parent : &doc.root;
    auto& siblings = s.parent->children;
    size_t at = size_t(std::find(siblings.begin(), siblings.end(), reference) - siblings.begin());
    if (at == siblings.size()) return kMkBadArgumentErr;
    s.index = placement == kMkPlaceAbove ? at : at + 1;
  }
  // A compound path holds paths only.
  if (s.parent->type == kCompound && type != kPath) return kMkBadArgumentErr;
  // Nothing goes above a clip group's shape: it would take the shape's place
  // and the group would stop clipping.
  if (s.index == 0 && ClipShape(*s.parent)) s.index = 1;
  *slot = s;
  return kMkNoErr;
}

void Insert(Document& doc, Art* art, const Slot& slot) {
  art->parent = slot.parent == &doc.root ? nullptr : slot.parent;
  auto& list = slot.parent->children;
  list.insert(list.begin() + std::ptrdiff_t(slot.index), art);
}

// A deep copy of source with fresh pool entries, not yet in the tree.
Art* CopyTree(Document& doc, const Art& source, Art* parent) {
  doc.pool.push_back(std::make_unique<Art>(source));
  Art* copy = doc.pool.back().get();
  copy->parent = parent;
  copy->children.clear();
  for (const Art* child : source.children)
    if (child->alive) copy->children.push_back(CopyTree(doc, *child, copy));
  return copy;
}

void CollectSelected(const Document& doc, const Art& parent, int type, std::vector<Art*>* out) {
  for (Art* child : parent.children) {
    if (!child->alive) continue;
    if (child->type == type && doc.IsSelected(*child)) out->push_back(child);
    if (IsContainer(*child)) CollectSelected(doc, *child, type, out);
  }
}

void CollectAll(const Art& parent, std::vector<Art*>* out) {
  for (Art* child : parent.children) {
    if (!child->alive) continue;
    out->push_back(child);
    CollectAll(*child, out);
  }
}

}  // namespace

Document::Document() {
  root.type = kGroup;
  root.name = "layer";
}

MkErr Document::Create(int type, int placement, Art* reference, Art** out) {
  if (!out || !ValidType(type)) return kMkBadArgumentErr;
  Slot slot;
  if (MkErr err = FindSlot(*this, type, placement, reference, &slot)) return err;
  pool.push_back(std::make_unique<Art>());
  Art* art = pool.back().get();
  art->type = type;
  Insert(*this, art, slot);
  *out = art;
  return kMkNoErr;
}

MkErr Document::Duplicate(Art* art, int placement, Art* reference, Art** out) {
  if (!art || !out || art == &root) return kMkBadArgumentErr;
  if (!art->alive) return kMkGoneErr;
  Slot slot;
  if (MkErr err = FindSlot(*this, art->type, placement, reference, &slot)) return err;
  Art* copy = CopyTree(*this, *art, nullptr);
  Insert(*this, copy, slot);
  *out = copy;
  return kMkNoErr;
}

MkErr Document::Dispose(Art* art) {
  if (!art || art == &root) return kMkBadArgumentErr;
  if (!art->alive) return kMkGoneErr;
  Art* parent = art->parent ? art->parent : &root;
  auto& siblings = parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), art), siblings.end());
  art->parent = nullptr;
  MarkGone(art);
  return kMkNoErr;
}

Art* Document::Append(Art* parent, int type) {
  if (!parent) parent = &root;
  pool.push_back(std::make_unique<Art>());
  Art* art = pool.back().get();
  art->type = type;
  art->parent = parent == &root ? nullptr : parent;
  parent->children.push_back(art);
  return art;
}

bool Document::IsSelected(const Art& art) const {
  if (!art.alive) return false;
  switch (art.type) {
    case kMesh:
      // A mesh without vertices can only be selected as a whole.
      return art.mesh->selectedCount > 0 || (art.whole && art.mesh->liveCount == 0);
    case kPath:
      for (const PathAnchor& a : art.path.anchors)
        if (a.selected) return true;
      return art.whole && art.path.anchors.empty();
    default:
      return art.whole;
  }
}

void Document::SetSelected(Art& art, bool on) {
  art.whole = on;
  if (art.type == kMesh) art.mesh->SelectAll(on);
  if (art.type == kPath)
    for (PathAnchor& a : art.path.anchors) a.selected = on;
  for (Art* child : art.children) SetSelected(*child, on);
}

std::vector<Art*> Document::FindSelected(int type) {
  std::vector<Art*> out;
  CollectSelected(*this, root, type, &out);
  return out;
}

std::vector<Art*> Document::All() {
  std::vector<Art*> out;
  CollectAll(root, &out);
  return out;
}

}  // namespace mkh
