/*
 * Works out from corner points alone whether the meshes form a row or a rectangular grid, and
 * stitches them pair by pair in a matching order. Coinciding corners are gathered into clusters,
 * the cluster sizes are checked against the counts such an arrangement must have, and each mesh
 * gets a role from the sizes at its four corners. A row is then followed seam by seam; a grid
 * first gets step directions for its meshes, then is stitched into strips and the strips into one.
 * The source meshes are never removed here, which is left to the caller.
 */
#include "ops/topology/stitch_planner.h"

#include <vector>

#include "mesh/handles.h"
#include "mesh/mesh.h"
#include "ops/topology/find_join_corners.h"
#include "ops/topology/grid_corners.h"
#include "ops/topology/stitch_mesh_pair.h"

namespace mkp {

namespace {

constexpr MkReal kCornerTolerance = 0.5f;

// Corner points that coincide: at most four, never two of one mesh.
struct CornerCluster {
  MkReal x = 0, y = 0;  // the founding corner's position
  int32_t count = 0;
  struct Member {
    int32_t mesh, corner;
  } members[4];
};

// Cluster sizes at corners 0 .. 3 of each role, read cyclically.
constexpr int32_t kRoleSizes[6][4] = {{1, 1, 1, 1}, {1, 1, 2, 2}, {1, 2, 4, 2},
                                      {2, 2, 2, 2}, {2, 2, 4, 4}, {4, 4, 4, 4}};
// The values index kRoleSizes and roleCount_, so their order is tied to both. ClassifyMeshes also
// compares them, refusing whatever lies below kRowEnd.
enum Role { kLone = 0, kRowEnd = 1, kGridCorner = 2, kRowMiddle = 3, kGridBorder = 4, kGridInterior = 5 };

// The running result of a chain of pairwise stitches: the first mesh of the
// chain until the first stitch, then the newest result, which replaces (and
// removes) the one before it.
class StitchChain {
 public:
  StitchChain(MkArtHandle start, int32_t extraRow) : running_(start), extraRow_(extraRow) {}
  MkErr Add(MkArtHandle next) {
    JoinCorners c{};
    FindJoinCorners(running_, next, &c);
    MkArtHandle newest = nullptr;
    // On failure the previous result is still in the document, and the caller has to call Discard
    // to remove it.
    if (MkErr err = StitchMeshPair(running_, next, c.corner1, c.corner2, c.end1, c.end2, extraRow_, &newest, 0))
      return err;
    // The old result is an input of the stitch, so it can go only now. The starting mesh is not
    // the chain's to remove, which isResult_ keeps track of.
    if (isResult_) ArtDispose(running_);
    running_ = newest;
    isResult_ = true;
    return kMkNoErr;
  }
  // Removes the running result if the chain made one.
  void Discard() {
    // Clearing the flag makes a second call harmless.
    if (isResult_) ArtDispose(running_);
    isResult_ = false;
  }
  MkArtHandle Running() const { return running_; }

 private:
  MkArtHandle running_;
  int32_t extraRow_;
  bool isResult_ = false;
};

// An object serves for one Run, since counts, visited marks and steps build up in its members and
// are not reset. Meshes are known by their index in meshes_, corner points by their index in
// clusters_. The int32_t checks return nonzero to refuse.
class StitchPlanner {
 public:
  StitchPlanner(const MkArtHandle* meshes, int32_t count, int32_t extraRow)
      : meshes_(meshes), n_(count), extraRow_(extraRow), corners_(count, {-1, -1, -1, -1}),
        neighbours_(count, {-1, -1, -1, -1}), visited_(count, false), role_(count, -1), lineStep_(count, -1),
        crossStep_(count, -1) {}

  MkErr Run() {
    if (BuildCornerClusters() || CheckClusterCounts() || ClassifyMeshes()) return kStitchRefused;
    if (roleCount_[kRowEnd] == 2) return StitchRow();
    return StitchGrid();
  }

 private:
  using Four = std::vector<int32_t>;

  // Valid only once ClassifyMeshes has filled corners_, which holds -1 until then.
  int32_t Size(int32_t mesh, int32_t corner) const { return clusters_[corners_[mesh][corner]].count; }

