/* Proves that the plug-in interface headers are plain C. */
#include "mk_sdk.h"

MK_STATIC_ASSERT(sizeof(MkArtMatchSpec) == 12, "match row layout");

int mk_sdk_check_unused(void) { return (int)sizeof(MkMeshSuite); }
