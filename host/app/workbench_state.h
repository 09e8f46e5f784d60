// The workbench server's state, shared by the files that serve its routes
// (workbench.cpp: the server, the palette, selection, undo; workbench_edits.cpp:
// direct edits; workbench_files.cpp: opening, placing, saving, downloads).
//
// The document is kept as a model, never as text: `current` is a snapshot of
// the document as the last request left it (its copies shared with the
// history), `saved` as it was last loaded or saved. Every request that
// changes the document goes through Step (one undo step) or Reselect (a
// selection change, not an undo step); both compare snapshots, so "changed"
// and "modified" never need the document's text. A request that throws is
// undone before its refusal is sent.
#pragma once

#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "document.h"
#include "render.h"
#include "session.h"
#include "workbench.h"
#include "workbench_history.h"
#include "workbench_request.h"

namespace mkh {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// The document as the last change left it, in a document of its own: what
// pictures are drawn from, outside the workbench's lock.
struct Frozen {
  Document doc;
  std::string name;  // the open file's name
};
using ReadHandler = std::function<void(const httplib::Request&, httplib::Response&, const Frozen&)>;

// What a file on disk looked like when it was last read or written.
struct FileStamp {
  bool exists = false;
  off_t size = 0;
  int64_t mtimeNs = 0;
  ino_t inode = 0;
  static FileStamp Of(const std::string& path);
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && size == o.size && mtimeNs == o.mtimeNs && inode == o.inode;
  }
};

// JSON and SVG go out as UTF-8 (and, see Guard, uncompressed).
constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kSvgType = "image/svg+xml; charset=utf-8";

void SendJson(httplib::Response& res, const nlohmann::json& body, int status = 200);
void SendError(httplib::Response& res, int status, const std::string& message,
               nlohmann::json extra = nlohmann::json::object());

struct Workbench::State {
  explicit State(WorkbenchOptions o)
      : options(std::move(o)), history(options.historyLimit, options.historyBytes) {}

  WorkbenchOptions options;
  Document doc;  // before session: the host works on it until the end
  std::unique_ptr<Session> session;
  History history;
  Snapshot current, saved;
  uint64_t revision = 0;
  std::string name;  // the open file's name, no folder, no extension
  FileStamp stamp;   // options.file when last loaded or saved
  std::unordered_map<const Art*, int64_t> uidOf;
  std::unordered_map<int64_t, Art*> artOf;
  int64_t lastUid = 0;
  std::map<int32_t, std::string> pictures;  // picture id -> PNG
  std::mutex mutex;  // one change at a time: the plug-in and the document are not shared
  // What /api/state answers, published under `mutex` at the end of every
  // request and read under its own lock, so that status requests never wait
  // for a click or a render.
  std::mutex statusMutex;
  nlohmann::json status;
  FileStamp statusStamp;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  bool running = false;
  std::atomic<bool> listenEnded{false};

  Host& host() { return session->host(); }

  nlohmann::json TakeDialogs();
  nlohmann::json StateJson();
  // Publishes StateJson for /api/state; under `mutex`.
  void PublishStatus();
  // The state as last published, with the file on disk looked at now.
  nlohmann::json PublishedStatus();
  // The answer to a POST: what it did, the dialogs it showed, the new state.
  void Answer(httplib::Response& res, nlohmann::json body);

  int64_t Uid(const Art* art);
  // The live art of a uid in the body's "uid"; ApiError when there is none.
  Art* ArtOfUid(const nlohmann::json& body, int type);
  nlohmann::json UidList(const std::vector<Art*>& arts);

  // One change of the document as one undo step: the uids it changed (empty:
  // nothing changed, and no step is recorded).
  nlohmann::json Step(const std::function<void()>& change) { return Change(change, true); }
  // A change of the selection: bumps the revision, records no step.
  nlohmann::json Reselect(const std::function<void()>& change) { return Change(change, false); }
  nlohmann::json Change(const std::function<void()>& change, bool undoable);
  // After the document was loaded from FILE or saved to it.
  void MarkSaved();

  void CachePictures();
  void Routes();
  void EditRoutes();  // workbench_edits.cpp
  void FileRoutes();  // workbench_files.cpp
  void Get(const std::string& pattern, Handler handler);
  // A GET that only reads the document, served from a copy of the current
  // snapshot so that a long render never holds up a change or a status.
  void Read(const std::string& pattern, ReadHandler handler);
  // bodyLimit: the largest body this route reads.
  void Post(const std::string& pattern, Handler handler, size_t bodyLimit = kMaxBody);
  httplib::Server::HandlerResponse Guard(const httplib::Request& req, httplib::Response& res) const;

  void Buttons(httplib::Response& res);
  static void Render(const httplib::Request& req, httplib::Response& res, const Document& doc, bool pictureWanted);
  void Click(const httplib::Request& req, httplib::Response& res);
  void Select(const httplib::Request& req, httplib::Response& res);
};

// The view and size of a request's query (?width=&height=&view=X0,Y0,X1,Y1),
// fitted to the picture's aspect.
struct ResolvedView {
  View view;
  int width = 0, height = 0;
};
ResolvedView ViewOfRequest(const Document& doc, const httplib::Request& req);
// The file's name without folder and extension (.mkd.json, .json, .svg,
// .png), with every character but letters, digits, '.', '-', '_' and space
// replaced by '_' (it goes into a header); "document" when nothing is left.
std::string DocumentName(const std::string& file);

// ?view=X0,Y0,X1,Y1; false when absent.
bool ViewParam(const httplib::Request& req, View* view);

}  // namespace mkh
