// The four mesh suites over Mesh. Every slot checks its handles first (a
// removed vertex or segment answers kMkGoneErr, a released handle
// kMkReleasedErr), then its indices against the mesh as it is now, and only
// then touches the model.
#include <cmath>

#include "access.h"

namespace mkh {
namespace suites {
namespace {

// Largest grid MeshInitGrid builds, and most knots one call inserts: far
// beyond any real mesh, small enough that a wild argument cannot exhaust memory.
constexpr int kMaxGridSide = 4096;
// Tighter than the side limit alone: a grid 4096 cells long may be at most 256 wide, since 4096
// times 256 is exactly 1 << 20.
constexpr long kMaxGridCells = 1L << 20;
constexpr int kMaxKnotsAtOnce = 4096;

// Callers test the result as a condition, which relies on kMkNoErr being zero.
MkErr FindMesh(MkArtHandle h, Art** art) { return FindArtOfType(h, kMesh, art); }

// --- AI Mesh Suite -----------------------------------------------------------

MkErr MeshGetSize(MkArtHandle mesh, int32_t* iSize, int32_t* jSize) {
  // Sizes count cells, not node lines: a mesh of 2 by 3 has 3 by 4 nodes, 12 in all.
  return Guard([&] {
    Art* art = nullptr;
    if (MkErr err = FindMesh(mesh, &art)) return err;
    if (!iSize || !jSize) return MkErr(kMkBadArgumentErr);
    *iSize = art->mesh->iSize;
    *jSize = art->mesh->jSize;
    return MkErr(kMkNoErr);
  });
}

// The handle records the art and no list of vertices, so it is a live view: later selection
// changes in the mesh show through it. The caller gives it back with SelectionRelease.
MkErr MeshGetSelection(MkArtHandle mesh, MkMeshSelection* selection) {
  return Guard([&] {
    Art* art = nullptr;
    if (MkErr err = FindMesh(mesh, &art)) return err;
    if (!selection) return MkErr(kMkBadArgumentErr);
    SelectionHandle* r = Host::Current()->HandleTable().selections.Acquire();
    r->art = art;
    *selection = reinterpret_cast<MkMeshSelection>(r);
    return MkErr(kMkNoErr);
  });
}

MkErr MeshGetNode(MkArtHandle mesh, int32_t i, int32_t j, MkMeshVertex* vertex) {
  return Guard([&] {
    Art* art = nullptr;
    if (MkErr err = FindMesh(mesh, &art)) return err;
    if (!vertex) return MkErr(kMkBadArgumentErr);
    const Mesh& m = art->mesh;
    // Widened before multiplying, so that the product is not formed in int.
    size_t nodes = size_t(m.iSize + 1) * size_t(m.jSize + 1);
    // The upper bounds are inclusive because there is one more node line than cells: with iSize 2,
    // i may be 0, 1 or 2. The node array must also have its full count before Node is asked to
    // look into it.
    if (i < 0 || j < 0 || i > m.iSize || j > m.jSize || m.nodes.size() != nodes) return MkErr(kMkBadArgumentErr);
    VertexId v = m.Node(i, j);
    // A grid position can still name a vertex that has been removed, so the id is checked before a
    // handle is made for it.
    if (!m.Alive(v)) return MkErr(kMkGoneErr);
    *vertex = NewVertex(art, v);
    return MkErr(kMkNoErr);
  });
}

// The handle serves as iterator and vertex at once. A caller loops while VertexAtEnd is false,
// steps with VertexNext, which moves this same handle, and ends with one VertexRelease.
MkErr MeshFirstVertex(MkArtHandle mesh, MkMeshVertex* iterator) {
  return Guard([&] {
    Art* art = nullptr;
    if (MkErr err = FindMesh(mesh, &art)) return err;
    if (!iterator) return MkErr(kMkBadArgumentErr);
    *iterator = NewVertex(art, art->mesh->FirstVertex());
    return MkErr(kMkNoErr);
  });
}

// The walk starts unreversed; SegmentReverse can turn the handle round later.
MkErr MeshFirstSegment(MkArtHandle mesh, MkMeshSegment* iterator) {
  return Guard([&] {
    Art* art = nullptr;
    if (MkErr err = FindMesh(mesh, &art)) return err;
    if (!iterator) return MkErr(kMkBadArgumentErr);
    *iterator = NewSegment(art, SegRef{art->mesh->FirstSegment(), false});
    return MkErr(kMkNoErr);
  });
}

MkErr MeshInitGrid(MkArtHandle mesh, int32_t a, int32_t b) {
  return Guard([&] {
    Art* art = nullptr;
    if (MkErr err = FindMesh(mesh, &art)) return err;
    // The side limits are tested before the product, which keeps it at 4096 times 4096 or less,
    // within even a 32-bit long.
    if (a < 1 || b < 1 || a > kMaxGridSide || b > kMaxGridSide || long(a) * b > kMaxGridCells)
      return MkErr(kMkBadArgumentErr);
    // The code is held so that the reclaim below runs whether or not the grid was built.
    MkErr err = art->mesh->InitGrid(a, b);
    art->mesh->ReclaimIfIdle();  // the old grid's records, when no handle holds their ids
    return err;
  });
}

// A line at k + f between node lines k and k + 1 of an axis with size cells.
// Line calls are gathered and applied together (line_batch.h): their codes
// come from the mesh's size as the calls before them leave it.
MkErr InsertLine(MkArtHandle mesh, Axis axis, MkReal at) {
  return GuardKeepingLines([&] {
    Art* art = nullptr;
    if (MkErr err = FindMesh(mesh, &art)) return err;
    // NaN and infinity are turned away here, before the line joins the batch. Whether the position
    // fits the mesh is left to Insert.
    if (!Finite(at)) return MkErr(kMkBadArgumentErr);
    return Host::Current()->Lines().Insert(art, axis, double(at));
  });
}

MkErr MeshInsertLineI(MkArtHandle mesh, MkReal at) { return InsertLine(mesh, kAxisI, at); }
MkErr MeshInsertLineJ(MkArtHandle mesh, MkReal at) { return InsertLine(mesh, kAxisJ, at); }

MkErr MeshDeleteLineAt(MkArtHandle mesh, MkReal u, MkReal v) {
  return GuardKeepingLines([&] {
    Art* art = nullptr;
    if (MkErr err = FindMesh(mesh, &art)) return err;
    if (!Finite(u) || !Finite(v)) return MkErr(kMkBadArgumentErr);
    // Infinity would pass this test, so the finite check has to come first.
    auto whole = [](MkReal x) { return std::floor(x) == x; };
    Axis axis;
    MkReal at;
    // 0.5 is exact in binary, so comparing with == is sound. As 0.5 is not whole, no point can
    // match both branches.
    if (v == 0.5f && whole(u)) {
      axis = kAxisI, at = u;
    } else if (u == 0.5f && whole(v)) {
      axis = kAxisJ, at = v;
    } else {
      return MkErr(kMkBadArgumentErr);
    }
    return Host::Current()->Lines().Delete(art, axis, double(at));
  });
}

// Filled by position: the order must match the members of MkMeshSuite.
const MkMeshSuite kMeshTable = {MeshGetSize,      MeshGetSelection, MeshGetNode,     MeshFirstVertex, MeshFirstSegment,
                           MeshInitGrid,     MeshInsertLineI,  MeshInsertLineJ, MeshDeleteLineAt};

// --- AI Mesh Selection Suite -------------------------------------------------

MkBool SelectionHasNone(MkMeshSelection selection) {
  // A bad handle also answers false. A false from both this and SelectionHasAll can therefore mean
  // a partial selection or a handle that did not resolve.
  return GuardBool(0, [&] {
    SelectionHandle* s = nullptr;
    return FindSelection(selection, &s) == kMkNoErr && s->art->mesh->HasNone();
  });
}

MkBool SelectionHasAll(MkMeshSelection selection) {
  return GuardBool(0, [&] {
    SelectionHandle* s = nullptr;
    return FindSelection(selection, &s) == kMkNoErr && s->art->mesh->HasAll();
  });
}

MkBool SelectionContainsVertex(MkMeshSelection selection, MkMeshVertex vertex) {
  return GuardBool(0, [&] {
    SelectionHandle* s = nullptr;
    VertexHandle* v = nullptr;
    if (FindSelection(selection, &s) != kMkNoErr || FindVertex(vertex, &v) != kMkNoErr) return false;
    // The art must match before the id is used: ids index the vertices of their own mesh, and in
    // another mesh the same number would name an unrelated vertex.
    return s->art == v->art && s->art->mesh->vertices[v->id].selected;
  });
}

// The flag is set in the mesh, not in the handle, so every selection handle on the same art sees
// the change. Both handles must resolve and belong to one art before anything is written.
MkErr SelectionSelectVertex(MkMeshSelection selection, MkMeshVertex vertex, MkBool select) {
  return Guard([&] {
    SelectionHandle* s = nullptr;
    VertexHandle* v = nullptr;
    if (MkErr err = FindSelection(selection, &s)) return err;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    if (s->art != v->art) return MkErr(kMkBadArgumentErr);
    s->art->mesh->Select(v->id, select != 0);
    return MkErr(kMkNoErr);
  });
}

// There is no UnpinMesh here, unlike the vertex and segment releases: a selection handle holds no
// vertex or segment id.
MkErr SelectionRelease(MkMeshSelection selection) {
  return Guard([&] {
    Host* h = Host::Current();
    if (!h || !selection) return MkErr(kMkBadHandleErr);
    return h->HandleTable().selections.Release(selection);
  });
}

const MkMeshSelectionSuite kSelectionTable = {SelectionHasNone, SelectionHasAll, SelectionContainsVertex,
                                         SelectionSelectVertex, SelectionRelease};

// --- AI Mesh Vertex Suite ----------------------------------------------------

MkBool VertexAtEnd(MkMeshVertex iterator) {
  // A handle that does not resolve counts as at the end, so that a loop on this test stops.
  return GuardBool(1, [&] {
    VertexHandle* v = nullptr;
    // Passing false to FindVertex lets through a handle that stands at the end or on a removed
    // vertex; the default lookup is for calls that need a live one.
    return FindVertex(iterator, &v, false) != kMkNoErr || v->atEnd;
  });
}

MkErr VertexNext(MkMeshVertex iterator) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(iterator, &v, false)) return err;
    // Stepping a finished iterator is an error, not a quiet no-op.
    if (v->atEnd) return MkErr(kMkBadHandleErr);
    // NextVertex reads ids, so the walk goes on from a vertex that is gone.
    v->id = v->art->mesh->NextVertex(v->id);
    // kNoVertex marks the end. The flag is updated together with the id, since the other calls
    // test the flag.
    v->atEnd = v->id == kNoVertex;
    return MkErr(kMkNoErr);
  });
}

