// mkhost: the workbench host's command line.
#include <cstdio>
#include <cstring>
#include <string>

#include "buttons.h"
#include "cli_args.h"
#include "docfile.h"
#include "document.h"
#include "host.h"
#include "info.h"
#include "module.h"
#include "new_command.h"
#include "place_command.h"
#include "run_command.h"
#include "session.h"
#include "sample.h"
#include "visual_commands.h"
#include "workbench.h"

namespace {

constexpr int kOk = 0, kRefused = 1, kUsage = 2, kHandlesLeft = 3;

const char kUsageText[] =
    "usage:\n"
    "  mkhost demo -o FILE\n"
    "  mkhost info FILE\n"
    "  mkhost info --palette\n"
    "  mkhost click BUTTON [--alt] [--ctrl] [--check-handles] FILE [-o OUT]\n"
    "  mkhost run SCRIPT FILE [-o OUT] [--check-handles]   lines: click NAME [alt] [ctrl] | menu | about | reload\n"
    "  mkhost render FILE -o OUT.png|OUT.pdf [--format png|pdf] [--width PX] [--height PX] [--dpi N]\n"
    "                [--view X0 Y0 X1 Y1] [--background transparent|white|#RRGGBB] [--overlay]\n"
    "  mkhost export-svg FILE -o OUT.svg [--view X0 Y0 X1 Y1] [--fallback-dpi N | --no-fallback]\n"
    "  mkhost import-svg IN.svg -o FILE\n"
    "  mkhost place IMAGE.png FILE [-o OUT] [--matrix A B C D TX TY]\n"
    "  mkhost new --rows R --columns C [--rect X0 Y0 X1 Y1] [--color COLOUR] -o FILE\n"
    "  mkhost serve [FILE] [--port N]   the workbench page on 127.0.0.1 (default port 8080)\n"
    "BUTTON is a button id (1000..1035) or a name:";

int Usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "mkhost: %s\n", why.c_str());
  std::fprintf(stderr, "%s", kUsageText);
  for (const mkh::ButtonName& b : mkh::kButtonNames) std::fprintf(stderr, " %s", b.name);
  std::fprintf(stderr, "\n");
  return kUsage;
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\n", why.c_str());
  return kRefused;
}

using Args = mkh::CommandArgs;

int Demo(const Args& a) {
  if (!a.operands.empty() || a.out.empty()) return Usage("demo writes the sample document: mkhost demo -o FILE");
  mkh::Document doc;
  mkh::BuildSampleDocument(&doc);
  std::string error;
  if (!mkh::SaveDocument(doc, a.out, &error)) return Refuse(error);
  return kOk;
}

int Info(const Args& a) {
  if (a.operands.size() != 1) return Usage("info takes one document");
  mkh::Document doc;
  std::string error;
  if (!mkh::LoadDocument(a.operands[0], &doc, &error)) return Refuse(error);
  std::fputs(mkh::DescribeDocument(doc).c_str(), stdout);
  return kOk;
}

int Click(const Args& a) {
  if (a.operands.size() != 2) return Usage("click takes a button and a document");
  int32_t button = mkh::ParseButton(a.operands[0]);
  if (button < 0) return Usage("unknown button " + a.operands[0]);
  const std::string& file = a.operands[1];
  mkh::Document doc;
  std::string error;
  if (!mkh::LoadDocument(file, &doc, &error)) return Refuse(error);

  mkh::Session session(&doc);
  if (!session.Open(&error)) return Refuse(error);

  session.Start();
  uint32_t modifiers = (a.alt ? kMkAltKey : 0) | (a.ctrl ? kMkCtrlKey : 0);
  // The click reaches the plug-in through the palette's item.
  bool clicked = session.host().Click(mkh::kPaletteDialog, button, modifiers);
  session.FlushLog();
  std::string left = mkh::CheckHandlesWanted(a) ? session.LiveHandles() : "";
  session.Shutdown();
  if (!clicked) return Refuse(session.host().ClickRefusal(mkh::kPaletteDialog));
  if (!left.empty()) {
    std::fprintf(stderr, "mkhost: host handles still alive after the click:%s\n", left.c_str());
    return kHandlesLeft;
  }
  if (!mkh::SaveDocument(doc, a.out.empty() ? file : a.out, &error)) return Refuse(error);
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("");
  std::string command = argv[1];
  try {
    // These parse their own options.
    if (command == "render") return mkh::RenderCommand(argc, argv, 2);
    if (command == "export-svg") return mkh::ExportSvgCommand(argc, argv, 2);
    if (command == "import-svg") return mkh::ImportSvgCommand(argc, argv, 2);
    if (command == "place") return mkh::PlaceCommand(argc, argv, 2);
    if (command == "new") return mkh::NewCommand(argc, argv, 2);
    if (command == "run") return mkh::RunCommand(argc, argv, 2);
    if (command == "serve") return mkh::ServeCommand(argc, argv, 2);
    if (command == "info" && argc > 2 && std::strcmp(argv[2], "--palette") == 0)
      return mkh::PaletteInfoCommand(argc, argv, 2);
  } catch (const std::exception& e) {
    return Refuse(e.what());
  }
  // demo, info and click; only click uses --alt and --ctrl.
  Args a = mkh::ParseCommandArgs(argc, argv, 2, true);
  if (!a.error.empty()) return Usage(a.error);
  try {
    if (command == "demo") return Demo(a);
    if (command == "info") return Info(a);
    if (command == "click") return Click(a);
  } catch (const std::exception& e) {
    return Refuse(e.what());
  }
  return Usage("unknown command " + command);
}
