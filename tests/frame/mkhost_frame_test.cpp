// mkhost end to end for the frame: scripts, the palette listing, the
// preferences file across runs, and plug-in files that are refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/mkhost_runner.h"

namespace fs = std::filesystem;

namespace {

using mktest::Outcome;
using mktest::Slurp;

// Drives mkhost from the outside: a test hands it a command line and judges it by exit status,
// captured output and the files it leaves. The fixture first has the demo command write doc.json,
// the document that the click and run commands work on. Runs inside one test share prefs.json, so
// what one run stores the next one reads. The tests tell three exit statuses apart: 0 for success,
// 1 for a run that fails, 2 for a script refused before it starts.
int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

class Mkhost : public mktest::MkhostTest {
 protected:
  void SetUp() override {
    MkhostTest::SetUp();
    ASSERT_EQ(Run("demo -o " + P("doc.json")).status, 0);
  }
  Outcome Run(const std::string& args, const std::string& env = "") { return MkhostTest::Mkhost(args, env); }
  std::string Script(const std::string& text) {
    std::ofstream(P("script.txt")) << text;
    return P("script.txt");
  }
  // A copy of the plug-in with the first occurrence of from (at an offset
  // accepted by keep) replaced by to.
  std::string PatchedPlugin(const std::string& from, const std::string& to,
                            bool (*keep)(const std::string& bytes, size_t at)) {
    std::string bytes = Slurp(MK_PLUGIN_PATH);
    bool patched = false;
    // The search goes on after a replacement, so each occurrence that keep accepts is patched, not
    // the first alone.
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) {
      if (!keep(bytes, at)) continue;
      // Overwrites as many bytes as to holds, so the file keeps its size and later offsets stay
      // put; "PluginMaix" covers ten of the eleven bytes searched for and leaves the closing zero.
      bytes.replace(at, to.size(), to);
      patched = true;
    }
    EXPECT_TRUE(patched) << "nothing to patch";
    std::ofstream(P("patched.so"), std::ios::binary) << bytes;
    return P("patched.so");
  }
};

TEST_F(Mkhost, AScriptRunsClicksMenuAboutAndReloadInOneSession) {
  const std::string script = Script(
      "# hide the palette, show the about dialog, then keep the nodes only\n"
      "\n"
      "menu\n"
      "about\n"
      "  reload\n"
      "menu\n"
      "click filter-selection\n"
      "click 1024 alt ctrl\n"
      "menu\n");
  Outcome r = Run("run " + script + " " + P("doc.json") + " -o " + P("out.json") + " --check-handles");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("dialog: About This Plug-in: "), std::string::npos) << r.err;
  // The refused reload is a report and no failure: the status above is 0 and the later lines still
  // take effect.
  EXPECT_NE(r.err.find("line 5: reload: the plug-in holds itself loaded"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(P("out.json")));
  // The menu hid the palette: shut-down stored that.
  const std::string prefs = Slurp(P("prefs.json"));
  EXPECT_NE(prefs.find("\"kADM_DPVisibleStr\": false"), std::string::npos) << prefs;
}