MkErr VertexRelease(MkMeshVertex vertex) {
  return Guard([&] {
    Host* h = Host::Current();
    if (!h || !vertex) return MkErr(kMkBadHandleErr);
    VertexHandle* r = nullptr;
    // The table is asked directly rather than through FindVertex, so a handle at the end or on a
    // removed vertex can still be released.
    if (MkErr err = h->HandleTable().vertices.Find(vertex, &r)) return err;
    // Read before the release, after which the record is no longer ours to look at.
    Art* art = r->art;
    if (MkErr err = h->HandleTable().vertices.Release(vertex)) return err;
    // Unpinned only once the release has succeeded; a failed release must not drop a hold the mesh
    // still counts.
    UnpinMesh(art);
    return MkErr(kMkNoErr);
  });
}

// False means either an ordinary vertex or a handle that did not resolve; a caller who must tell
// them apart can use a call that returns an error code.
MkBool VertexIsNode(MkMeshVertex vertex) {
  return GuardBool(0, [&] {
    VertexHandle* v = nullptr;
    return FindVertex(vertex, &v) == kMkNoErr && v->art->mesh->vertices[v->id].isNode;
  });
}

MkErr VertexGetPoint(MkMeshVertex vertex, MkRealPoint* point) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    if (!point) return MkErr(kMkBadArgumentErr);
    *point = ToReal(v->art->mesh->vertices[v->id].at);
    return MkErr(kMkNoErr);
  });
}

