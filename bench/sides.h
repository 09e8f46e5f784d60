// The mesh sides every operation is measured at (64^2, 256^2 and 1024^2
// cells): the driver's table reports each one's growth per doubling.
#pragma once

#define MK_SIDES ->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)
