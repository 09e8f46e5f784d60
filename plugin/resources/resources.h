// The plug-in's resources: the property list, the dialog templates, the
// string list of error texts, the buttons' tooltips and their pictures. The host reads them through MkPluginResources.
#pragma once

#include <cstdint>

#include "mk_sdk.h"
#include "palette/button_table.h"

// The one exported function besides PluginMain.
extern "C" __attribute__((visibility("default"))) const MkResourceTable* MkPluginResources(void);

namespace mkp {

// The property list of resource 16000, byte for byte.
extern const unsigned char kPropertyList[];
extern const int32_t kPropertyListSize;

// The dialog templates 16050 (about), 16051 (error) and 16107 (the palette).
const MkDialogTemplate& AboutTemplate();
const MkDialogTemplate& ErrorTemplate();
const MkDialogTemplate& PaletteTemplate();

// The string list 16050: entry k is string resource 16050 + k.
constexpr int32_t kStringListFirst = 16050;
constexpr int kStringCount = 13;
extern const char* const kStrings[kStringCount];

// A button picture: kMkPictureSize pixels square, RGBA, rows from the top;
// one for each row of the button table.
constexpr int kPictureBytes = kMkPictureSize * kMkPictureSize * 4;
constexpr int kPictureCount = kButtonCount;
// The picture ids that have a drawing, and the drawing of picture k of that
// list, drawn on the first call.
extern const int32_t (&kPictureIds)[kPictureCount];
const unsigned char* Picture(int k);
// Where picture k is kept, drawn or not yet.
const unsigned char* PictureStorage(int k);
// The picture of an id, drawn on the first call; null for an unknown id.
const void* DrawPicture(int32_t id);
// How many pictures have been drawn so far.
int PicturesDrawn();

}  // namespace mkp