MkErr VertexSetPoint(MkMeshVertex vertex, const MkRealPoint* point) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    // The null test comes first because Finite reads through the pointer. The model is not touched
    // until both pass.
    if (!point || !Finite(*point)) return MkErr(kMkBadArgumentErr);
    v->art->mesh->SetPoint(v->id, ToPt(*point));
    return MkErr(kMkNoErr);
  });
}

MkErr VertexGetColor(MkMeshVertex vertex, MkColor* color) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    if (!color) return MkErr(kMkBadArgumentErr);
    *color = v->art->mesh->vertices[v->id].color;
    return MkErr(kMkNoErr);
  });
}

MkErr VertexSetColor(MkMeshVertex vertex, const MkColor* color) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    if (!color || !ValidColor(*color)) return MkErr(kMkBadArgumentErr);
    v->art->mesh->SetColor(v->id, *color);  // clamped: what is read back is what is saved
    return MkErr(kMkNoErr);
  });
}

// The count bounds the index k of the calls below: valid values run from 0 to count - 1.
MkErr VertexSegmentCount(MkMeshVertex vertex, int32_t* count) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    if (!count) return MkErr(kMkBadArgumentErr);
    *count = v->art->mesh->SegmentCount(v->id);
    return MkErr(kMkNoErr);
  });
}