  int32_t BuildCornerClusters() {
    ScopedVertex scratch;
    for (int32_t m = 0; m < n_; ++m) {
      int32_t iSize = 0, jSize = 0;
      MeshGetSize(meshes_[m], &iSize, &jSize);
      for (int32_t q = 0; q < kCornerCount; ++q) {
        const NodeIndex node = CornerNode(q, iSize, jSize);
        MkRealPoint p{0, 0};
        MeshGetNode(meshes_[m], node.i, node.j, scratch.Out());
        VertexGetPoint(scratch.Get(), &p);
        CornerCluster* found = nullptr;
        // The comparison is with the founding corner, whose position stays fixed, so a cluster
        // cannot creep along a chain of nearly equal points.
        for (CornerCluster& c : clusters_) {
          if (PointClose(MkRealPoint{c.x, c.y}, p, kCornerTolerance)) {
            found = &c;
            break;
          }
        }
        if (!found) {
          CornerCluster c;
          c.x = p.h;
          c.y = p.v;
          c.count = 1;
          c.members[0] = {m, q};
          clusters_.push_back(c);
          continue;
        }
        // Must come before the append below, as members has room for four. A mesh with two corners
        // in one cluster is refused too.
        if (found->count == 4) return 1;
        for (int32_t k = 0; k < found->count; ++k)
          if (found->members[k].mesh == m) return 1;
        found->members[found->count++] = {m, q};
      }
    }
    return 0;
  }

  int32_t CheckClusterCounts() {
    const int32_t k = static_cast<int32_t>(clusters_.size());
    for (const CornerCluster& c : clusters_) {
      if (c.count == 3) return 1;
      ++sizeCount_[c.count];
    }
    const int32_t ones = sizeCount_[1], twos = sizeCount_[2], fours = sizeCount_[4];
    if (ones != 4 || twos % 2 != 0) return 1;
    // Rows and grids both satisfy these sums. A 2 x 3 grid has 12 clusters for 6 meshes, 6 of them
    // of size two and 2 of size four: 12 - 6 = 6, which equals 6 + 2 - 2 and also 6 / 2 + 3.
    // Passing is not enough by itself, so the roles are checked next.
    if (k - n_ != n_ + 2 - fours || k - n_ != twos / 2 + 3) return 1;
    return 0;
  }

  int32_t RoleOf(int32_t m) const {
    for (int32_t role = 0; role < 6; ++role)
      for (int32_t r = 0; r < 4; ++r) {
        // Trying every starting corner r makes the role independent of how the mesh is turned:
        // sizes 2, 1, 1, 2 match the row end 1, 1, 2, 2 at r = 1.
        bool same = true;
        for (int32_t q = 0; q < 4 && same; ++q) same = Size(m, (r + q) % 4) == kRoleSizes[role][q];
        if (same) return role;
      }
    return -1;
  }

  int32_t ClassifyMeshes() {
    for (int32_t c = 0; c < static_cast<int32_t>(clusters_.size()); ++c)
      for (int32_t k = 0; k < clusters_[c].count; ++k)
        corners_[clusters_[c].members[k].mesh][clusters_[c].members[k].corner] = c;
    for (int32_t m = 0; m < n_; ++m) {
      role_[m] = RoleOf(m);
      // Refuses both a mesh without a role (-1) and a lone one (0).
      if (role_[m] < kRowEnd) return 1;
      ++roleCount_[role_[m]];
      if (role_[m] == kRowEnd || role_[m] == kGridCorner) start_ = m;
    }
    const int32_t ends = roleCount_[kRowEnd], gridCorners = roleCount_[kGridCorner];
    if (ends != 2 && gridCorners != 4) return 1;
    if (ends == 2 && (gridCorners == 4 || roleCount_[kGridInterior] || roleCount_[kGridBorder])) return 1;
    if (gridCorners == 4 &&
        (roleCount_[kRowMiddle] || roleCount_[kGridBorder] + roleCount_[kGridInterior] + 4 != n_))
      return 1;
    return 0;
  }

