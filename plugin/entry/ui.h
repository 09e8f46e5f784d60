// The plug-in's presence outside the palette: the "Mesh Kneader" item of the
// "Tool Palettes" menu, the application-started notifier, and the modal about
// and error dialogs.
#pragma once

#include "mk_sdk.h"

namespace mkp {

constexpr const char* kMenuGroup = "Tool Palettes";
constexpr const char* kMenuKey = "Mesh Kneader";
constexpr const char* kNotifierName = "notifierApplicationStarted";

// Called by start-up, in this order.
MkErr AddPluginMenuItem(const MkMessageData& message);
MkErr AddStartupNotifier(const MkMessageData& message);

// "AI Menu"/"AI Go" and "AI Update", "AI Notifier"/"AI Notify".
MkErr OnMenuGo(const MkMenuMessage& message);
MkErr OnMenuUpdate(const MkMenuMessage& message);
MkErr OnNotify(const MkNotifierMessage& message);

// The string list of error texts and the dialog templates.
constexpr int32_t kErrorStringList = 16050;
constexpr int32_t kAboutTemplate = 16050;
constexpr int32_t kErrorTemplate = 16051;
enum : int32_t { kOkItem = 1, kMessageItem = 2, kCodeItem = 3 };

// What the error dialog shows, handed to it as its user data.
struct ErrorTexts {
  char message[256];
  char code[32];
};

// The message and the code text for error, from the string list; false when
// the message cannot be read (then no dialog is shown).
bool FindErrorTexts(MkPluginRef self, MkErr error, ErrorTexts* texts);

MkErr ShowAboutDialog(const MkMessageData& message);
// Shows the error dialog for error, except for 0 and the characters STOP, and
// only while the dialog suites are bound.
void ReportPluginError(const MkMessageData& message, MkErr error);

}  // namespace mkp
