// The main window's controls and where they sit.
#include "main/MainFrm.h"

#include <QLabel>
#include <QPushButton>

namespace levora {

namespace {
QLabel* MakeLabel(QWidget* parent, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    // Every label gets cyan 9px Arial; the black background comes from the window's style sheet.
    label->setStyleSheet(QStringLiteral("color: rgb(0, 227, 227); font: 9px 'Arial';"));
    return label;
}

QWidget* MakeBox(QWidget* parent, QRect place) {
    auto* box = new QWidget(parent);
    box->setGeometry(place);
    return box;
}
} // namespace

void TMainForm::CreateControls() {
    // A style sheet without a selector also reaches the child widgets.
    setStyleSheet(QStringLiteral("background-color: black;"));

    // QRect takes x, y, width and height in window pixels. For example, SpectrumPaintBox covers
    // rows 89 to 127.
    LRPaintBox = MakeBox(this, {0, 78, 180, 11});
    SpectrumPaintBox = MakeBox(this, {0, 89, 180, 39});
    VolumePaintBox = MakeBox(this, {105, 37, 72, 18});
    WavePaintBox = MakeBox(this, {105, 56, 72, 18});

    // Five setting buttons sit 19 pixels apart, labelled 1 to 5 and named V01 to V05; i = 0 gives
    // the text "1" and the name "V01".
    const int settingLefts[5] = {7, 26, 45, 64, 83};
    for (int i = 0; i < 5; ++i) {
        SettingLabels[static_cast<size_t>(i)] =
            MakeLabel(this, QString::number(i + 1), {settingLefts[i], 7, 18, 11});
        SettingLabels[static_cast<size_t>(i)]->setObjectName(QStringLiteral("V0%1").arg(i + 1));
    }
    VolumeLabel = MakeLabel(this, QString(), {52, 39, 35, 8});
    VolumeLabel->setObjectName(QStringLiteral("VolumeLabel"));
    BreakerStatusLabel = MakeLabel(this, QString(), {4, 44, 2, 4});
    BreakerStatusLabel->setObjectName(QStringLiteral("BreakerStatusLabel"));
    dBLabel = MakeLabel(this, QString(), {124, 6, 34, 13});
    dBLabel->setAlignment(Qt::AlignCenter);
    VolumeControlLabel = MakeLabel(this, QString(), {3, 22, 11, 11});
    VolumeControlLabel->setAlignment(Qt::AlignCenter);
    // These captions are not stored; the window owns them as their parent.
    MakeLabel(this, QStringLiteral("VOL-CTRL"), {18, 23, 52, 14});
    MuteChkabel = MakeLabel(this, QString(), {72, 22, 11, 11});
    MuteChkabel->setAlignment(Qt::AlignCenter);
    MakeLabel(this, QStringLiteral("MUTE"), {85, 23, 27, 14});
    AILbl = MakeLabel(this, QStringLiteral("AI"), {160, 23, 16, 11});
    MakeLabel(this, QStringLiteral("VOLME"), {0, 36, 38, 14});
    MakeLabel(this, QStringLiteral("DOWN"), {0, 50, 38, 14})->setAlignment(Qt::AlignRight);
    DownSpeedLabel = MakeLabel(this, QString(), {52, 52, 35, 8});
    MakeLabel(this, QStringLiteral("UP"), {0, 63, 38, 19})->setAlignment(Qt::AlignRight);
    UpSpeedLabel = MakeLabel(this, QString(), {52, 65, 35, 8});

    // The frequency captions line up along row 130, below the spectrum box.
    const int freqLefts[10] = {6, 24, 39, 57, 75, 94, 113, 132, 150, 162};
    const char* freqTexts[10] = {"30", "60", "125", "250", "500", "1K", "2K", "4K", "8K", "16K"};
    // The last one, "16K", fixes the window's client size with its right and bottom edges.
    for (int i = 0; i < 10; ++i) {
        // Label16K is reassigned on every pass, so it ends up holding the last label, at x 162.
        Label16K = MakeLabel(this, QString::fromLatin1(freqTexts[i]), {freqLefts[i], 130, 16, 12});
    }

    // Only seen until start-up completes.
    BottomPanel = new QWidget(this);
    // Starts at row 142, the bottom edge of the frequency labels (130 + 12).
    BottomPanel->setGeometry(0, 142, 188, 30);
    EndBtn = new QPushButton(QStringLiteral("終了"), BottomPanel);
    EndBtn->setGeometry(100, 2, 40, 24);
    connect(EndBtn, &QPushButton::clicked, this, &TMainForm::EndBtnClick);
    auto* miniBtn = new QPushButton(QStringLiteral("最小化"), BottomPanel);
    miniBtn->setGeometry(142, 2, 44, 24);
}

} // namespace levora
