// The palette dialog: created when the application has started, alive until
// shut-down. While it exists the plug-in holds an access reference on itself
// and one hold on the suite binding, so the button callbacks, which the host
// calls between messages, find the suites bound.
#pragma once

#include "mk_sdk.h"

namespace mkp {

constexpr const char* kPaletteName = "MeshKneaderButtonsDialog";
constexpr int32_t kPaletteTemplate = 16107;
constexpr int32_t kPaletteStyle = 3;  // a floating palette that docks in tab groups

// The docking preferences, under the section kPaletteName.
constexpr const char* kDockGroupKey = "kADM_DPDockGroupStr";
constexpr const char* kDockCodeKey = "kADM_DPDockCodeStr";
constexpr const char* kLocationKey = "kADM_DPLocationStr";
constexpr const char* kSizeKey = "kADM_DPSizeStr";
constexpr const char* kVisibleKey = "kADM_DPVisibleStr";
constexpr const char* kDefaultDockGroup = "Kneader_Plug-ins";
constexpr int32_t kDefaultDockCode = 0x1C00;

// Creates the palette (once) and keeps it in the globals; returns 0.
MkErr CreatePalette(const MkMessageData& message);
MkErr OnPaletteInit(MkDialogRef dialog);
void OnPaletteDestroy(MkDialogRef dialog);

}  // namespace mkp
