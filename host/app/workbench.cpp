#include "workbench.h"

#include <cairo.h>
#include <httplib.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "adm/adm.h"
#include "adm/resources.h"
#include "art_content.h"
#include "buttons.h"
#include "docfile.h"
#include "png_bytes.h"
#include "render.h"
#include "sample.h"
#include "session.h"
#include "web_assets.h"
#include "workbench_edit.h"
#include "workbench_pick.h"
#include "workbench_scene.h"
#include "workbench_state.h"

namespace mkh {

using httplib::Request;
using httplib::Response;
using nlohmann::json;

namespace {

constexpr int kMaxWebPictureSide = 4096;  // a picture of the canvas: 64 MB at most
constexpr double kDefaultPickRadius = 4;  // document units, when the page gives none

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The surface as PNG bytes; empty when cairo fails.
std::string PngBytes(cairo_surface_t* surface) {
  std::string png;
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_write_to_png_stream(surface, AppendBytes, &png) != CAIRO_STATUS_SUCCESS)
    png.clear();
  return png;
}

// A 32 x 32 button picture (straight R, G, B, A rows from the top) as PNG.
std::string PicturePng(const MkResource& picture) {
  constexpr int n = kMkPictureSize;
  if (picture.size != n * n * 4 || !picture.bytes) return "";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n, n);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return "";
  }
  cairo_surface_flush(surface);
  const auto* rgba = static_cast<const uint8_t*>(picture.bytes);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < n; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < n; ++x) {
      const uint8_t* p = rgba + 4 * (y * n + x);
      const uint32_t a = p[3];
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };  // cairo wants premultiplied samples
      row[x] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  std::string png = PngBytes(surface);
  cairo_surface_destroy(surface);
  return png;
}

int32_t Button(const json& body) {
  auto it = body.find("button");
  if (it == body.end()) throw ApiError{400, "\"button\" is missing: a button id 1000..1035 or a name"};
  int32_t id = -1;
  if (it->is_string()) id = ParseButton(it->get<std::string>());
  else if (it->is_number_integer() && it->get<int64_t>() >= 1000 && it->get<int64_t>() <= 1035)
    id = int32_t(it->get<int64_t>());
  if (id < 0) throw ApiError{400, "unknown button " + it->dump()};
  return id;
}

// A positive whole number of pixels from the query, 0 when absent.
int PictureSide(const Request& req, const char* key) {
  if (!req.has_param(key)) return 0;
  const std::string text = req.get_param_value(key);
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(text) < 1 || std::stoi(text) > kMaxWebPictureSide)
    throw ApiError{400, std::string(key) + " must be a whole number of pixels from 1 to " +
                            std::to_string(kMaxWebPictureSide)};
  return std::stoi(text);
}

// Grows the view about its centre to the picture's aspect, so that the
// document is drawn at one scale on both axes.
View FitAspect(const View& v, int width, int height) {
  const double aspect = double(width) / height;
  View out = v;
  if (v.Width() / v.Height() < aspect) {
    const double half = v.Height() * aspect / 2, cx = (v.x0 + v.x1) / 2;
    out.x0 = cx - half;
    out.x1 = cx + half;
  } else {
    const double half = v.Width() / aspect / 2, cy = (v.y0 + v.y1) / 2;
    out.y0 = cy - half;
    out.y1 = cy + half;
  }
  return out;
}

}  // namespace

void SendJson(Response& res, const json& body, int status) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  // Names the plug-in or a file gave art need not be UTF-8: such bytes are
  // replaced rather than refused.
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), kJsonType);
}

void SendError(Response& res, int status, const std::string& message, json extra) {
  extra["error"] = message;
  SendJson(res, extra, status);
}

