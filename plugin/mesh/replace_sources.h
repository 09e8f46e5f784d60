// How an operation that builds one mesh from two leaves the document: the
// sources deselected, the result selected, then the sources removed.
#pragma once

#include "mesh/art_calls.h"

namespace mkp {

inline void ReplaceSourcesByResult(MkArtHandle first, MkArtHandle second, MkArtHandle result) {
  ArtSetAttributes(first, kMkArtSelected, 0);
  ArtSetAttributes(second, kMkArtSelected, 0);
  ArtSetAttributes(result, kMkArtSelected, 1);
  ArtDispose(first);
  ArtDispose(second);
}

}  // namespace mkp