  MkErr StitchRow() {
    visited_[start_] = true;
    int32_t a = -1, b = -1;
    // A row end has just one side with two shared corners. Its clusters a and b are the seam the
    // next mesh must have.
    for (int32_t s = 0; s < 4; ++s)
      if (Size(start_, SideStart(s)) == 2 && Size(start_, SideEnd(s)) == 2) {
        a = corners_[start_][SideStart(s)];
        b = corners_[start_][SideEnd(s)];
      }
    StitchChain chain(meshes_[start_], extraRow_);
    for (int32_t pass = 0;; ++pass) {
      if (pass == n_) {
        // The walk lost the row: what it stitched so far is removed again.
        chain.Discard();
        return kStitchRefused;
      }
      int32_t next = -1, newA = -1, newB = -1;
      for (int32_t m = 0; m < n_ && next < 0; ++m) {
        if (visited_[m]) continue;
        const Four& k = corners_[m];
        for (int32_t s = 0; s < 4 && next < 0; ++s) {
          const int32_t k0 = k[s], k1 = k[(s + 1) % 4], k2 = k[(s + 2) % 4], k3 = k[(s + 3) % 4];
          // The next seam is the opposite side, with a and b carried along the edges joining the
          // two: k3 is next to k0 and k2 next to k1, so a found at k0 continues at k3. When the
          // side runs the other way, a is at k1 and continues at k2.
          if (k0 == a && k1 == b) {
            next = m, newA = k3, newB = k2;
          } else if (k0 == b && k1 == a) {
            next = m, newA = k2, newB = k3;
          }
        }
      }
      // A pass without a find changes nothing, so the later ones find nothing either and run on to
      // the refusal above.
      if (next < 0) continue;
      a = newA;
      b = newB;
      if (MkErr err = chain.Add(meshes_[next])) {
        chain.Discard();
        return err;
      }
      // The two lone corners of a row end are adjacent, so one of them is corner 0 or 2 and
      // testing these suffices.
      if (Size(next, 0) == 1 || Size(next, 2) == 1) break;
      visited_[next] = true;
    }
    ArtSetAttributes(chain.Running(), kMkArtSelected, 1);
    return kMkNoErr;
  }

  void FindNeighbours() {
    for (int32_t m = 0; m < n_; ++m)
      for (int32_t s = 0; s < 4; ++s) {
        // A side with a lone corner lies on the outline. Elsewhere a neighbour must share the
        // clusters at both ends; sharing just one means it only touches at a corner.
        if (Size(m, SideStart(s)) == 1 || Size(m, SideEnd(s)) == 1) continue;
        const CornerCluster& c1 = clusters_[corners_[m][SideStart(s)]];
        const CornerCluster& c2 = clusters_[corners_[m][SideEnd(s)]];
        for (int32_t x = 0; x < c1.count && neighbours_[m][s] < 0; ++x)
          for (int32_t y = 0; y < c2.count && neighbours_[m][s] < 0; ++y)
            if (c1.members[x].mesh != m && c1.members[x].mesh == c2.members[y].mesh)
              neighbours_[m][s] = c1.members[x].mesh;
      }
  }

  int32_t Across(int32_t m, int32_t side) const { return side < 0 ? -1 : neighbours_[m][side]; }

  // The side of x across k whose neighbour is not yet visited, when the
  // other side across k has none or a visited one.
  void Perpendicular(int32_t x, int32_t k, int32_t* step) const {
    // The sides next to k: 1 and 3 for an even k, 0 and 2 for an odd one. If both or neither lead
    // to an unvisited mesh, *step keeps its value.
    const int32_t s1 = k % 2 == 0 ? 1 : 0, s2 = s1 + 2;
    auto fresh = [&](int32_t s) { return Across(x, s) >= 0 && !visited_[Across(x, s)]; };
    auto spent = [&](int32_t s) { return Across(x, s) < 0 || visited_[Across(x, s)]; };
    if (fresh(s1) && spent(s2))
      *step = s1;
    else if (fresh(s2) && spent(s1))
      *step = s2;
  }

  int32_t SideTowards(int32_t m, int32_t other) const {
    for (int32_t k = 0; k < 4; ++k)
      if (neighbours_[m][k] == other) return k;
    return -1;
  }

