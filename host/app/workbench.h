// The workbench server of `mkhost serve`: one document and one plug-in
// session for the server's life, a local web page (web/) to click the
// palette, pick points on the rendered document, undo, redo and save.
//
// Safety: the server listens on 127.0.0.1 only and answers only loopback
// peers; every request must name the server in its Host header as
// 127.0.0.1:PORT or localhost:PORT (a page of another site that a rebound
// name points here is refused), and a state-changing request that carries an
// Origin header must come from the page's own origin. The port is not shared
// with another server. Changes are made one at a time; pictures are drawn from
// a copy of the document and status answered from what the last change
// published, so neither waits for a click or a long render. A connection
// silent for a second in the middle of a request is closed. Bodies are
// limited to kMaxBody bytes (kMaxUpload for opening a file and placing an
// image).
//
// HTTP API (JSON answers; errors as {"error": "..."} with 400, 403, 404, 409,
// 413, 415); each route's request and answer are described where it is
// served (workbench.cpp, workbench_edits.cpp, workbench_files.cpp):
//   GET  /                     the page (and /app.js, /style.css)
//   GET  /api/state            file, name, revision, modified, fileChanged,
//                              canSave, canUndo, canRedo, palette
//   GET  /api/scene            ?view=X0,Y0,X1,Y1&max=N: art, points, handles
//   GET  /api/document         the document file text
//   GET  /api/render.png       ?width=W&height=H&view=X0,Y0,X1,Y1 (all optional);
//                              header X-Mk-View: "X0 Y0 X1 Y1" is the view drawn
//   GET  /api/view             the same query: {"view": [...], "width", "height"}
//   GET  /api/buttons          the palette's buttons: id, name, row, column,
//                              picture, tooltip, bound
//   GET  /api/picture/ID.png   a button picture
//   GET  /api/download/document, /api/download/svg, /api/download/png, /api/download/pdf
//   POST /api/click            {"button": ID or NAME, "alt": bool, "ctrl": bool}
//   POST /api/select           a point, a rectangle, refs, all or clear
//   POST /api/move, /api/handle, /api/color, /api/line/insert,
//        /api/line/delete, /api/new, /api/mesh-from-path   direct edits
//   POST /api/open, /api/place (bodies up to kMaxUpload), /api/save
//   POST /api/undo, /api/redo, /api/about, /api/menu
// POST answers carry {"dialogs": [...], "state": {...}} and what they did;
// those that change the document are one undo step each and list the uids of
// the art they changed in "changed".
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace mkh {

struct WorkbenchOptions {
  std::string file;     // the document; empty: the built-in sample, and Save refused
  int port = 8080;      // 0: any free port
  size_t historyLimit = 50;  // undo steps kept (and redo steps)
  size_t historyBytes = size_t(1) << 30;  // model copies the undo history may hold
  bool echoDialogs = true;  // also write dialog lines to standard error
};

constexpr size_t kMaxBody = 64 * 1024;
// Requests served at once; the document itself is changed by one at a time.
constexpr int kServerThreads = 16;
constexpr size_t kMaxUpload = 64 * 1024 * 1024;  // /api/open and /api/place

class Workbench {
 public:
  explicit Workbench(WorkbenchOptions options);
  ~Workbench();  // Stop()
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  // Loads the document, loads and starts the plug-in, binds 127.0.0.1:port
  // and serves from a thread of its own; false with a one-line reason.
  bool Start(std::string* error);
  // Stops serving, then shuts the plug-in down (its preferences are written).
  void Stop();
  // The port bound by Start.
  int Port() const;

  struct State;  // workbench.cpp

 private:
  std::unique_ptr<State> state_;
};

// mkhost serve [FILE] [--port N]: serves until SIGINT or SIGTERM.
int ServeCommand(int argc, char** argv, int first);

}  // namespace mkh