TEST_F(Mkhost, AScriptThatClosesThePaletteReloadsThePluginForReal) {
  Outcome r = Run("run " + Script("click filter-selection\nclose\nreload\nabout\nclick filter-selection\n") + " " +
                  P("doc.json") + " -o " + P("out.json"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.find("holds itself loaded"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("dialog: About This Plug-in: "), std::string::npos) << "the reloaded plug-in answers: " << r.err;
  EXPECT_NE(r.err.find("line 5: the palette is not open"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(P("out.json"))) << "a failed script writes nothing";
  const std::string prefs = Slurp(P("prefs.json"));
  EXPECT_NE(prefs.find("kADM_DPDockCodeStr"), std::string::npos) << "closing stores the palette's place: " << prefs;
}

TEST_F(Mkhost, AHiddenPaletteCannotBeClicked) {
  const std::string before = Slurp(P("doc.json"));
  Outcome r = Run("run " + Script("menu\nclick filter-selection\n") + " " + P("doc.json"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 2: the palette is hidden"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(P("doc.json")), before);
}

TEST_F(Mkhost, ABadScriptLineIsRefusedWithItsNumberBeforeAnythingRuns) {
  const std::string before = Slurp(P("doc.json"));
  // The first case puts a good line before the bad one, to show that the script is checked whole
  // first; the last shows that blank lines are counted.
  struct Case {
    std::string text;
    std::string where;
  } cases[] = {
      {"menu\nclick nowhere\n", ":2:"},
      {"# fine\nclick filter-selection alt alt\n", ":2:"},
      {"dance\n", ":1:"},
      {"menu now\n", ":1:"},
      {"\n\nclick\n", ":3:"},
  };
  for (const Case& c : cases) {
    Outcome r = Run("run " + Script(c.text) + " " + P("doc.json"));
    EXPECT_EQ(r.status, 2) << c.text;
    EXPECT_NE(r.err.find(c.where), std::string::npos) << c.text << "\n" << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
  }
  EXPECT_EQ(Slurp(P("doc.json")), before);
  EXPECT_FALSE(fs::exists(P("prefs.json"))) << "the plug-in ran";
}

TEST_F(Mkhost, InfoListsThePaletteAndItsDockingFromThePreferences) {
  // No visibility is stored here, so the listing's "visible: yes" is the default, while the
  // docking values must come from the file.
  std::ofstream(P("prefs.json")) << R"({"MeshKneaderButtonsDialog": {"kADM_DPDockGroupStr": "Elsewhere",
                                        "kADM_DPDockCodeStr": 5}})";
  Outcome r = Run("info --palette");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("palette \"Mesh Kneader (0.35.1)\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("visible: yes"), std::string::npos);
  EXPECT_NE(r.out.find("docking: group \"Elsewhere\", position code 5"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("menu: Tool Palettes > Mesh Kneader [checked]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("button 1000 at 6 6: picture 131 \"Преобразовать мэш в набор путей\""), std::string::npos);
  // Button 1035 sits in row 5 and column 5, counted from 0: x is 6 + 31 * 5 = 161 and y is 6 + 25
  // * 5 = 131.
  EXPECT_NE(r.out.find("button 1035 at 161 131: picture 142 "), std::string::npos);
  EXPECT_NE(r.out.find("button 1005 at 161 6: no picture\n"), std::string::npos);
  int buttons = 0, pictures = 0;
  for (size_t at = r.out.find("\nbutton "); at != std::string::npos; at = r.out.find("\nbutton ", at + 1)) ++buttons;
  // The text ": no picture" does not contain ": picture ", so the four buttons without one are
  // left out: 36 - 4 = 32.
  for (size_t at = r.out.find(": picture "); at != std::string::npos; at = r.out.find(": picture ", at + 1)) ++pictures;
  EXPECT_EQ(buttons, 36);
  EXPECT_EQ(pictures, 32);
}

TEST_F(Mkhost, ACorruptPreferencesFileIsReportedAndReplaced) {
  std::ofstream(P("prefs.json")) << "{\"MeshKneaderButtonsDialog\": [";
  Outcome r = Run("click filter-selection " + P("doc.json") + " -o " + P("out.json"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("corrupt"), std::string::npos) << r.err;
  // The second run reads what the first one wrote: it has no complaint, and the docking is the
  // default.
  Outcome again = Run("info --palette");
  EXPECT_EQ(again.status, 0);
  EXPECT_TRUE(again.err.empty()) << again.err;
  EXPECT_NE(again.out.find("docking: group \"Kneader_Plug-ins\", position code 7168"), std::string::npos);
}

TEST_F(Mkhost, AFailedMessageIsShownThroughTheErrorDialog) {
  // The four letters are packed high byte first: 0x5345474D is 1397049165, the number in the
  // alert, while the error dialog spells it as SEGM.
  Outcome r = Run("click filter-selection " + P("doc.json"), "MKHOST_REFUSE_SUITE='AI Preference Suite:SEGM'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("dialog: Alert: Error: 1397049165, suite: AI Preference Suite, version: 4!"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("dialog: Plug-in Error: The filter cannot complete because a layer is locked or invisible.: "
                       "SEGM\n"),
            std::string::npos)
      << r.err;
}

bool Anywhere(const std::string&, size_t) { return true; }
// The entry point's name outside the property list (where it follows its length, 12).
bool OutsideThePropertyList(const std::string& bytes, size_t at) {
  // The first test also keeps at - 4 from wrapping around. The literal holds zero bytes, so its
  // length of 4 is given.
  return at < 4 || bytes.compare(at - 4, 4, std::string("\x0c\0\0\0", 4)) != 0;
}

TEST_F(Mkhost, PluginFilesThatCannotRunAreRefusedWithOneLine) {
  std::ofstream(P("text.so")) << "plain text";
  // The property list keeps its own copy of the name, so its check still passes and the absent
  // symbol is what gets reported.
  const std::string noEntry = PatchedPlugin(std::string("PluginMain\0", 11), "PluginMaix", OutsideThePropertyList);
  // Moved away because the next PatchedPlugin call writes patched.so again.
  fs::rename(noEntry, P("no-entry.so"));
  // The interface version property's value 2 becomes 3.
  const std::string wrongList =
      PatchedPlugin(std::string("EBDAsrvi\0\0\0\0\x04\0\0\0\x02", 17), std::string("EBDAsrvi\0\0\0\0\x04\0\0\0\x03", 17),
                    Anywhere);
  struct Case {
    std::string plugin, says;
  } cases[] = {
      {P("missing.so"), "No such file"},
      {P("text.so"), "not a loadable module"},
      {P("no-entry.so"), "has no PluginMain"},
      {wrongList, "wrong property list"},
  };
  for (const Case& c : cases) {
    for (const std::string& args : {"click filter-selection " + P("doc.json"), std::string("info --palette"),
                                    "run " + Script("menu\n") + " " + P("doc.json")}) {
      Outcome r = Run(args, "MKHOST_PLUGIN=" + c.plugin);
      EXPECT_EQ(r.status, 1) << c.plugin << ": " << args;
      EXPECT_EQ(Lines(r.err), 1) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
  }
}

}  // namespace