// Each success makes a new segment handle, which the caller releases on its own; releasing the
// vertex does not release it.
MkErr VertexGetSegment(MkMeshVertex vertex, int32_t k, MkMeshSegment* segment) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    if (!segment) return MkErr(kMkBadArgumentErr);
    SegRef ref;
    // The negative case is caught here; an index past the last segment is left to SegmentAt, which
    // answers false.
    if (k < 0 || !v->art->mesh->SegmentAt(v->id, k, &ref)) return MkErr(kMkBadArgumentErr);
    *segment = NewSegment(v->art, ref);
    return MkErr(kMkNoErr);
  });
}

MkErr VertexSegmentIndex(MkMeshVertex vertex, int32_t axis, int32_t side, int32_t* k) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    // Checked as plain integers before the cast to Axis below, so that no other number reaches the
    // mesh as an axis.
    if (!k || (axis != kMkAxisI && axis != kMkAxisJ) || (side != kMkSideForward && side != kMkSideBackward))
      return MkErr(kMkBadArgumentErr);
    *k = v->art->mesh->SegmentIndex(v->id, Axis(axis), side);
    return MkErr(kMkNoErr);
  });
}

MkErr VertexGetHandle(MkMeshVertex vertex, int32_t k, MkRealPoint* end) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    // A local point takes the answer, so the caller's stays unchanged when the index is bad.
    Pt p;
    if (!end || k < 0 || !v->art->mesh->GetHandle(v->id, k, &p)) return MkErr(kMkBadArgumentErr);
    *end = ToReal(p);
    return MkErr(kMkNoErr);
  });
}

MkErr VertexSetHandle(MkMeshVertex vertex, int32_t k, const MkRealPoint* end) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    // The index is tested before the write, so SetHandle gets a k that names a segment of this
    // vertex. It can still refuse, and that also becomes a bad argument.
    if (!end || !Finite(*end) || k < 0 || k >= v->art->mesh->SegmentCount(v->id)) return MkErr(kMkBadArgumentErr);
    return v->art->mesh->SetHandle(v->id, k, ToPt(*end)) ? MkErr(kMkNoErr) : MkErr(kMkBadArgumentErr);
  });
}

MkErr VertexSetSmooth(MkMeshVertex vertex, int32_t k, MkBool smooth) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    if (MkErr err = FindVertex(vertex, &v)) return err;
    if (k < 0 || k >= v->art->mesh->SegmentCount(v->id)) return MkErr(kMkBadArgumentErr);
    // Any nonzero MkBool counts as true. A refusal by the mesh is reported as a bad argument, like
    // an index out of range.
    return v->art->mesh->SetSmooth(v->id, k, smooth != 0) ? MkErr(kMkNoErr) : MkErr(kMkBadArgumentErr);
  });
}

