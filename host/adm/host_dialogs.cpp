// Making and ending a host, which owns the dialog manager's state, and the
// clicks the workbench sends to a dialog item.
#include "host.h"

#include "adm.h"
#include "handles.h"

namespace mkh {

Host::Host(Document* doc)
    : doc_(doc),
      adm_(std::make_unique<adm::State>()),
      handles_(std::make_unique<Handles>()),
      arts_(std::make_unique<ArtRegistry>(doc)) {
  adm_->log = &log_;
  detail::gCurrentHost = this;
  detail::gCurrentHandles = handles_.get();
}

Host::~Host() {
  // Only the host that is still current clears the globals; destroying an older host after a newer
  // one was made leaves the newer one's pointers in place.
  if (detail::gCurrentHost == this) {
    detail::gCurrentHost = nullptr;
    detail::gCurrentHandles = nullptr;
  }
}

bool Host::Click(const std::string& dialogName, int32_t itemId, uint32_t modifiers) {
  clickFailure_.clear();
  try {
    return adm_->Click(dialogName, itemId, modifiers);
  } catch (const std::exception& e) {
    clickFailure_ = std::string("the click failed: ") + e.what();
  } catch (...) {
    clickFailure_ = "the click failed";
  }
  // Reached only after an exception, since the normal path has already returned; it keeps the
  // failed click's modifiers from staying in the state.
  adm_->modifiers = 0;
  return false;
}

std::string Host::ClickRefusal(const std::string& dialogName) const {
  // A caught exception comes first, whatever dialogName is; the next Click clears it.
  if (!clickFailure_.empty()) return clickFailure_;
  const adm::Dialog* d = adm_->DialogByName(dialogName);
  if (!d) return "the palette is not open: the plug-in did not create it";
  if (!d->visible) return "the palette is hidden: show it with the menu item first";
  return "the palette has no such button";
}

}  // namespace mkh
