// The dialog templates, in dialog units.
//
// The palette is a grid of 36 picture push buttons, six per row: the button
// in grid row r and column c has the id 1000 + 6 r + c and lies at
// (6 + 31 c, 6 + 25 r), 30 wide and 24 high.
#include <array>

#include "resources/resources.h"

// The build gives the project's version; the palette's title and the about
// box show it.
#ifndef MK_VERSION
#error "MK_VERSION (the project version) must be defined by the build"
#endif

namespace mkp {

namespace {

constexpr uint32_t kDialogStyle = 0x90C800C0;  // visible pop-up, caption, system menu, modal frame
constexpr uint32_t kButtonStyle = 0x50010000;  // visible child, tab stop
constexpr uint32_t kTextStyle = 0x50000000;    // visible child
constexpr uint32_t kFrameStyle = 0x50000007;   // visible child, black frame
constexpr const char* kFont = "MS Sans Serif";
constexpr int32_t kFontSize = 8;
constexpr int32_t kNoId = -1;  // static texts nobody reads

constexpr int kPaletteColumns = 6, kPaletteRows = 6;
constexpr int32_t kFirstButton = 1000;
constexpr int32_t kMargin = 6, kColumnStep = 31, kRowStep = 25, kButtonWidth = 30, kButtonHeight = 24;

constexpr std::array<MkDialogItemTemplate, kPaletteColumns * kPaletteRows> PaletteButtons() {
  std::array<MkDialogItemTemplate, kPaletteColumns * kPaletteRows> items{};
  for (int row = 0; row < kPaletteRows; ++row) {
    for (int col = 0; col < kPaletteColumns; ++col) {
      items[size_t(kPaletteColumns * row + col)] = {kFirstButton + kPaletteColumns * row + col,
                                                    "ADM Picture Push Button Type",
                                                    "z",
                                                    kMargin + kColumnStep * col,
                                                    kMargin + kRowStep * row,
                                                    kButtonWidth,
                                                    kButtonHeight,
                                                    0x50000000};
    }
  }
  return items;
}

constexpr std::array<MkDialogItemTemplate, 36> kPaletteItems = PaletteButtons();

const MkDialogItemTemplate kAboutItems[] = {
    {1, "Button", "OK", 109, 12, 40, 14, kButtonStyle},
    {kNoId, "Static", "Mesh Kneader was written using the editor's plug-in development kit.", 7, 12, 93, 27,
     kTextStyle},
    {kNoId, "Static", "Mesh Kneader " MK_VERSION ": one-click operations on gradient meshes.", 11, 44, 129, 20, kTextStyle},
};

const MkDialogItemTemplate kErrorItems[] = {
    {1, "Button", "OK", 127, 65, 50, 14, kButtonStyle},
    {2, "Static", "Message", 43, 12, 126, 28, kTextStyle},
    {3, "Static", "Code", 13, 66, 30, 8, kTextStyle},
    {4, "Static", "", 10, 10, 18, 20, kFrameStyle},
};

const MkDialogTemplate kAbout = {"About This Plug-in", kMkLanguageEnglish, kFont, kFontSize, kDialogStyle,
                                 159, 80, 3, kAboutItems};
const MkDialogTemplate kError = {"Plug-in Error", kMkLanguageEnglish, kFont, kFontSize, kDialogStyle,
                                 185, 92, 4, kErrorItems};
const MkDialogTemplate kPalette = {"Mesh Kneader (" MK_VERSION ")", kMkLanguageRussian, kFont, kFontSize, kDialogStyle,
                                   195, 160, int32_t(kPaletteItems.size()), kPaletteItems.data()};

}  // namespace

const MkDialogTemplate& AboutTemplate() { return kAbout; }
const MkDialogTemplate& ErrorTemplate() { return kError; }
const MkDialogTemplate& PaletteTemplate() { return kPalette; }

}  // namespace mkp
