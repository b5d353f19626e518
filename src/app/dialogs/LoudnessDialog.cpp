/*
 * The loudness dialog builds ten horizontal sliders of -10 to +10 dB, one per octave band, with
 * scale marks and band names. FormShow loads each slider from the even entry of its pair in
 * GlobalSettings.Loudness. OKBtnClick writes each value to both entries of the pair, keeping the 1
 * kHz bar at 0.
 */
#include "app/dialogs/LoudnessDialog.h"

#include "app/dialogs/ApplyDialogFont.h"
#include "app/dialogs/CorrectionDialogTexts.h"
#include "core/settings/SettingsModel.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace levora {

namespace {

// Index 5 gets the object name L10.
constexpr int kReferenceBar = 5; // L10, 1 kHz
constexpr int kBarLeft = 52;
constexpr int kBarWidth = 210;
constexpr int kFirstBarTop = 32;
constexpr int kBarPitch = 22;
constexpr const char* kBandNames[LoudnessDialog::kBars] = {
    "30Hz", "60Hz", "125Hz", "250Hz", "500Hz", "1KHz", "2KHz", "4KHz", "8KHz", "16KHz"};

QFont ArialBold(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// A scale mark above the bars: its text and a short tick under it.
void AddScaleMark(QWidget* panel, const QString& text, int centreX) {
    auto* label = new QLabel(text, panel);
    label->setFont(ArialBold(11));
    label->setStyleSheet(QStringLiteral("color: black"));
    label->adjustSize();
    label->move(centreX - label->width() / 2, 2);
    auto* tick = new QFrame(panel);
    tick->setFrameShape(QFrame::VLine);
    tick->setGeometry(centreX, 17, 1, 8);
}

} // namespace

LoudnessDialog::LoudnessDialog(QWidget* parent)
    : FixedDialog(parent, {276, 321}, {110, 288, 75, 25}, {193, 288, 75, 25}) {
    auto* panel = new QWidget(this);
    panel->setGeometry(0, 0, 276, 280);
    // The slider's groove keeps about five pixels at each end for its thumb.
    AddScaleMark(panel, QStringLiteral("-10dB"), kBarLeft + 5);
    AddScaleMark(panel, QStringLiteral("0dB"), kBarLeft + kBarWidth / 2);
    AddScaleMark(panel, QStringLiteral("+10dB"), kBarLeft + kBarWidth - 6);
    for (int k = 0; k < kBars; ++k) {
        // For example, bar 9 gets a top of 32 + 9×22 = 230.
        const int top = kFirstBarTop + k * kBarPitch;
        auto* band = new QLabel(QString::fromUtf8(kBandNames[k]), panel);
        band->setFont(ArialBold(12));
        band->setGeometry(4, top + 3, kBarLeft - 6, 14);
        band->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (k == kReferenceBar) {
            band->setStyleSheet(QStringLiteral("color: red"));
        }
        auto* bar = new QSlider(Qt::Horizontal, panel);
        // The name uses twice the index, zero-padded: bar 0 is L00, bar 5 is L10 and bar 9 is L18.
        bar->setObjectName(QStringLiteral("L%1").arg(2 * k, 2, 10, QLatin1Char('0')));
        bar->setGeometry(kBarLeft, top, kBarWidth, 20);
        bar->setRange(-10, 10);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setTickPosition(QSlider::NoTicks);
        // The reference bar is disabled, so the user cannot move it.
        bar->setEnabled(k != kReferenceBar);
        Bars[static_cast<std::size_t>(k)] = bar;
    }
    MesLbl = new QLabel(panel);
    MesLbl->setObjectName(QStringLiteral("MesLbl"));
    // This puts the note just under the last bar, at y 32 + 220 + 4 = 256.
    MesLbl->setGeometry(8, kFirstBarTop + kBars * kBarPitch + 4, 260, 14);
    QFont note = MesLbl->font();
    note.setPixelSize(9);
    MesLbl->setFont(note);
    MesLbl->setStyleSheet(QStringLiteral("color: red"));
    connect(OKBtn, &QPushButton::clicked, this, &LoudnessDialog::OKBtnClick);
}

void LoudnessDialog::FormShow() {
    for (QWidget* control : std::initializer_list<QWidget*>{MesLbl, OKBtn, CancelBtn}) {
        ApplyDialogFont(control);
    }
    setWindowTitle(Localized(TextById(LoudnessDialogTexts, "Caption")));
    MesLbl->setText(Localized(TextById(LoudnessDialogTexts, "MesLbl")));
    OKBtn->setText(Localized(TextById(LoudnessDialogTexts, "OKBtn")));
    CancelBtn->setText(Localized(TextById(LoudnessDialogTexts, "CancelBtn")));
    // The bar's range keeps a stored value within -10..+10.
    for (int k = 0; k < kBars; ++k) {
        // Only the even entry of each pair is read.
        const std::int32_t stored = GlobalSettings.Loudness[static_cast<std::size_t>(2 * k)];
        Bars[static_cast<std::size_t>(k)]->setValue(k == kReferenceBar ? 0 : stored);
    }
}

void LoudnessDialog::OKBtnClick() {
    for (int k = 0; k < kBars; ++k) {
        const std::int32_t value = k == kReferenceBar ? 0 : Bars[static_cast<std::size_t>(k)]->value();
        GlobalSettings.Loudness[static_cast<std::size_t>(2 * k)] = value;
        // For example, bar 3 writes entries 6 and 7.
        GlobalSettings.Loudness[static_cast<std::size_t>(2 * k + 1)] = value;
    }
    // The values go into GlobalSettings only; this dialog does not save them.
    accept();
}

} // namespace levora
