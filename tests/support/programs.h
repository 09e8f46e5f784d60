// Programs some tests drive when they are installed, found once for all.
#pragma once

#include <initializer_list>
#include <string>

namespace mktest {

// The path of the first of `names` that is an executable in a directory of
// PATH (directories in PATH order, names in the given order); "" when none is.
std::string FindOnPath(std::initializer_list<const char*> names);

// The Chromium the browser tests run: MK_CHROMIUM when it is set, else
// chromium or chromium-browser from PATH; "" when there is none.
std::string FindChromium();

}  // namespace mktest
