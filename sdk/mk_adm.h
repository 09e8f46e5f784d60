/* The dialog manager suites the palette uses, and the application context. */
#ifndef MK_ADM_H
#define MK_ADM_H

#include "mk_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Each handle points to a struct type of its own that has no definition here, so a dialog cannot
   pass for an item by mistake and callers can only hand the pointer back to the suites. */
typedef struct MkDialogOpaque* MkDialogRef;
typedef struct MkItemOpaque* MkItemRef;
typedef struct MkNotifierOpaque* MkNotifierRef;
typedef struct MkTrackerOpaque* MkTrackerRef;
/* A character outside the basic plane takes two units, so a count of units is not a count of
   characters. */
typedef uint16_t MkUnicode; /* UTF-16 code unit */

typedef struct MkADMRect {
  int32_t left, top, right, bottom;
} MkADMRect;

/* No user pointer is passed in: a handler gets from the item to its dialog with ItemGetDialog, and
   from there to the user data with DialogGetUserData. */
typedef void (*MkItemNotifyProc)(MkItemRef item, MkNotifierRef notifier);
/* The only one of the three callbacks that can report a failure, through its MkErr. */
typedef MkErr (*MkDialogInitProc)(MkDialogRef dialog);
typedef void (*MkDialogDestroyProc)(MkDialogRef dialog);

/* Modifier state bits. */
enum { kMkAltKey = 0x80, kMkCtrlKey = 0x40 };

/* Given to NotifierIsType as the type to test a notification against. */
#define kMkUserChangedNotifier "ADM User Changed Notifier"

#define kMkADMDialogSuite "ADM Dialog Suite"
#define kMkADMDialogSuiteVersion 5
/* Calls go through a slot's position in the struct, so inserting, removing or swapping members
   would send them to the wrong function. The same holds for the other suites. */
typedef struct MkADMDialogSuite {
  /* templateId is the id of a dialog resource, such as 16107 for the palette. */
  MkErr (*DialogCreate)(MkPluginRef plugin, const char* name, int32_t templateId, int32_t style,
                        MkDialogInitProc init, void* userData, int32_t options, MkDialogRef* dialog);
  /* Hands back a result and no dialog handle, so code that sets up the items has to get the handle
     in init. */
  MkErr (*DialogModal)(MkPluginRef plugin, const char* name, int32_t templateId, int32_t style,
                       MkDialogInitProc init, void* userData, int32_t options, int32_t* result);
  MkErr (*DialogDestroy)(MkDialogRef dialog);
  MkErr (*DialogGetItem)(MkDialogRef dialog, int32_t itemId, MkItemRef* item);
  MkErr (*DialogGetPlugin)(MkDialogRef dialog, MkPluginRef* plugin);
  MkErr (*DialogGetUserData)(MkDialogRef dialog, void** userData);
  MkErr (*DialogSetDestroyProc)(MkDialogRef dialog, MkDialogDestroyProc proc);
  MkErr (*DialogShow)(MkDialogRef dialog, MkBool show);
  /* Answers directly instead of through an out parameter, so there is no error code to check. */
  MkBool (*DialogIsVisible)(MkDialogRef dialog);
  MkErr (*DialogGetBounds)(MkDialogRef dialog, MkADMRect* bounds);
} MkADMDialogSuite;

#define kMkADMItemSuite "ADM Item Suite"
#define kMkADMItemSuiteVersion 7
typedef struct MkADMItemSuite {
  MkErr (*ItemShow)(MkItemRef item, MkBool show);
  /* A picture by resource id; name may be null. */
  MkErr (*ItemSetPicture)(MkItemRef item, int32_t pictureId, const char* name);
  MkErr (*ItemSetSelectedPicture)(MkItemRef item, int32_t pictureId, const char* name);
  MkErr (*ItemSetDisabledPicture)(MkItemRef item, int32_t pictureId, const char* name);
  MkErr (*ItemSetNotifyProc)(MkItemRef item, MkItemNotifyProc proc);
  /* Zero-terminated UTF-16. */
  MkErr (*ItemSetTooltip)(MkItemRef item, const MkUnicode* tooltip);
  MkErr (*ItemGetDialog)(MkItemRef item, MkDialogRef* dialog);
  MkErr (*ItemGetId)(MkItemRef item, int32_t* id);
  /* The host's own handling of a notification (a push button's OK ends a modal dialog). */
  MkErr (*ItemDefaultNotify)(MkItemRef item, MkNotifierRef notifier);
  /* Takes char text, while ItemSetTooltip takes UTF-16 units; one buffer cannot serve both. */
  MkErr (*ItemSetText)(MkItemRef item, const char* text);
} MkADMItemSuite;

#define kMkADMNotifierSuite "ADM Notifier Suite"
#define kMkADMNotifierSuiteVersion 2
typedef struct MkADMNotifierSuite {
  MkBool (*NotifierIsType)(MkNotifierRef notifier, const char* type);
} MkADMNotifierSuite;

#define kMkADMTrackerSuite "ADM Tracker Suite"
#define kMkADMTrackerSuiteVersion 1
typedef struct MkADMTrackerSuite {
  /* tracker null: the modifier state of the current event. */
  MkErr (*TrackerGetModifiers)(MkTrackerRef tracker, uint32_t* modifiers);
} MkADMTrackerSuite;

#define kMkADMDialogGroupSuite "ADM Dialog Group Suite"
#define kMkADMDialogGroupSuiteVersion 1
typedef struct MkADMDialogGroupSuite {
  /* groupName: a buffer of size bytes. */
  MkErr (*DialogGroupGetInfo)(MkDialogRef dialog, char* groupName, int32_t size, int32_t* positionCode);
  /* Takes by value the code that DialogGroupGetInfo writes through a pointer, and a name without a
     size, which therefore needs its closing zero. */
  MkErr (*DialogGroupSetInfo)(MkDialogRef dialog, const char* groupName, int32_t positionCode);
} MkADMDialogGroupSuite;

#define kMkADMBasicSuite "ADM Basic Suite"
#define kMkADMBasicSuiteVersion 2
typedef struct MkADMBasicSuite {
  MkErr (*BasicShowAlert)(const char* text);
  /* Entry index of string list listId; text is a buffer of size bytes. */
  MkErr (*BasicGetIndexString)(MkPluginRef plugin, int32_t listId, int32_t index, char* text, int32_t size);
  MkErr (*BasicGetLayoutBounds)(MkADMRect* bounds);
} MkADMBasicSuite;

#define kMkContextSuite "AI Context Suite"
#define kMkContextSuiteVersion 3
typedef struct MkContextSuite {
  MkErr (*ContextPush)(MkPluginRef plugin);
  /* Has no argument to say which push it ends, so pushes and pops must pair up in nested order, on
     error paths too. */
  MkErr (*ContextPop)(void);
} MkContextSuite;

#ifdef __cplusplus
}
#endif

#endif
