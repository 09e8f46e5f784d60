/* Everything of the plug-in interface. */
#ifndef MK_SDK_H
#define MK_SDK_H

#include "mk_types.h"
#include "mk_basic.h"
#include "mk_mesh.h"
#include "mk_art.h"
#include "mk_math.h"
#include "mk_raster.h"
#include "mk_adm.h"
#include "mk_app.h"
#include "mk_resources.h"

#endif