  void AssignSteps() {
    int32_t q = -1;
    for (int32_t c = 0; c < 4; ++c)
      if (Size(start_, c) == 1) q = c;
    // q is the grid's outer corner, and the walk leaves by sides farther round: q = 0 gives line
    // step 1 and cross step 2. The lines are then walked one after another, each from its head;
    // marking meshes visited is what makes Perpendicular point away from the lines already done.
    lineStep_[start_] = (q + 1) % 4;
    crossStep_[start_] = (q + 2) % 4;
    visited_[start_] = true;
    int32_t head = start_, previous = start_, current = Across(start_, lineStep_[start_]);
    // Every mesh is visited once; the bound only guards a broken arrangement.
    for (int32_t guard = 0; current >= 0 && guard <= 2 * n_; ++guard) {
      const int32_t k = SideTowards(current, previous);
      if (k < 0) return;
      const int32_t opp = (k + 2) % 4;
      Perpendicular(current, k, &crossStep_[current]);
      if (Across(current, opp) >= 0) {
        lineStep_[current] = opp;
        visited_[current] = true;
        previous = current;
        current = Across(current, opp);
        continue;
      }
      visited_[current] = true;
      // The end of the last line has neither a step onward nor one to a further line, which
      // finishes the walk.
      if (lineStep_[current] < 0 && crossStep_[current] < 0) return;
      const int32_t newHead = Across(head, crossStep_[head]);
      if (newHead < 0) return;
      const int32_t kh = SideTowards(newHead, head);
      if (kh < 0) return;
      const int32_t oppHead = (kh + 2) % 4;
      Perpendicular(newHead, kh, &lineStep_[newHead]);
      current = Across(newHead, lineStep_[newHead]);
      if (Across(newHead, oppHead) >= 0) crossStep_[newHead] = oppHead;
      visited_[newHead] = true;
      previous = newHead;
      head = newHead;
    }
  }

  // The number of meshes met following steps from the start mesh.
  int32_t Walk(const std::vector<int32_t>& steps) const {
    // A step of -1 ends the walk, and the bound n_ stops one that runs in a circle.
    int32_t length = 1;
    for (int32_t m = start_; Across(m, steps[m]) >= 0 && length < n_; m = Across(m, steps[m])) ++length;
    return length;
  }

  MkErr StitchGrid() {
    FindNeighbours();
    AssignSteps();
    const int32_t lineLength = Walk(lineStep_), lineCount = Walk(crossStep_);
    // A grid has at least two lines of two; a walk that found less is no grid.
    if (lineLength < 2 || lineCount < 2) return kStitchRefused;
    std::vector<MkArtHandle> strips;
    MkErr err = kMkNoErr;
    int32_t head = start_;
    // Strips run across the lines, one from each mesh of the first line. With 2 lines of 3 meshes
    // that is 3 strips of 2, then 2 stitches between strips: 5 in all for 6 meshes.
    for (int32_t h = 0; h < lineLength && !err; ++h, head = Across(head, lineStep_[head])) {
      StitchChain strip(meshes_[head], extraRow_);
      int32_t x = head;
      for (int32_t k = 1; k < lineCount && !err; ++k) {
        if (Across(x, crossStep_[x]) >= 0) x = Across(x, crossStep_[x]);
        err = strip.Add(meshes_[x]);
      }
      // With lineCount at least 2, a finished strip is a stitched result and never a source, so it
      // may be disposed of below.
      if (err) strip.Discard();
      else strips.push_back(strip.Running());
    }
    if (!err) {
      // The chain does not own strips[0], and with two or more strips its result is a separate
      // mesh. The loop below can therefore remove all strips, after success and failure alike.
      StitchChain whole(strips[0], extraRow_);
      for (int32_t k = 1; k < lineLength && !err; ++k) err = whole.Add(strips[k]);
      if (err) whole.Discard();
      else ArtSetAttributes(whole.Running(), kMkArtSelected, 1);
    }
    for (MkArtHandle strip : strips) ArtDispose(strip);
    return err;
  }

  const MkArtHandle* meshes_;
  int32_t n_;
  int32_t extraRow_;
  std::vector<CornerCluster> clusters_;
  int32_t start_ = -1;
  int32_t sizeCount_[5] = {0, 0, 0, 0, 0};
  int32_t roleCount_[6] = {0, 0, 0, 0, 0, 0};
  std::vector<Four> corners_, neighbours_;
  std::vector<bool> visited_;
  // Steps are side numbers of the mesh they are stored for, -1 for none. Neighbours may number the
  // same direction differently, so a walk looks the step up anew at each mesh.
  std::vector<int32_t> role_, lineStep_, crossStep_;
};

}  // namespace

MkErr RunStitchPlanner(const MkArtHandle* meshes, int32_t count, int32_t extraRow) {
  if (count <= 0) return kStitchRefused;
  StitchPlanner planner(meshes, count, extraRow);
  return planner.Run();
}

}  // namespace mkp