// Past the end of its line the handle stands at the end, as an iterator does.
MkErr VertexNextAlong(MkMeshVertex vertex, Axis axis) {
  return Guard([&] {
    VertexHandle* v = nullptr;
    // The default lookup is used, so unlike VertexNext this step needs a live vertex to start
    // from. The handle itself moves; keep the old position with VertexCopy if it is needed again.
    if (MkErr err = FindVertex(vertex, &v)) return err;
    v->id = v->art->mesh->NextAlong(v->id, axis);
    v->atEnd = v->id == kNoVertex;
    return MkErr(kMkNoErr);
  });
}

MkErr VertexNextI(MkMeshVertex vertex) { return VertexNextAlong(vertex, kAxisI); }
MkErr VertexNextJ(MkMeshVertex vertex) { return VertexNextAlong(vertex, kAxisJ); }

MkErr VertexCopy(MkMeshVertex dst, MkMeshVertex src) {
  return Guard([&] {
    VertexHandle* d = nullptr;
    VertexHandle* s = nullptr;
    // The target may stand at the end or on a removed vertex, as it is about to be overwritten;
    // this is how a finished handle is put back to use. The source must be live.
    if (MkErr err = FindVertex(dst, &d, false)) return err;
    if (MkErr err = FindVertex(src, &s)) return err;
    // The hold on a mesh follows the handle. Within one art it already has its pin, so the count
    // stays as it is; otherwise the new mesh gains one and the old loses one, which keeps the
    // later VertexRelease balanced.
    if (d->art != s->art) {
      PinMesh(s->art);
      UnpinMesh(d->art);
    }
    d->art = s->art;
    d->id = s->id;
    d->atEnd = false;
    return MkErr(kMkNoErr);
  });
}

MkBool VertexIsSame(MkMeshVertex a, MkMeshVertex b) {
  return GuardBool(0, [&] {
    VertexHandle* x = nullptr;
    VertexHandle* y = nullptr;
    if (FindVertex(a, &x, false) != kMkNoErr || FindVertex(b, &y, false) != kMkNoErr) return false;
    // A handle at the end equals nothing, not even another at the end. Ids are compared only
    // together with the art, since two meshes can use the same number.
    return !x->atEnd && !y->atEnd && x->art == y->art && x->id == y->id;
  });
}

// Filled by position, so a new slot must go where MkMeshVertexSuite declares it.
const MkMeshVertexSuite kVertexTable = {
    VertexAtEnd,        VertexNext,        VertexRelease,      VertexIsNode,       VertexGetPoint,
    VertexSetPoint,     VertexGetColor,    VertexSetColor,     VertexSegmentCount, VertexGetSegment,
    VertexSegmentIndex, VertexGetHandle,   VertexSetHandle,    VertexSetSmooth,    VertexNextI,
    VertexNextJ,        VertexCopy,        VertexIsSame};

// --- AI Mesh Segment Suite ---------------------------------------------------

MkErr SegmentGetVertex(MkMeshSegment segment, bool atStart, MkMeshVertex* vertex) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    if (!vertex) return MkErr(kMkBadArgumentErr);
    const Mesh& m = s->art->mesh;
    // The whole ref is passed, not just the id, because its reversed flag decides which end counts
    // as the start.
    VertexId v = atStart ? m.SegStart(s->ref) : m.SegEnd(s->ref);
    if (!m.Alive(v)) return MkErr(kMkGoneErr);
    *vertex = NewVertex(s->art, v);
    return MkErr(kMkNoErr);
  });
}

MkErr SegmentGetStartVertex(MkMeshSegment segment, MkMeshVertex* vertex) {
  return SegmentGetVertex(segment, true, vertex);
}
MkErr SegmentGetEndVertex(MkMeshSegment segment, MkMeshVertex* vertex) {
  return SegmentGetVertex(segment, false, vertex);
}

