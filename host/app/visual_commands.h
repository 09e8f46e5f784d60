// The mkhost commands that show and share documents: render (PNG),
// export-svg and import-svg. Each parses its own options and returns the exit
// status of DESIGN.md (0 done, 1 refused input with one line on stderr,
// 2 usage).
#pragma once

namespace mkh {

// argv[first] is the first argument after the command's name.
int RenderCommand(int argc, char** argv, int first);
int ExportSvgCommand(int argc, char** argv, int first);
int ImportSvgCommand(int argc, char** argv, int first);

}  // namespace mkh
