// Everything an operation needs of the host: the suite wrappers and the
// shared steps (selected-art lookup, each-mesh driver, single-mesh rule,
// per-mesh start, selection box, empty-selection rule, vertex walk).
#pragma once

#include "mesh/art_calls.h"
#include "mesh/art_lookup.h"
#include "mesh/handles.h"
#include "mesh/math_calls.h"
#include "mesh/mesh_calls.h"
#include "mesh/mesh_start.h"
#include "mesh/raster_calls.h"
#include "mesh/vertex_walk.h"
