// A readable summary of a document: its art and the selection.
#pragma once

#include <string>

#include "document.h"

namespace mkh {

std::string DescribeDocument(const Document& doc);

}  // namespace mkh
