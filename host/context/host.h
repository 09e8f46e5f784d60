// The workbench host as the plug-in sees it: the basic suite, every suite
// table over the document model, the dialog-manager stand-in, and the
// accounting of every handle it hands out.
//
// One Host is current at a time (the suites are C function tables and reach
// their host through it); constructing a Host makes it current.
//
// The class is defined in the layers it needs: its handles, refusals and
// counts here (context/host.cpp), its making, ending and clicks beside the
// dialog state it owns (adm/host_dialogs.cpp), and the basic suite with the
// table of every suite it binds above all the suites (suites/host.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document.h"
#include "line_batch.h"
#include "mk_sdk.h"

namespace mkh {

namespace adm {
struct State;  // dialogs, items, notifiers, tracker, context (host/adm)
}
struct Handles;      // handle pools (handles.h)
class ArtRegistry;  // art handle recognition (handles.h)

// Codes of this host's own: an unexpected failure inside a suite function,
// and the default code of a suite refused with RefuseSuite.
constexpr MkErr kHostInternalErr = MK_FOURCC('H', 'I', 'N', 'T');
constexpr MkErr kHostRefusedErr = MK_FOURCC('H', 'R', 'E', 'F');

class Host {
 public:
  explicit Host(Document* doc);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host* Current();

  Document& Doc() { return *doc_; }
  // The basic suite that every message carries.
  const MkBasicSuite* Basic() const;

  // Live handles by kind ("art list", "selection", "vertex", "segment");
  // art handles are the host's and are not counted.
  std::map<std::string, int> LiveHandles() const;
  int LiveHandleCount() const;

  // Makes AcquireSuite refuse a suite by name (any version) with code
  // (kHostRefusedErr when code is kMkNoErr).
  void RefuseSuite(const std::string& name, MkErr code);
  // Reads MKHOST_REFUSE_SUITE=NAME[:CODE] (CODE decimal or four characters).
  void RefuseSuiteFromEnvironment();
  // Names of suites currently acquired and not released, with their counts.
  std::map<std::string, int> AcquiredSuites() const;

  // The dialog manager stand-in.
  adm::State& Adm() { return *adm_; }
  // A click on item itemId of the dialog named dialogName, with the modifier
  // state of the click (kMkAltKey | kMkCtrlKey): the host calls the item's
  // notify procedure with a user-changed notifier, or its default handling
  // when it has none. False when no such dialog or item exists, or the
  // dialog is hidden, or when the click threw (ClickRefusal says which).
  bool Click(const std::string& dialogName, int32_t itemId, uint32_t modifiers);
  std::string ClickRefusal(const std::string& dialogName) const;
  // Alerts and modal dialogs as "dialog: TITLE: TEXT" lines, in order.
  std::vector<std::string>& Log() { return log_; }

  // The suite functions' view of the handles and the art.
  Handles& HandleTable() { return *handles_; }
  ArtRegistry& Arts() { return *arts_; }
  // Grid line calls gathered for one pass (line_batch.h).
  LineBatch& Lines() { return lines_; }

  // The basic suite's slots, on this host.
  MkErr AcquireSuite(const char* name, int32_t version, const void** suite);
  MkErr ReleaseSuite(const char* name, int32_t version);

 private:
  Document* doc_;
  std::unique_ptr<adm::State> adm_;
  std::vector<std::string> log_;
  std::map<std::string, MkErr> refused_;
  std::unique_ptr<Handles> handles_;
  std::unique_ptr<ArtRegistry> arts_;
  std::map<std::string, int> acquired_;
  std::string clickFailure_;  // why the last click threw; empty when it did not
  LineBatch lines_;  // last: applied at the end, while everything else is still there
};

namespace detail {
// The current host and its handle table, read by every suite call.
extern Host* gCurrentHost;
extern Handles* gCurrentHandles;
}  // namespace detail

inline Host* Host::Current() { return detail::gCurrentHost; }

}  // namespace mkh
