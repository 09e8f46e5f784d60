// The modal about dialog and the error dialog through which a failed message
// is reported.
//
// The error texts come from the string list: after a placeholder entry, pairs
// of a code entry and its message, ending at the first empty entry. A code
// entry is a decimal number when it starts with "-" or a digit, otherwise the
// four-character code of its first four characters. A code the list does not
// hold gets the message of the last pair.
#include <cmath>
#include <cstring>

#include "frame/boundary.h"
#include "frame/frame.h"
#include "entry/ui.h"

namespace mkp {

namespace {

constexpr int32_t kEntrySize = 255;  // the buffer the string list is read into

// The host's default handling only: for OK, the end of the modal dialog.
void DefaultOnly(MkItemRef item, MkNotifierRef notifier) {
  Guarded([&] { return gSuites.item->ItemDefaultNotify(item, notifier); });
}

MkErr InstallDefaultOk(MkDialogRef dialog) {
  MkItemRef ok = nullptr;
  gSuites.dialog->DialogGetItem(dialog, kOkItem, &ok);
  return gSuites.item->ItemSetNotifyProc(ok, DefaultOnly);
}

MkErr AboutInit(MkDialogRef dialog) {
  return Guarded([&] {
    InstallDefaultOk(dialog);
    return kMkNoErr;
  });
}

MkErr ErrorInit(MkDialogRef dialog) {
  return Guarded([&] {
    InstallDefaultOk(dialog);
    void* data = nullptr;
    gSuites.dialog->DialogGetUserData(dialog, &data);
    if (!data) return kMkNoErr;
    const ErrorTexts& texts = *static_cast<const ErrorTexts*>(data);
    MkItemRef item = nullptr;
    gSuites.dialog->DialogGetItem(dialog, kMessageItem, &item);
    gSuites.item->ItemSetText(item, texts.message);
    gSuites.dialog->DialogGetItem(dialog, kCodeItem, &item);
    gSuites.item->ItemSetText(item, texts.code);
    return kMkNoErr;
  });
}

bool ReadEntry(MkPluginRef self, int32_t index, char* text) {
  text[0] = 0;
  MkErr err = gSuites.admBasic->BasicGetIndexString(self, kErrorStringList, index, text, kEntrySize);
  text[kEntrySize - 1] = 0;
  return err == kMkNoErr;
}

// The four characters, the first in the most significant byte.
MkErr FourCharCode(const char* text) {
  uint32_t code = 0;
  for (int k = 0; k < 4; ++k) code = (code << 8) | static_cast<unsigned char>(text[k]);
  return static_cast<MkErr>(code);
}

// A code entry as an error code: decimal entries are read by the host, cut
// toward zero and taken as a 16-bit signed value.
MkErr CodeOfEntry(const char* entry) {
  const bool decimal = entry[0] == '-' || (entry[0] >= '0' && entry[0] <= '9');
  if (!decimal) {
    char padded[4] = {};
    for (int k = 0; k < 4 && entry[k]; ++k) padded[k] = entry[k];
    return FourCharCode(padded);
  }
  MkReal number = 0;
  gSuites.user->UserTextToNumber(entry, &number);
  const double cut = std::trunc(double(number));
  const int64_t wide = (cut >= -2147483648.0 && cut <= 2147483647.0) ? int64_t(cut) : 0;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(wide) & 0xFFFF));
}

void CodeText(MkErr error, char* text, int32_t size) {
  const uint32_t upper = static_cast<uint32_t>(error) >> 16;
  if (upper == 0 || upper == 0xFFFF) {
    text[0] = 0;
    gSuites.user->UserNumberToText(MkReal(error), 0, text, size);
    return;
  }
  const uint32_t code = static_cast<uint32_t>(error);
  for (int k = 0; k < 4; ++k) text[k] = static_cast<char>((code >> (24 - 8 * k)) & 0xFF);
  text[4] = 0;
}

}  // namespace

bool FindErrorTexts(MkPluginRef self, MkErr error, ErrorTexts* texts) {
  char entry[kEntrySize];
  int32_t index = 1;
  bool found = false;
  for (;; index += 2) {
    if (!ReadEntry(self, index, entry) || entry[0] == 0) break;
    if (CodeOfEntry(entry) == error) {
      found = true;
      break;
    }
  }
  char message[kEntrySize];
  if (!ReadEntry(self, found ? index + 1 : index - 1, message)) return false;
  std::memset(texts, 0, sizeof *texts);
  std::strncpy(texts->message, message, sizeof texts->message - 1);
  CodeText(error, texts->code, sizeof texts->code);
  return true;
}

MkErr ShowAboutDialog(const MkMessageData& message) {
  int32_t result = 0;
  gSuites.dialog->DialogModal(message.self, "About Dialog", kAboutTemplate, 0, AboutInit, nullptr, 0, &result);
  return result;
}

void ReportPluginError(const MkMessageData& message, MkErr error) {
  if (error == kMkNoErr || error == kMkStopErr) return;
  if (!gSuites.admBasic || !gSuites.dialog) return;
  ErrorTexts texts;
  if (!FindErrorTexts(message.self, error, &texts)) return;
  int32_t result = 0;
  gSuites.dialog->DialogModal(message.self, "Error Dialog", kErrorTemplate, 0, ErrorInit, &texts, 0, &result);
}

}  // namespace mkp
