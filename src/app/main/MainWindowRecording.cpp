// Recording what is captured: the REC control, and recordings that outlive a
// capture restart or the end of the program.
#include "app/main/MainWindow.h"

#include "platform/audio/CaptureDevice.h"
#include "app/controls/BlendedLabel.h"
#include "app/controls/CircleMark.h"
#include "app/main/PanelColors.h"
#include "app/recording/SaveRecording.h"
#include "platform/recording/RecordingFolder.h"

#include <QDateTime>
#include <QStringList>
#include <QTimer>

namespace levora {

namespace {
const QColor kRecordingColor{255, 60, 60};
constexpr int kOfferRetryMs = 50;
} // namespace

void MainWindow::SetRecControlColor(const QColor& color) {
    RecBtn->SetBrushColor(color);
    RecLbl->SetFontColor(color);
}

void MainWindow::RecBtnMouseDown(Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    if (RecordingAwaitsSave) {
        OfferRecordingAfterRestart();
        return;
    }
    if (!RecordingOn) {
        if (!ActiveDevice->StartRecording()) {
            ShowRecordingMessage(this, "StartFailed",
                                 QString::fromStdString(ActiveDevice->GetErrorText()));
            return;
        }
        SetRecControlColor(kRecordingColor);
        RecordingDevice = ActiveDevice;
        RecordingOn = true;
        return;
    }
    RecordingOn = false;
    FinishRecordingAndOfferSave();
}

void MainWindow::FinishRecordingAndOfferSave() {
    // The end of the program waits for the dialog, and an end of the session
    // closes it (see closeEvent): the recording is then kept, not discarded.
    const BusyScope busy(*this);
    RecordingInDialog = true;
    if (!RecordingDevice->StopRecording()) {
        ShowRecordingMessage(this, "SpoolFailed",
                             QString::fromStdString(RecordingDevice->GetErrorText()));
    }
    const auto ask = [this](QWidget* owner) {
        return PendingClose ? QString() : Services_.AskRecordingFileName(owner);
    };
    const bool saved = OfferToSaveRecording(this, *RecordingDevice, ask);
    RecordingInDialog = false;
    if (!saved && PendingClose) {
        RecordingAwaitsSave = true; // kept when the close goes through
    } else if (!saved) {
        RecordingDevice->ClearRecording(); // the user cancelled
    }
    SetRecControlColor(kCyan);
}

void MainWindow::EndRecordingForRestart() {
    if (!RecordingOn) {
        return;
    }
    RecordingOn = false;
    RecordingAwaitsSave = true;
    SetRecControlColor(kCyan);
    QTimer::singleShot(0, this, &MainWindow::OfferRecordingAfterRestart);
}

void MainWindow::OfferRecordingAfterRestart() {
    if (!RecordingAwaitsSave || Closed) {
        return;
    }
    // The restart lets events through while it works: offer once it is over.
    if (Busy > 0) {
        QTimer::singleShot(kOfferRetryMs, this, &MainWindow::OfferRecordingAfterRestart);
        return;
    }
    RecordingAwaitsSave = false;
    FinishRecordingAndOfferSave();
}

void MainWindow::KeepRecordingAtExit() {
    if (!RecordingOn && !RecordingAwaitsSave) {
        return;
    }
    RecordingOn = false;
    RecordingAwaitsSave = false;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A recording that cannot be kept is lost with the program; the device logs why.
    [[maybe_unused]] const Result<std::string> kept =
        RecordingDevice->KeepRecording(UnsavedRecordingName(stamp.toStdString()));
}

void MainWindow::AnnounceKeptRecordings() {
    const std::vector<std::string> kept = Services_.Recordings->TakeUnsaved();
    if (kept.empty()) {
        return;
    }
    QStringList paths;
    for (const std::string& path : kept) {
        paths << QString::fromStdString(path);
    }
    ShowRecordingMessage(this, "KeptRecordings", paths.join(QLatin1Char('\n')));
}

} // namespace levora
