// mkhost run and info --palette: the plug-in loaded once and driven through
// its palette, its menu item and its about dialog.
#pragma once

namespace mkh {

// mkhost run SCRIPT FILE [-o OUT] [--check-handles]
int RunCommand(int argc, char** argv, int first);
// mkhost info --palette
int PaletteInfoCommand();

}  // namespace mkh