MkErr SegmentGetStartHandle(MkMeshSegment segment, MkRealPoint* end) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    if (!end) return MkErr(kMkBadArgumentErr);
    *end = ToReal(s->art->mesh->SegControl(s->ref, 1));
    return MkErr(kMkNoErr);
  });
}

MkErr SegmentSetStart(MkMeshSegment segment, const MkRealPoint* point, const MkRealPoint* handle) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    // Both points are checked before either is written, so a bad handle cannot leave the vertex
    // moved and its curve half set.
    if (!point || !handle || !Finite(*point) || !Finite(*handle)) return MkErr(kMkBadArgumentErr);
    Mesh& m = s->art->mesh;
    VertexId v = m.SegStart(s->ref);
    if (!m.Alive(v)) return MkErr(kMkGoneErr);
    // The vertex goes first and the control last, so the handle ends where the caller put it
    // whatever moving the vertex did to it.
    m.SetPoint(v, ToPt(*point));
    m.SetSegControl(s->ref, 1, ToPt(*handle));
    return MkErr(kMkNoErr);
  });
}

MkErr SegmentReverse(MkMeshSegment segment) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    // Only this handle turns round: the mesh and other handles on the segment keep their
    // direction. A second call restores it.
    s->ref.reversed = !s->ref.reversed;
    return MkErr(kMkNoErr);
  });
}

// One step of the walk; the direction of travel is kept.
MkErr SegmentStep(MkMeshSegment segment, bool forward) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    const Mesh& m = s->art->mesh;
    // The step goes by id in the mesh's own order, so reversing a handle does not reverse its
    // walk.
    SegmentId next = forward ? m.NextSegment(s->ref.id) : m.PrevSegment(s->ref.id);
    // Past either end only the flag is set; the id stays on the last segment visited.
    if (next == kNoSegment) s->atEnd = true;
    else s->ref.id = next;
    return MkErr(kMkNoErr);
  });
}

MkErr SegmentNext(MkMeshSegment segment) { return SegmentStep(segment, true); }
MkErr SegmentPrev(MkMeshSegment segment) { return SegmentStep(segment, false); }

// A walk whose segment was merged away has nothing left to visit: answering
// "at end" keeps a caller's loop from spinning on the error of SegmentNext.
MkBool SegmentAtEnd(MkMeshSegment segment) {
  return GuardBool(1, [&] {
    SegmentHandle* s = nullptr;
    // The order matters: s is valid only if the lookup succeeded, and the mesh is asked last.
    return FindSegment(segment, &s, false) != kMkNoErr || s->atEnd || !s->art->mesh->SegAlive(s->ref.id);
  });
}

// Needs the id alone, since the number of knots is the same in both directions.
MkErr SegmentCountKnots(MkMeshSegment segment, int32_t* knots) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    if (!knots) return MkErr(kMkBadArgumentErr);
    *knots = s->art->mesh->SegKnots(s->ref.id);
    return MkErr(kMkNoErr);
  });
}

// A segment with k knots is k + 1 cubics in a row. Each adds three points to the first one, so the
// total is 3k + 4: 4 with no knots, 10 with two.
MkErr SegmentCountControls(MkMeshSegment segment, int32_t* controls) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    if (!controls) return MkErr(kMkBadArgumentErr);
    *controls = 3 * s->art->mesh->SegKnots(s->ref.id) + 4;
    return MkErr(kMkNoErr);
  });
}

// Indices run from 0 to 3k + 3, both end points included. The segment must already be resolved, as
// the count is read from the live mesh.
bool ControlInRange(const SegmentHandle* s, int32_t index) {
  return index >= 0 && index < 3 * s->art->mesh->SegKnots(s->ref.id) + 4;
}

MkErr SegmentGetControl(MkMeshSegment segment, int32_t index, MkRealPoint* point) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    if (!point || !ControlInRange(s, index)) return MkErr(kMkBadArgumentErr);
    *point = ToReal(s->art->mesh->SegControl(s->ref, index));
    return MkErr(kMkNoErr);
  });
}

