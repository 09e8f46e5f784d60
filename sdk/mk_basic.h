/* The message record, the basic suite carried by every message, and the
 * block and access suites. */
#ifndef MK_BASIC_H
#define MK_BASIC_H

#include "mk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MkPluginOpaque* MkPluginRef;
typedef struct MkAccessOpaque* MkAccessRef;

typedef struct MkBasicSuite {
  MkErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
  MkErr (*ReleaseSuite)(const char* name, int32_t version);
  MkBool (*IsEqual)(const char* a, const char* b);
} MkBasicSuite;

/* Fields common to every message. */
typedef struct MkMessageData {
  int32_t checkWord;
  MkPluginRef self;
  void* globals;
  const MkBasicSuite* basic;
} MkMessageData;

/* Menu and notifier messages: the item or notifier the message is about. */
typedef struct MkMenuMessage {
  MkMessageData d;
  void* menuItem;
} MkMenuMessage;

typedef struct MkNotifierMessage {
  MkMessageData d;
  void* notifier;
  const char* type;
} MkNotifierMessage;

#define kMkCheckWord 0x53505350 /* 'SPSP' */

/* Callers and selectors. */
#define kMkAccessCaller "SP Access"
#define kMkUnloadSelector "Unload"
#define kMkReloadSelector "Reload"
#define kMkInterfaceCaller "SP Interface"
#define kMkStartupSelector "Startup"
#define kMkAboutSelector "About"
#define kMkShutdownSelector "Shutdown"
#define kMkMenuCaller "AI Menu"
#define kMkGoSelector "AI Go"
#define kMkUpdateSelector "AI Update"
#define kMkNotifierCaller "AI Notifier"
#define kMkNotifySelector "AI Notify"

typedef MkErr (*MkPluginMainProc)(const char* caller, const char* selector, void* message);

#define kMkBlocksSuite "SP Blocks Suite"
#define kMkBlocksSuiteVersion 2
typedef struct MkBlocksSuite {
  MkErr (*BlocksAllocate)(size_t size, const char* debugName, void** block);
  MkErr (*BlocksFree)(void* block);
} MkBlocksSuite;

#define kMkAccessSuite "SP Access Suite"
#define kMkAccessSuiteVersion 3
typedef struct MkAccessSuite {
  MkErr (*AccessAcquirePlugin)(MkPluginRef plugin, MkAccessRef* access);
  MkErr (*AccessReleasePlugin)(MkAccessRef access);
} MkAccessSuite;

#ifdef __cplusplus
}
#endif

#endif
