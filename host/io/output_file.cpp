// Atomic output files; see output_file.h. The document file, pictures and
// exported files share one way of replacing a file (atomic_file.h).
#include "output_file.h"

#include "atomic_file.h"

namespace mkh {

bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string* error) {
  return WriteFileAtomically(path, bytes, "cannot write", error);
}

}  // namespace mkh
