/* The application suites of the host: conversions, user texts, menus,
 * application notifiers, preferences, and the suites the plug-in binds
 * without calling (their slots are listed so that a table exists; a host may
 * answer every one with kMkUnimplementedErr). */
#ifndef MK_APP_H
#define MK_APP_H

#include "mk_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MkMenuItemOpaque* MkMenuItemRef;
typedef struct MkAppNotifierOpaque* MkAppNotifierRef;

/* A point of two 32-bit integers, as the preferences store it. */
typedef struct MkIntPoint {
  int32_t h, v;
} MkIntPoint;

#define kMkFixedMathSuite "AI Fixed Math Suite"
#define kMkFixedMathSuiteVersion 2
typedef struct MkFixedMathSuite {
  MkErr (*FixedToReal)(int32_t fixed, MkReal* real);
  MkErr (*RealToFixed)(MkReal real, int32_t* fixed);
} MkFixedMathSuite;

#define kMkUserSuite "AI User Suite"
#define kMkUserSuiteVersion 6
typedef struct MkUserSuite {
  /* The number a user typed; refused when text is not one. */
  MkErr (*UserTextToNumber)(const char* text, MkReal* number);
  /* number with the given count of decimals into a buffer of size bytes. */
  MkErr (*UserNumberToText)(MkReal number, int32_t decimals, char* text, int32_t size);
} MkUserSuite;

#define kMkUndoSuite "AI Undo Suite"
#define kMkUndoSuiteVersion 4
typedef struct MkUndoSuite {
  MkErr (*UndoSetText)(const char* undoText, const char* redoText);
  MkErr (*UndoChanges)(void);
} MkUndoSuite;

#define kMkLibSuite "AS Lib Suite"
#define kMkLibSuiteVersion 1
typedef struct MkLibSuite {
  /* Copies src into dst, a buffer of size bytes, always zero-terminated. */
  MkErr (*LibCopyText)(char* dst, const char* src, int32_t size);
} MkLibSuite;

/* A menu item's place and text: the menu group and a length-prefixed text
 * (one length byte, then the characters). */
typedef struct MkMenuItemData {
  const char* groupName;
  const unsigned char* itemText;
} MkMenuItemData;

enum { kMkMenuWantsUpdate = 1 };

#define kMkMenuSuite "AI Menu Suite"
#define kMkMenuSuiteVersion 7
typedef struct MkMenuSuite {
  MkErr (*MenuAddItem)(MkPluginRef plugin, const char* key, const MkMenuItemData* data, int32_t options,
                       MkMenuItemRef* item);
  MkErr (*MenuCheckItem)(MkMenuItemRef item, MkBool checked);
  MkErr (*MenuIsItemChecked)(MkMenuItemRef item, MkBool* checked);
} MkMenuSuite;

#define kMkApplicationStartedNotifier "AI Application Started Notifier"

#define kMkNotifierSuite "AI Notifier Suite"
#define kMkNotifierSuiteVersion 2
typedef struct MkNotifierSuite {
  MkErr (*NotifierAdd)(MkPluginRef plugin, const char* name, const char* type, MkAppNotifierRef* notifier);
} MkNotifierSuite;

#define kMkADMIconSuite "ADM Icon Suite"
#define kMkADMIconSuiteVersion 1
typedef struct MkADMIconSuite {
  MkErr (*IconFromResource)(MkPluginRef plugin, int32_t pictureId, void** icon);
  MkErr (*IconDestroy)(void* icon);
} MkADMIconSuite;

#define kMkMeshHitSuite "AI Mesh Hit Suite"
#define kMkMeshHitSuiteVersion 1
typedef struct MkMeshHitSuite {
  MkErr (*MeshHitGetVertex)(void* hit, MkMeshVertex* vertex);
  MkErr (*MeshHitGetSegment)(void* hit, MkMeshSegment* segment);
} MkMeshHitSuite;

#define kMkMeshPatchSuite "AI Mesh Patch Suite"
#define kMkMeshPatchSuiteVersion 1
typedef struct MkMeshPatchSuite {
  MkErr (*PatchGetCorner)(void* patch, int32_t corner, MkMeshVertex* vertex);
  MkErr (*PatchRelease)(void* patch);
} MkMeshPatchSuite;

#define kMkArtStyleParserSuite "AI Art Style Parser Suite"
#define kMkArtStyleParserSuiteVersion 3
typedef struct MkArtStyleParserSuite {
  MkErr (*ParserCreate)(void** parser);
  MkErr (*ParserDispose)(void* parser);
} MkArtStyleParserSuite;

#define kMkArtStyleSuite "AI Art Style Suite"
#define kMkArtStyleSuiteVersion 4
typedef struct MkArtStyleSuite {
  MkErr (*ArtStyleGet)(MkArtHandle art, void** style);
  MkErr (*ArtStyleSet)(MkArtHandle art, void* style);
} MkArtStyleSuite;

#define kMkGroupSuite "AI Group Suite"
#define kMkGroupSuiteVersion 3
typedef struct MkGroupSuite {
  MkErr (*GroupIsClipped)(MkArtHandle group, MkBool* clipped);
  MkErr (*GroupSetClipped)(MkArtHandle group, MkBool clipped);
} MkGroupSuite;

#define kMkRandomSuite "AI Random Suite"
#define kMkRandomSuiteVersion 3
typedef struct MkRandomSuite {
  MkErr (*RandomSetSeed)(int32_t seed);
  MkErr (*RandomNext)(MkReal* value);
} MkRandomSuite;

#define kMkDocumentViewSuite "AI Document View Suite"
#define kMkDocumentViewSuiteVersion 8
typedef struct MkDocumentViewSuite {
  MkErr (*ViewGetBounds)(MkRealRect* bounds);
  MkErr (*ViewGetZoom)(MkReal* zoom);
} MkDocumentViewSuite;

#define kMkUnicodeStringSuite "AI Unicode String Suite"
#define kMkUnicodeStringSuiteVersion 5
typedef struct MkUnicodeStringSuite {
  MkErr (*StringFromUtf8)(const char* text, void** string);
  MkErr (*StringToUtf8)(void* string, char* text, int32_t size);
  MkErr (*StringDispose)(void* string);
} MkUnicodeStringSuite;

#define kMkPreferenceSuite "AI Preference Suite"
#define kMkPreferenceSuiteVersion 4
/* A getter leaves its out value as it was when nothing is stored under the
 * key (and answers kMkPrefMissingErr), so callers preset the default. */
#define kMkPrefMissingErr MK_FOURCC('P', 'R', '!', 'N')
typedef struct MkPreferenceSuite {
  /* text: a buffer of size bytes. */
  MkErr (*PrefGetText)(const char* section, const char* key, char* text, int32_t size);
  MkErr (*PrefSetText)(const char* section, const char* key, const char* text);
  MkErr (*PrefGetInteger)(const char* section, const char* key, int32_t* value);
  MkErr (*PrefSetInteger)(const char* section, const char* key, int32_t value);
  MkErr (*PrefGetPoint)(const char* section, const char* key, MkIntPoint* value);
  MkErr (*PrefSetPoint)(const char* section, const char* key, MkIntPoint value);
  MkErr (*PrefGetBoolean)(const char* section, const char* key, MkBool* value);
  MkErr (*PrefSetBoolean)(const char* section, const char* key, MkBool value);
} MkPreferenceSuite;

#ifdef __cplusplus
}
#endif

MK_STATIC_ASSERT(sizeof(MkIntPoint) == 8, "preference point layout");

#endif
