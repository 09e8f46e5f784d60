/* The plug-in's resources, compiled into the module and read by the host
 * through the one extra exported function MkPluginResources.
 *
 * Each resource is {type, id, bytes, size}. Property lists and strings are
 * byte strings; a dialog template is an MkDialogTemplate record; a tooltip is
 * zero-terminated UTF-16 (size counts the bytes without the terminator); a
 * picture is 32 x 32 pixels of 8-bit R, G, B, A, rows from the top.
 *
 * Pictures may be drawn when first asked for: a table holding a resource of
 * type kMkPictureSourceResource (id 0, bytes an MkPictureSource) lists each
 * picture at storage that holds its pixels only once Draw(id) has returned
 * them (non-null), so a host calls Draw before reading a picture. Draw may be
 * called again and from any thread; it answers null for an unknown id. */
#ifndef MK_RESOURCES_H
#define MK_RESOURCES_H

#include "mk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  kMkPropertyListResource = MK_FOURCC('P', 'I', 'P', 'L'),
  kMkDialogResource = MK_FOURCC('D', 'L', 'G', 'T'),
  kMkStringResource = MK_FOURCC('S', 'T', 'R', ' '),
  kMkTooltipResource = MK_FOURCC('T', 'I', 'P', 'S'), /* id: the button's item id */
  kMkPictureResource = MK_FOURCC('R', 'G', 'B', 'A'), /* id: the picture id */
  kMkPictureSourceResource = MK_FOURCC('D', 'R', 'A', 'W') /* id 0: an MkPictureSource */
};

#define kMkPropertyListId 16000
#define kMkPictureSize 32

typedef struct MkResource {
  int32_t type;
  int32_t id;
  const void* bytes;
  int32_t size;
} MkResource;

typedef struct MkPictureSource {
  const void* (*Draw)(int32_t pictureId);
} MkPictureSource;

typedef struct MkResourceTable {
  int32_t count;
  const MkResource* resources;
} MkResourceTable;

/* One item of a dialog template; bounds in dialog units. */
typedef struct MkDialogItemTemplate {
  int32_t id;
  const char* className; /* e.g. "Button", "Static", "ADM Picture Push Button Type" */
  const char* text;
  int32_t x, y, width, height;
  uint32_t style;
} MkDialogItemTemplate;

/* Languages of templates. */
enum { kMkLanguageEnglish = 0x0409, kMkLanguageRussian = 0x0419 };

typedef struct MkDialogTemplate {
  const char* title;
  int32_t language;
  const char* fontName;
  int32_t fontSize;
  uint32_t style;
  int32_t width, height;
  int32_t itemCount;
  const MkDialogItemTemplate* items;
} MkDialogTemplate;

#define kMkResourcesSymbol "MkPluginResources"
typedef const MkResourceTable* (*MkPluginResourcesProc)(void);

#ifdef __cplusplus
}
#endif

#endif
