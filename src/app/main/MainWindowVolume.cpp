// The master volume as the main window shows it.
#include "app/main/MainWindow.h"

#include "app/controls/BlendedLabel.h"

#include "core/volume/VolumeBar.h"

namespace levora {

void MainWindow::ShowVolume() {
    VolumeLabel->SetCaption(QString::fromStdString(VolumeBarText(Levelling_.CurrentVolume())));
    RefreshTrayIcon();
}

void MainWindow::SetBreakerColor(uint32_t vclColor) {
    // Colours are kept as 0x00BBGGRR.
    // Repaints only when the colour changes.
    BreakerStatusLabel->SetColor(QColor(static_cast<int>(vclColor & 0xFF),
                                        static_cast<int>((vclColor >> 8) & 0xFF),
                                        static_cast<int>((vclColor >> 16) & 0xFF)));
}

} // namespace levora
