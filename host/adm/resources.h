// The plug-in's resources as the host reads them from the module's table:
// the property list check, dialog templates, strings, tooltips, pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mk_sdk.h"

namespace mkh {
namespace adm {

// The resource of type and id, or null.
const MkResource* FindResource(const MkResourceTable* table, int32_t type, int32_t id);

// True when the table holds the property list 16000 of a plug-in this host
// can run: one header {1, version 0, 3 properties} and the properties kind
// "SPEA", interface version 2 and the entry point "PluginMain", all of the
// host's vendor code. Otherwise false with what is wrong.
bool CheckPropertyList(const MkResourceTable* table, std::string* why);

// Texts of the table.
std::string StringResource(const MkResourceTable* table, int32_t id, bool* found);
std::u16string TooltipResource(const MkResourceTable* table, int32_t id);

// UTF-16 (a tooltip) as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8(const std::u16string& text);

// The dialog template of id, or null when the table has none (or a malformed one).
const MkDialogTemplate* DialogTemplate(const MkResourceTable* table, int32_t id);

}  // namespace adm
}  // namespace mkh
