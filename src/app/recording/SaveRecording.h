#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace levora {

class CaptureDevice;

// Asks where to save a recording; the empty text when the user cancels.
using AskSaveFileName = std::function<QString(QWidget* owner)>;

// The save dialog: WAV files, ".wav" added when the name has no suffix.
QString AskWavFileName(QWidget* owner);

// Offers the device's stopped recording for saving until it is saved (then it
// is dropped from the spool; true) or the user cancels (false; the caller
// decides what becomes of it). A failed save is reported and the dialog comes
// again, so nothing is lost to a wrong folder or a full disk.
bool OfferToSaveRecording(QWidget* owner, CaptureDevice& device, const AskSaveFileName& ask);

// Shows `text` of RecordingTexts with `detail` for %1 in Levora's warning box.
void ShowRecordingMessage(QWidget* owner, const char* text, const QString& detail);

} // namespace levora