// ?view=X0,Y0,X1,Y1
bool ViewParam(const Request& req, View* view) {
  if (!req.has_param("view")) return false;
  const std::string text = req.get_param_value("view");
  double v[4];
  char tail = 0;
  if (std::sscanf(text.c_str(), "%lf,%lf,%lf,%lf%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4 ||
      !std::all_of(v, v + 4, [](double x) { return std::isfinite(x); }) || !(v[0] < v[2]) || !(v[1] < v[3]))
    throw ApiError{400, "view must be X0,Y0,X1,Y1 with X0 < X1 and Y0 < Y1"};
  *view = View{v[0], v[1], v[2], v[3]};
  return true;
}

ResolvedView ViewOfRequest(const Document& doc, const Request& req) {
  RenderRequest request;
  request.width = PictureSide(req, "width");
  request.height = PictureSide(req, "height");
  View view;
  if (!ViewParam(req, &view)) {
    int w = 0, h = 0;
    std::string error;
    // A document without art is shown over a square of 100 units.
    if (!ResolveView(doc, RenderRequest{}, &view, &w, &h, &error)) view = View{0, 0, 100, 100};
  }
  if (request.width > 0 && request.height > 0) view = FitAspect(view, request.width, request.height);
  request.hasView = true;
  request.view = view;
  ResolvedView out;
  std::string error;
  if (!ResolveView(doc, request, &out.view, &out.width, &out.height, &error)) throw ApiError{400, error};
  return out;
}

FileStamp FileStamp::Of(const std::string& path) {
  FileStamp s;
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.size = st.st_size;
  s.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.inode = st.st_ino;
  return s;
}

// --- the workbench ---------------------------------------------------------

json Workbench::State::TakeDialogs() {
  json lines = json::array();
  for (const std::string& line : host().Log()) {
    if (options.echoDialogs) std::fprintf(stderr, "%s\n", line.c_str());
    lines.push_back(line);
  }
  host().Log().clear();
  return lines;
}

json Workbench::State::StateJson() {
  const adm::Dialog* palette = host().Adm().DialogByName(kPaletteDialog);
  return {{"file", options.file.empty() ? json(nullptr) : json(options.file)},
          {"name", name},
          {"revision", revision},
          {"canSave", !options.file.empty()},
          {"modified", !SameSnapshot(current, saved)},
          {"fileChanged", !options.file.empty() && !(FileStamp::Of(options.file) == stamp)},
          {"canUndo", history.CanUndo()},
          {"canRedo", history.CanRedo()},
          {"undoDepth", history.UndoDepth()},
          {"redoDepth", history.RedoDepth()},
          {"historyBytes", history.Bytes()},
          {"handlesLeft", session->LiveHandles()},
          {"paletteOpen", palette != nullptr},
          {"paletteVisible", palette && palette->visible}};
}

void Workbench::State::PublishStatus() {
  json now = StateJson();
  std::lock_guard<std::mutex> lock(statusMutex);
  status = std::move(now);
  statusStamp = stamp;
}

json Workbench::State::PublishedStatus() {
  std::lock_guard<std::mutex> lock(statusMutex);
  json now = status;
  now["fileChanged"] = !options.file.empty() && !(FileStamp::Of(options.file) == statusStamp);
  return now;
}

void Workbench::State::Answer(Response& res, json body) {
  body["dialogs"] = TakeDialogs();
  body["state"] = StateJson();
  SendJson(res, body);
}

int64_t Workbench::State::Uid(const Art* art) {
  auto it = uidOf.find(art);
  if (it != uidOf.end()) return it->second;
  // Art records live as long as the document, so a record's uid is never
  // given to another.
  uidOf.emplace(art, ++lastUid);
  artOf.emplace(lastUid, const_cast<Art*>(art));
  return lastUid;
}

Art* Workbench::State::ArtOfUid(const json& body, int type) {
  auto it = body.find("uid");
  if (it == body.end() || !it->is_number_integer()) throw ApiError{400, "\"uid\" must be the uid of an art object"};
  auto found = artOf.find(it->get<int64_t>());
  if (found == artOf.end() || !found->second->alive) throw ApiError{400, "no art with uid " + it->dump()};
  if (type && found->second->type != type)
    throw ApiError{400, "the art with uid " + it->dump() + (type == kMesh ? " is not a mesh" : " is not a path")};
  return found->second;
}

json Workbench::State::UidList(const std::vector<Art*>& arts) {
  json uids = json::array();
  for (const Art* art : arts) uids.push_back(Uid(art));
  return uids;
}

json Workbench::State::Change(const std::function<void()>& change, bool undoable) {
  // Every change of the document goes through here, which leaves `current`
  // equal to it: it is the state before this change.
  Snapshot before = current;
  try {
    change();
  } catch (...) {
    RestoreSnapshot(before, &doc);
    current = std::move(before);
    throw;
  }
  Snapshot after = TakeSnapshot(doc, &before);
  const std::vector<Art*> changed = ChangedArt(before, after);
  if (!changed.empty() || !SameSnapshot(before, after)) {
    if (undoable) history.Record(std::move(before));
    ++revision;
  }
  current = std::move(after);
  if (undoable) DropGoneContent(&doc);  // a selection makes no art go
  return UidList(changed);
}

void Workbench::State::MarkSaved() {
  saved = current;
  stamp = FileStamp::Of(options.file);
}

void Workbench::State::CachePictures() {
  const MkResourceTable* table = session->module().Resources();
  const adm::Dialog* palette = host().Adm().DialogByName(kPaletteDialog);
  if (!table || !palette) return;
  for (const auto& item : palette->items) {
    if (!item->picture || pictures.count(item->picture)) continue;
    if (const MkResource* r = adm::FindResource(table, kMkPictureResource, item->picture)) {
      std::string png = PicturePng(*r);
      if (!png.empty()) pictures[item->picture] = std::move(png);
    }
  }
}

// Every request: from this machine, addressed to this server by name, and a
// state change only from the page's own origin.
httplib::Server::HandlerResponse Workbench::State::Guard(const Request& req, Response& res) const {
  using R = httplib::Server::HandlerResponse;
  // Nothing is compressed on the loopback: the library would compress text
  // and JSON with brotli at its slowest setting whenever the browser accepts
  // it (seconds for a large scene). The request object is the server's own,
  // handed to this first handler as const only by the library's signature.
  const_cast<Request&>(req).headers.erase("Accept-Encoding");
  const std::string where = ":" + std::to_string(port);
  const std::string host = req.get_header_value("Host");
  if (req.remote_addr.compare(0, 4, "127.") != 0) {
    SendError(res, 403, "only connections from this machine are served");
    return R::Handled;
  }
  if (host != "127.0.0.1" + where && host != "localhost" + where) {
    SendError(res, 403, "the Host header must be 127.0.0.1" + where + " or localhost" + where);
    return R::Handled;
  }
  if (req.method != "GET" && req.method != "HEAD") {
    if (req.has_header("Origin") && req.get_header_value("Origin") != "http://" + host) {
      SendError(res, 403, "a change must come from the workbench page itself (http://" + host + ")");
      return R::Handled;
    }
    const std::string type = req.get_header_value("Content-Type");
    if (type.compare(0, 16, "application/json") != 0) {
      SendError(res, 415, "a POST must be sent as Content-Type: application/json");
      return R::Handled;
    }
  }
  return R::Unhandled;
}

void Workbench::State::Get(const std::string& pattern, Handler handler) {
  server.Get(pattern, [this, handler](const Request& req, Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    try {
      handler(req, res);
    } catch (const ApiError& e) {
      SendError(res, e.status, e.message);
    } catch (const std::exception& e) {
      SendError(res, 500, e.what());
    }
  });
}

void Workbench::State::Read(const std::string& pattern, ReadHandler handler) {
  server.Get(pattern, [this, handler](const Request& req, Response& res) {
    Snapshot snapshot;
    Frozen frozen;
    {
      std::lock_guard<std::mutex> lock(mutex);
      snapshot = current;
      frozen.name = name;
    }
    try {
      SnapshotDocument(snapshot, &frozen.doc);
      handler(req, res, frozen);
    } catch (const ApiError& e) {
      SendError(res, e.status, e.message);
    } catch (const std::exception& e) {
      SendError(res, 500, e.what());
    }
  });
}

void Workbench::State::Post(const std::string& pattern, Handler handler, size_t bodyLimit) {
  server.Post(pattern, [this, handler, bodyLimit](const Request& req, Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    try {
      if (req.body.size() > bodyLimit)
        throw ApiError{413, "the body is too large: at most " + std::to_string(bodyLimit) + " bytes"};
      handler(req, res);
    } catch (const ApiError& e) {
      SendError(res, e.status, e.message, {{"dialogs", TakeDialogs()}});
    } catch (const std::exception& e) {
      SendError(res, 500, e.what(), {{"dialogs", TakeDialogs()}});
    }
    PublishStatus();
  });
}

void Workbench::State::Buttons(Response& res) {
  const adm::Dialog* palette = host().Adm().DialogByName(kPaletteDialog);
  if (!palette) throw ApiError{409, "the palette is not open: the plug-in did not create it"};
  // Rows and columns from the items' places in the palette's template.
  std::set<int32_t> tops, lefts;
  for (const auto& item : palette->items) {
    tops.insert(item->bounds.top);
    lefts.insert(item->bounds.left);
  }
  auto rank = [](const std::set<int32_t>& s, int32_t v) { return int(std::distance(s.begin(), s.find(v))); };
  json buttons = json::array();
  for (const auto& item : palette->items) {
    const ButtonName* named = nullptr;
    for (const ButtonName& b : kButtonNames)
      if (b.buttonId == item->id) named = &b;
    buttons.push_back({{"id", item->id},
                       {"name", named ? json(named->name) : json(nullptr)},
                       {"bound", named != nullptr},
                       {"row", rank(tops, item->bounds.top)},
                       {"column", rank(lefts, item->bounds.left)},
                       {"picture", pictures.count(item->picture) ? json(item->picture) : json(nullptr)},
                       {"tooltip", adm::Utf8(item->tooltip)}});
  }
  SendJson(res, {{"title", palette->title},
                 {"visible", palette->visible},
                 {"rows", tops.size()},
                 {"columns", lefts.size()},
                 {"buttons", buttons}});
}

void Workbench::State::Render(const Request& req, Response& res, const Document& doc, bool pictureWanted) {
  const ResolvedView v = ViewOfRequest(doc, req);
  if (!pictureWanted) {
    SendJson(res, {{"view", {v.view.x0, v.view.y0, v.view.x1, v.view.y1}}, {"width", v.width}, {"height", v.height}});
    return;
  }
  char header[160];
  std::snprintf(header, sizeof header, "%.17g %.17g %.17g %.17g", v.view.x0, v.view.y0, v.view.x1, v.view.y1);
  cairo_surface_t* surface = RenderDocument(doc, v.view, v.width, v.height);
  std::string png = FastPngBytes(surface);
  cairo_surface_destroy(surface);
  if (png.empty()) throw ApiError{500, "cairo could not draw the document"};
  res.set_header("X-Mk-View", header);
  res.set_header("X-Mk-Size", std::to_string(v.width) + " " + std::to_string(v.height));
  res.set_header("Cache-Control", "no-store");
  res.set_content(png, "image/png");
}

// {"button": ID or NAME, "alt", "ctrl"}: the click reaches the plug-in through
// the palette's item, as `mkhost click` sends it.
void Workbench::State::Click(const Request& req, Response& res) {
  const json body = ParseBody(req.body);
  const int32_t button = Button(body);
  const uint32_t modifiers = (Flag(body, "alt") ? kMkAltKey : 0) | (Flag(body, "ctrl") ? kMkCtrlKey : 0);
  const json changed = Step([&] {
    if (!host().Click(kPaletteDialog, button, modifiers)) throw ApiError{409, host().ClickRefusal(kPaletteDialog)};
  });
  const std::string left = session->LiveHandles();
  if (!left.empty() && options.echoDialogs)
    std::fprintf(stderr, "mkhost: host handles still alive after the click:%s\n", left.c_str());
  Answer(res, {{"changed", changed}, {"handlesLeft", left}});
}

// One of:
//   {"x", "y", "add", "radius"}: the nearest point within radius (add toggles
//     it); with none near, the mesh whose outline holds (x, y); with neither,
//     nothing (add: the selection stays). "picked": what was picked or null.
//   {"rect": [x0, y0, x1, y1], "add"}: every node, vertex and path anchor inside.
//   {"refs": [{"uid", "ref"}, ...], "add"}: exactly those points.
//   {"all": true}: every point of the meshes that have a selected point (of
//     every mesh when none has); {"clear": true}: nothing.
// Not an undo step.
void Workbench::State::Select(const Request& req, Response& res) {
  const json body = ParseBody(req.body);
  const bool add = Flag(body, "add");
  json answer = json::object();
  if (Flag(body, "clear")) {
    answer["changed"] = Reselect([&] { ClearSelection(doc); });
  } else if (Flag(body, "all")) {
    answer["changed"] = Reselect([&] { SelectAllOfMeshes(doc); });
  } else if (Has(body, "rect")) {
    const Box box = RectArg(body, "rect");
    answer["changed"] = Reselect([&] { SelectInRect(doc, box, add); });
  } else if (Has(body, "refs")) {
    const json& refs = body["refs"];
    if (!refs.is_array()) throw ApiError{400, "\"refs\" must be a list of {\"uid\", \"ref\"}"};
    std::vector<ArtPoint> points;
    for (const json& r : refs) {
      if (!r.is_object()) throw ApiError{400, "\"refs\" must be a list of {\"uid\", \"ref\"}"};
      ArtPoint p;
      p.art = ArtOfUid(r, 0);
      if (!ParseRef(Text(r, "ref"), &p.ref) || !RefFits(*p.art, p.ref))
        throw ApiError{400, "no point " + r["ref"].dump() + " in art " + r["uid"].dump()};
      points.push_back(p);
    }
    answer["changed"] = Reselect([&] { SelectPoints(doc, points, add); });
  } else {
    const double x = Number(body, "x", nullptr), y = Number(body, "y", nullptr);
    const double radius = Number(body, "radius", &kDefaultPickRadius);
    if (!(radius > 0)) throw ApiError{400, "\"radius\" must be positive"};
    const Pick pick = PickPoint(doc, x, y, radius);
    Art* mesh = pick.art ? nullptr : MeshAt(doc, Pt{x, y});
    answer["changed"] = Reselect([&] {
      if (mesh) {
        if (!add) ClearSelection(doc);
        doc.SetSelected(*mesh, true);
      } else {
        SelectPicked(doc, pick, add);
      }
    });
    if (pick.art) {
      answer["picked"] = DescribePick(pick);
      answer["pick"] = {{"uid", Uid(pick.art)},
                        {"ref", pick.art->type == kMesh ? VertexRef(pick.art->mesh, pick.vertex)
                                                        : "a:" + std::to_string(pick.anchor)}};
    } else if (mesh) {
      answer["picked"] = mesh->name.empty() ? "a mesh" : "mesh " + mesh->name;
      answer["pick"] = {{"uid", Uid(mesh)}, {"ref", nullptr}};
    } else {
      answer["picked"] = nullptr;
    }
  }
  Answer(res, answer);
}

void Workbench::State::Routes() {
  server.set_payload_max_length(kMaxUpload);
  // One server per port: without SO_REUSEPORT (which the library sets by
  // default) a second workbench on a port in use fails to bind instead of
  // taking half of the requests.
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // A client that goes silent in the middle of its request loses the
  // connection after a second, idle keep-alive connections close after two,
  // and kServerThreads requests are served at once: slow clients cannot take
  // every worker for long.
  server.set_read_timeout(1, 0);
  server.set_write_timeout(10, 0);
  server.set_keep_alive_timeout(2);
  server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  server.set_pre_routing_handler([this](const Request& req, Response& res) { return Guard(req, res); });
  server.set_error_handler([](const Request&, Response& res) {
    if (res.body.empty())
      SendError(res, res.status, res.status == 404 ? "no such page" : res.status == 413 ? "the body is too large"
                                                                                        : "the request was refused");
  });

  server.Get(R"(/|/[a-z_]+\.(html|js|css))", [](const Request& req, Response& res) {
    const WebAsset* asset = FindWebAsset(req.path);
    if (!asset) return SendError(res, 404, "no such page");
    res.set_header("Cache-Control", "no-store");
    res.set_content(reinterpret_cast<const char*>(asset->bytes), asset->size, asset->contentType);
  });
  server.Get("/api/state", [this](const Request&, Response& res) { SendJson(res, PublishedStatus()); });
  Get("/api/document", [this](const Request&, Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(DocumentToJson(doc), kJsonType);
  });
  // ?view=X0,Y0,X1,Y1&max=N&uids=U,U: see SceneJson.
  Get("/api/scene", [this](const Request& req, Response& res) {
    View view;
    const bool hasView = ViewParam(req, &view);
    size_t max = kDefaultScenePoints;
    if (req.has_param("max")) {
      const std::string text = req.get_param_value("max");
      if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        throw ApiError{400, "max must be a whole number of points"};
      max = size_t(std::stoul(text));
    }
    // ?uids=U,U,...: only that art (what a change answer listed).
    std::vector<int64_t> only;
    if (req.has_param("uids")) {
      const std::string text = req.get_param_value("uids");
      size_t at = 0;
      while (at < text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string n = text.substr(at, end - at);
        if (n.empty() || n.size() > 15 || n.find_first_not_of("0123456789") != std::string::npos)
          throw ApiError{400, "uids must be uids separated by commas"};
        only.push_back(std::stoll(n));
        at = end + 1;
      }
    }
    json scene = SceneJson(doc, [this](const Art* a) { return Uid(a); }, hasView ? &view : nullptr, max,
                           req.has_param("uids") ? &only : nullptr);
    scene["revision"] = revision;
    SendJson(res, scene);
  });
  Read("/api/render.png", [](const Request& req, Response& res, const Frozen& f) { Render(req, res, f.doc, true); });
  Get("/api/view", [this](const Request& req, Response& res) { Render(req, res, doc, false); });
  Get("/api/buttons", [this](const Request&, Response& res) { Buttons(res); });
  Get(R"(/api/picture/(\d{1,9})\.png)", [this](const Request& req, Response& res) {
    auto it = pictures.find(std::stoi(req.matches[1]));
    if (it == pictures.end()) throw ApiError{404, "no picture " + std::string(req.matches[1])};
    res.set_content(it->second, "image/png");
  });

  Post("/api/click", [this](const Request& req, Response& res) { Click(req, res); });
  Post("/api/select", [this](const Request& req, Response& res) { Select(req, res); });
  Post("/api/undo", [this](const Request& req, Response& res) {
    ParseBody(req.body);
    Snapshot now = current, back;
    const Snapshot was = now;
    if (!history.Undo(std::move(now), &back)) throw ApiError{409, "nothing to undo"};
    RestoreSnapshot(back, &doc);
    current = std::move(back);
    ++revision;
    Answer(res, {{"changed", UidList(ChangedArt(was, current))}});
  });
  Post("/api/redo", [this](const Request& req, Response& res) {
    ParseBody(req.body);
    Snapshot now = current, forward;
    const Snapshot was = now;
    if (!history.Redo(std::move(now), &forward)) throw ApiError{409, "nothing to redo"};
    RestoreSnapshot(forward, &doc);
    current = std::move(forward);
    ++revision;
    Answer(res, {{"changed", UidList(ChangedArt(was, current))}});
  });
  Post("/api/about", [this](const Request& req, Response& res) {
    ParseBody(req.body);
    session->module().Send(host(), kMkInterfaceCaller, kMkAboutSelector);
    Answer(res, json::object());
  });
  Post("/api/menu", [this](const Request& req, Response& res) {
    ParseBody(req.body);
    // The plug-in's menu item shows or hides the palette; it is updated
    // before and after, as the editor does when its menu opens.
    MkMenuItemRef item = session->module().MenuItem(host());
    if (!item) throw ApiError{409, "the plug-in added no menu item"};
    session->module().MenuUpdate(host(), item);
    session->module().MenuGo(host(), item);
    session->module().MenuUpdate(host(), item);
    CachePictures();
    Answer(res, json::object());
  });
  EditRoutes();
  FileRoutes();
}

Workbench::Workbench(WorkbenchOptions options) : state_(std::make_unique<State>(std::move(options))) {}

Workbench::~Workbench() { Stop(); }

int Workbench::Port() const { return state_->port; }

bool Workbench::Start(std::string* error) {
  State& s = *state_;
  if (s.running) return true;
#ifdef __GLIBC__
  // Every picture of a large mesh takes tens of megabytes of patches, which
  // the allocator would map fresh and give back each time: a third of a
  // render went into page faults. The server keeps such memory for reuse.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
  if (s.options.file.empty()) BuildSampleDocument(&s.doc);
  else if (!LoadDocument(s.options.file, &s.doc, error)) return false;
  s.name = s.options.file.empty() ? "sample" : DocumentName(s.options.file);
  s.current = TakeSnapshot(s.doc, nullptr);
  s.MarkSaved();
  s.session = std::make_unique<Session>(&s.doc);
  if (!s.session->Open(error)) {
    s.session.reset();
    return false;
  }
  s.session->Start();
  s.CachePictures();
  s.PublishStatus();
  s.Routes();
  const int port = s.options.port == 0 ? s.server.bind_to_any_port("127.0.0.1")
                                       : (s.server.bind_to_port("127.0.0.1", s.options.port) ? s.options.port : -1);
  if (port <= 0) {
    *error = "cannot listen on 127.0.0.1:" + std::to_string(s.options.port) + " (is the port in use?)";
    s.session->Shutdown();
    s.session.reset();
    return false;
  }
  s.port = port;
  s.running = true;
  s.listenEnded = false;
  s.thread = std::thread([&s] {
    s.server.listen_after_bind();
    s.listenEnded = true;
  });
  return true;
}

void Workbench::Stop() {
  State& s = *state_;
  if (!s.running) return;
  // stop() only stops a server that is already accepting: wait for the
  // thread to get there.
  while (!s.server.is_running() && !s.listenEnded) std::this_thread::yield();
  s.server.stop();
  s.thread.join();
  s.running = false;
  std::lock_guard<std::mutex> lock(s.mutex);
  s.session->Shutdown();
  s.session.reset();
}

}  // namespace mkh
