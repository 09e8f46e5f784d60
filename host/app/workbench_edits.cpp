// The workbench's direct edits, each one undo step:
//   POST /api/move    {"dx", "dy"}: every selected point with its handle ends;
//                     {"uid", "ref", "dx", "dy"}: exactly that point (a knot too).
//   POST /api/handle  {"uid", "ref", "side", "at": [x, y], "alt"}: one handle end;
//                     without alt the opposite end turns to stay collinear.
//   POST /api/color   {"color": COLOUR}: the selected nodes and vertices, each
//                     keeping its colour kind.
//   POST /api/line/insert {"uid" (optional), "x", "y", "radius"}: a grid line
//                     through the nearest point of a piece.
//   POST /api/line/delete {} every interior line whose nodes are all selected;
//                     {"uid", "axis": "i"|"j", "index"}: the line i (or j) = index.
//   POST /api/new     {"rows", "columns", "rect", "color" | "preset"}: a new
//                     mesh above all art, selected, named "Mesh N".
//   POST /api/mesh-from-path {"rows", "columns"}: the selected closed path
//                     becomes a mesh filling its outline, in its place.
#include <string>

#include "mesh_make.h"
#include "workbench_edit.h"
#include "workbench_state.h"

namespace mkh {

using httplib::Request;
using httplib::Response;
using nlohmann::json;

namespace {

constexpr double kDefaultLineRadius = 4;  // document units

ArtPoint PointOf(Workbench::State& s, const json& body) {
  ArtPoint p;
  p.art = s.ArtOfUid(body, 0);
  const std::string ref = Text(body, "ref");
  if (!ParseRef(ref, &p.ref) || !RefFits(*p.art, p.ref))
    throw ApiError{400, "no point \"" + ref + "\" in art " + body["uid"].dump()};
  return p;
}

}  // namespace

void Workbench::State::EditRoutes() {
  Post("/api/move", [this](const Request& req, Response& res) {
    const json body = ParseBody(req.body);
    const Pt by{Number(body, "dx", nullptr), Number(body, "dy", nullptr)};
    json changed;
    if (Has(body, "uid")) {
      const ArtPoint point = PointOf(*this, body);
      changed = Step([&] { MovePoint(point, by); });
    } else {
      changed = Step([&] {
        if (!MoveSelected(doc, by)) throw ApiError{400, "nothing is selected to move"};
      });
    }
    Answer(res, {{"changed", changed}});
  });

  Post("/api/handle", [this](const Request& req, Response& res) {
    const json body = ParseBody(req.body);
    const ArtPoint point = PointOf(*this, body);
    const std::string side = Text(body, "side");
    const Pt at = PointArg(body, "at");
    const bool alt = Flag(body, "alt");
    Answer(res, {{"changed", Step([&] { SetHandleEnd(point, side, at, alt); })}});
  });

  Post("/api/color", [this](const Request& req, Response& res) {
    const json body = ParseBody(req.body);
    if (!Has(body, "color")) throw ApiError{400, "\"color\" is missing"};
    const MkColor color = ColorArg(body["color"]);
    size_t count = 0;
    const json changed = Step([&] {
      count = ColorSelected(doc, color);
      if (count == 0) throw ApiError{400, "no node or vertex is selected"};
    });
    Answer(res, {{"changed", changed}, {"colored", count}});
  });

  Post("/api/line/insert", [this](const Request& req, Response& res) {
    const json body = ParseBody(req.body);
    Art* mesh = Has(body, "uid") ? ArtOfUid(body, kMesh) : nullptr;
    const Pt at{Number(body, "x", nullptr), Number(body, "y", nullptr)};
    const double radius = Number(body, "radius", &kDefaultLineRadius);
    if (!(radius > 0)) throw ApiError{400, "\"radius\" must be positive"};
    Answer(res, {{"changed", Step([&] { InsertLineNear(doc, mesh, at, radius); })}});
  });

  Post("/api/line/delete", [this](const Request& req, Response& res) {
    const json body = ParseBody(req.body);
    json changed;
    if (Has(body, "uid")) {
      Art* mesh = ArtOfUid(body, kMesh);
      const std::string axis = Text(body, "axis");
      const int index = WholeNumber(body, "index", 0, 1 << 20);
      changed = Step([&] { DeleteOneLine(mesh, axis, index); });
    } else {
      changed = Step([&] {
        if (DeleteSelectedLines(doc) == 0)
          throw ApiError{400, "select every node of an interior row or column to remove it"};
      });
    }
    Answer(res, {{"changed", changed}});
  });

  Post("/api/new", [this](const Request& req, Response& res) {
    const json body = ParseBody(req.body);
    NewMeshSpec spec;
    spec.rows = WholeNumber(body, "rows", 1, kMaxMakeSide);
    spec.columns = WholeNumber(body, "columns", 1, kMaxMakeSide);
    if (Has(body, "rect")) {
      spec.hasRect = true;
      spec.rect = RectArg(body, "rect");
    }
    if (Has(body, "color") && Has(body, "preset")) throw ApiError{400, "give \"color\" or \"preset\", not both"};
    if (Has(body, "color")) {
      spec.hasColor = true;
      spec.color = ColorArg(body["color"]);
    } else if (Has(body, "preset")) {
      spec.preset = Text(body, "preset");
    }
    const std::string wrong = CheckNewMesh(spec);
    if (!wrong.empty()) throw ApiError{400, wrong};
    Art* made = nullptr;
    const json changed = Step([&] {
      made = AddNewMesh(&doc, spec);
      if (!made) throw ApiError{500, "cannot add a mesh"};
    });
    Answer(res, {{"changed", changed}, {"uid", Uid(made)}, {"name", made->name}});
  });

  Post("/api/mesh-from-path", [this](const Request& req, Response& res) {
    const json body = ParseBody(req.body);
    const int rows = WholeNumber(body, "rows", 1, kMaxMakeSide);
    const int columns = WholeNumber(body, "columns", 1, kMaxMakeSide);
    const std::vector<Art*> paths = doc.FindSelected(kPath);
    if (paths.size() != 1) throw ApiError{400, "select one closed path (" + std::to_string(paths.size()) + " are selected)"};
    Art* path = paths[0];
    const MkColor color = path->style.fillPaint ? path->style.fill : RgbColor(1, 1, 1);
    Mesh mesh;
    std::string error;
    if (!MeshFromPath(path->path, columns, rows, color, &mesh, &error)) throw ApiError{400, error};
    Art* made = nullptr;
    const json changed = Step([&] {
      if (doc.Create(kMesh, kMkPlaceAbove, path, &made) != kMkNoErr) throw ApiError{400, "cannot add a mesh there"};
      made->name = path->name.empty() ? NextMeshName(doc) : path->name;
      made->mesh = std::move(mesh);
      doc.Dispose(path);
      ClearSelection(doc);
      doc.SetSelected(*made, true);
    });
    Answer(res, {{"changed", changed}, {"uid", Uid(made)}, {"name", made->name}});
  });
}

}  // namespace mkh