MkErr SegmentSetControl(MkMeshSegment segment, int32_t index, const MkRealPoint* point) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    // The limit is taken from the mesh on each call, as inserting or deleting knots changes it.
    if (!point || !Finite(*point) || !ControlInRange(s, index)) return MkErr(kMkBadArgumentErr);
    s->art->mesh->SetSegControl(s->ref, index, ToPt(*point));
    return MkErr(kMkNoErr);
  });
}

MkErr SegmentInsertKnots(MkMeshSegment segment, int32_t p, int32_t n) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    int k = s->art->mesh->SegKnots(s->ref.id);
    // p may equal k because k knots leave k + 1 pieces: a segment with 2 knots takes p 0, 1 or 2.
    if (p < 0 || p > k || n < 1 || n > kMaxKnotsAtOnce) return MkErr(kMkBadArgumentErr);
    return s->art->mesh->InsertKnots(s->ref, p, n);
  });
}

MkErr SegmentDeleteKnots(MkMeshSegment segment, int32_t p, int32_t n) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    int k = s->art->mesh->SegKnots(s->ref.id);
    // Written as k - n because p + n could overflow for a huge n. With 5 knots and n 2, p may be 0
    // to 3, and removing more knots than there are always fails.
    if (p < 0 || n < 1 || p > k - n) return MkErr(kMkBadArgumentErr);
    return s->art->mesh->DeleteKnots(s->ref, p, n);
  });
}

MkErr SegmentVertexToKnot(MkMeshSegment segment) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    // The ref goes down whole, so the mesh is told the handle's direction as well as the segment.
    return s->art->mesh->VertexToKnot(s->ref);
  });
}

MkErr SegmentKnotToVertex(MkMeshSegment segment, int32_t n) {
  return Guard([&] {
    SegmentHandle* s = nullptr;
    if (MkErr err = FindSegment(segment, &s)) return err;
    // Here n names an existing knot, so it stops at k - 1, one short of the positions
    // SegmentInsertKnots accepts. A segment without knots refuses every n.
    if (n < 0 || n >= s->art->mesh->SegKnots(s->ref.id)) return MkErr(kMkBadArgumentErr);
    return s->art->mesh->KnotToVertex(s->ref, n);
  });
}

MkErr SegmentRelease(MkMeshSegment segment) {
  return Guard([&] {
    Host* h = Host::Current();
    if (!h || !segment) return MkErr(kMkBadHandleErr);
    SegmentHandle* r = nullptr;
    // As with vertices, the direct table lookup lets a handle be released after its segment was
    // merged away, and the art is read while the record is still held.
    if (MkErr err = h->HandleTable().segments.Find(segment, &r)) return err;
    Art* art = r->art;
    if (MkErr err = h->HandleTable().segments.Release(segment)) return err;
    UnpinMesh(art);
    return MkErr(kMkNoErr);
  });
}

// Filled by position in the order of MkMeshSegmentSuite. The two start and end getters and the two
// steps are thin wrappers, because a slot cannot carry the extra bool.
const MkMeshSegmentSuite kSegmentTable = {
    SegmentGetStartVertex, SegmentGetEndVertex, SegmentGetStartHandle, SegmentSetStart,    SegmentReverse,
    SegmentNext,           SegmentPrev,         SegmentAtEnd,          SegmentCountKnots,  SegmentCountControls,
    SegmentGetControl,     SegmentSetControl,   SegmentInsertKnots,    SegmentDeleteKnots, SegmentVertexToKnot,
    SegmentKnotToVertex,   SegmentRelease};

}  // namespace

// These return references to constants that last for the whole run, which the suite table needs
// because it stores their addresses.
const MkMeshSuite& MeshSuite() { return kMeshTable; }
const MkMeshSelectionSuite& MeshSelectionSuite() { return kSelectionTable; }
const MkMeshVertexSuite& MeshVertexSuite() { return kVertexTable; }
const MkMeshSegmentSuite& MeshSegmentSuite() { return kSegmentTable; }

}  // namespace suites
}  // namespace mkh
