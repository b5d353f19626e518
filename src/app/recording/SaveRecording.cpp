/*
 * Asks for a file name and writes the device's recording there, asking again after each failed
 * write until a write succeeds or the asking function gives an empty name. The asking function is
 * passed in, and AskWavFileName is the one built on a file dialog.
 */
#include "app/recording/SaveRecording.h"

#include "platform/audio/CaptureDevice.h"
#include "app/common/MessageBox.h"
#include "app/recording/RecordingTexts.h"

#include <QFile>
#include <QFileDialog>

namespace levora {

QString AskWavFileName(QWidget* owner) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    dialog.setNameFilter(Localized(TextById(RecordingTexts, "SaveFilter")));
    // A rejected dialog and one with no selected file both give the empty name, which
    // OfferToSaveRecording treats as cancelling.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

bool OfferToSaveRecording(QWidget* owner, CaptureDevice& device, const AskSaveFileName& ask) {
    for (;;) {
        const QString fileName = ask(owner);
        if (fileName.isEmpty()) {
            return false;
        }
        // QFile::encodeName puts the name into the file system's encoding before it becomes a
        // std::string.
        if (device.SaveRecording(QFile::encodeName(fileName).toStdString())) {
            device.ClearRecording();
            return true;
        }
        ShowRecordingMessage(owner, "SaveFailed", QString::fromStdString(device.GetErrorText()));
    }
}

void ShowRecordingMessage(QWidget* owner, const char* text, const QString& detail) {
    const QString message = Localized(TextById(RecordingTexts, text)).arg(detail);
    ShowWarningBox(owner, "%s", message.toUtf8().constData());
}

} // namespace levora
