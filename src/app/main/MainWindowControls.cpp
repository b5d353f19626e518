// The main window's controls and where they sit.
#include "app/main/MainWindow.h"

#include "app/controls/BlendedLabel.h"
#include "app/controls/BlendedPaintBox.h"
#include "app/controls/CircleMark.h"
#include "app/main/PanelColors.h"
#include "app/texts/Translations.h"

#include <QMenu>
#include <QPushButton>

namespace levora {

namespace {
using Border = BlendedLabel::TBorderStyle;

// Sized in pixels rather than points, so each caption keeps to the fixed pixel geometry the
// controls below are laid out on.
QFont ArialFont(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    return font;
}

// The defaults give an opaque, borderless, left-aligned cyan caption 9 pixels high with no set
// fill; the helpers below override only the fields they name.
struct LabelLook {
    QString Caption{};
    QColor Color{};
    int Alpha = 255; // 255: laid opaque
    QColor FontColor = kCyan;
    int FontPixels = 9;
    Qt::Alignment Alignment = Qt::AlignLeft;
    QPoint TextOffset{};
    bool Bordered = false;
};

// Creates a label as a child of parent, so Qt deletes it with the window, and applies every field
// of look to it at once; the caller may then reuse or change look without touching the label.
BlendedLabel* MakeLabel(QWidget* parent, const char* name, QRect place, const LabelLook& look) {
    auto* label = new BlendedLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFont(ArialFont(look.FontPixels));
    label->SetCaption(look.Caption);
    label->SetColor(look.Color);
    // An alpha of 255 turns blending off rather than blending at full strength; the value is
    // passed on either way.
    label->SetAlphaBlend(look.Alpha != 255);
    label->SetAlphaBlendValue(look.Alpha);
    label->SetFontColor(look.FontColor);
    // Text always hangs from the top edge; the negative y offsets the callers give lift it inside
    // labels only 8 to 14 pixels high.
    label->SetAlignment(look.Alignment | Qt::AlignTop);
    label->SetTextOffset(look.TextOffset.x(), look.TextOffset.y());
    if (look.Bordered) {
        label->SetBorderStyle(Border::bsSingle);
        label->SetBorderColor(kTeal);
    }
    return label;
}

// A caption on the tinted backdrop.
LabelLook Caption(const QString& text, Qt::Alignment alignment = Qt::AlignLeft,
                  QPoint offset = {}) {
    // Same blue fill and alpha as the backdrop boxes from MakeBox, so a caption blends into the
    // area behind it.
    return {.Caption = text,
            .Color = kBlue,
            .Alpha = kBackdropAlpha,
            .Alignment = alignment,
            .TextOffset = offset};
}

// An 11 × 11 − or + button.
LabelLook StepButton(const QString& text, QPoint offset) {
    // Only "+" is centred; "-" stays left-aligned and is placed by the offset, which is why
    // callers pass {2, -5} or {1, -5} for "-" but {0, -4} for "+".
    return {.Caption = text,
            .Color = kNavy,
            .FontPixels = 11,
            .Alignment = text == QLatin1String("+") ? Qt::AlignHCenter : Qt::AlignLeft,
            .TextOffset = offset,
            .Bordered = true};
}

// A bar of "|" characters.
LabelLook Bar() {
    // No caption here: the bar's text is set later, and the y offset of -4 lifts its glyphs into
    // the 8-pixel-high label.
    return {.Color = kNavy, .TextOffset = {0, -4}, .Bordered = true};
}

// Every box gets the blue tint at kBackdropAlpha; a backdrop box stays plain tint, while the
// others are owner-drawn and carry the graphs.
BlendedPaintBox* MakeBox(QWidget* parent, const char* name, QRect place, bool backdrop) {
    auto* box = new BlendedPaintBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    box->SetColor(kBlue);
    box->SetAlphaBlend(true);
    box->SetAlphaBlendValue(kBackdropAlpha);
    box->SetOwnerDraw(!backdrop);
    return box;
}

CircleMark* MakeCircle(QWidget* parent, const char* name, QRect place, const QColor& color) {
    auto* shape = new CircleMark(parent);
    shape->setObjectName(QLatin1String(name));
    shape->setGeometry(place);
    shape->SetBrushColor(color);
    return shape;
}
} // namespace

// ConnectPanel comes last, once every control pointer created above has been set.
void MainWindow::CreateControls() {
    // Later siblings lie above earlier ones: the backdrops first, the labels last.
    CreateGraphBoxes();
    CreateSettingButtons();
    CreateMarksAndButtons();
    CreateBars();
    CreateCaptions();
    GraphPopupMenu = new QMenu(this);

    // Only seen until start-up completes; in Japanese whatever the language.
    BottomPanel = new QWidget(this);
    // Sits just under the frequency captions, whose bottom edge is 130 + 12 = 142.
    BottomPanel->setGeometry(0, 142, 188, 30);
    EndBtn = new QPushButton(InJapanese(LEVORA_TEXT("MainWindow", "Exit")), BottomPanel);
    EndBtn->setGeometry(100, 2, 40, 24);
    connect(EndBtn, &QPushButton::clicked, this, &MainWindow::EndBtnClick);
    auto* miniBtn = new QPushButton(InJapanese(LEVORA_TEXT("MainWindow", "Minimize")), BottomPanel);
    miniBtn->setGeometry(142, 2, 44, 24);

    ConnectPanel();
}

void MainWindow::CreateGraphBoxes() {
    // Stacked top to bottom: upper backdrop rows 1 to 77, level meter 78 to 88, spectrum 89 to
    // 127, frequency strip 128 to 140; the volume and wave graphs lie on the upper backdrop at x
    // 105.
    PaintBoxEx1 = MakeBox(this, "PaintBoxEx1", {0, 1, 185, 77}, true);
    LRPaintBox = MakeBox(this, "LRPaintBox", {0, 78, 180, 11}, false);
    SpectrumPaintBox = MakeBox(this, "SpectrumPaintBox", {0, 89, 180, 39}, false);
    FreqBox = MakeBox(this, "FreqBox", {0, 128, 180, 13}, true);
    VolumePaintBox = MakeBox(this, "VolumePaintBox", {105, 37, 72, 18}, false);
    WavePaintBox = MakeBox(this, "WavePaintBox", {105, 56, 72, 18}, false);
}

void MainWindow::CreateSettingButtons() {
    // Left edges step by 19 with each button 18 wide, leaving a one-pixel gap; captions run 1 to 5
    // from i + 1.
    const char* names[5] = {"V01", "V02", "V03", "V04", "V05"};
    const int lefts[5] = {7, 26, 45, 64, 83};
    for (size_t i = 0; i < SettingLabels.size(); ++i) {
        SettingLabels[i] = MakeLabel(this, names[i], {lefts[i], 7, 18, 11},
                                     {.Caption = QString::number(i + 1),
                                      .Color = kNavy,
                                      .Alpha = kOtherSettingAlpha,
                                      .FontColor = kLime,
                                      .Alignment = Qt::AlignHCenter,
                                      .TextOffset = {1, -2},
                                      .Bordered = true});
    }
}

void MainWindow::CreateMarksAndButtons() {
    dBMinusLabel =
        MakeLabel(this, "dBMinusLabel", {111, 7, 11, 11}, StepButton(QStringLiteral("-"), {2, -5}));
    dBLabel = MakeLabel(this, "dBLabel", {124, 6, 34, 13}, Caption(QString(), Qt::AlignHCenter));
    dBPlusLabel =
        MakeLabel(this, "dBPlusLabel", {158, 7, 11, 11}, StepButton(QStringLiteral("+"), {0, -4}));

    // One look serves both marks; changing TextOffset between the calls is enough because
    // MakeLabel has already applied the first one.
    LabelLook mark{
        .Color = kNavy, .FontPixels = 11, .Alignment = Qt::AlignHCenter, .Bordered = true};
    mark.TextOffset = {0, -3};
    VolumeControlLabel = MakeLabel(this, "VolumeControlLabel", {3, 22, 11, 11}, mark);
    mark.TextOffset = {0, -1};
    MuteChkabel = MakeLabel(this, "MuteChkabel", {72, 22, 11, 11}, mark);
    // Replaces the Arial font MakeLabel set, for this mark only; the size stays at 11 pixels.
    QFont gothic(QStringLiteral("ＭＳ Ｐゴシック"));
    gothic.setPixelSize(11);
    MuteChkabel->setFont(gothic);

    RecBtn = MakeCircle(this, "RecBtn", {115, 24, 10, 9}, kCyan);
    AIBtn = MakeCircle(this, "AIBtn", {149, 24, 10, 9}, kCyan);

    VolumeDownLabel = MakeLabel(this, "VolumeDownLabel", {39, 37, 11, 11},
                                StepButton(QStringLiteral("-"), {1, -5}));
    VolumeUpLabel = MakeLabel(this, "VolumeUpLabel", {89, 37, 11, 11},
                              StepButton(QStringLiteral("+"), {0, -4}));
    DownSpeedDownLabel = MakeLabel(this, "DownSpeedDownLabel", {39, 50, 11, 11},
                                   StepButton(QStringLiteral("-"), {1, -5}));
    DownSpeedUpLabel = MakeLabel(this, "DownSpeedUpLabel", {89, 50, 11, 11},
                                 StepButton(QStringLiteral("+"), {0, -4}));
    UpSpeedDownLabel = MakeLabel(this, "UpSpeedDownLabel", {39, 63, 11, 11},
                                 StepButton(QStringLiteral("-"), {1, -5}));
    UpSpeedUpLabel = MakeLabel(this, "UpSpeedUpLabel", {89, 63, 11, 11},
                               StepButton(QStringLiteral("+"), {0, -4}));

    // A lamp only 2 × 4 pixels, black until a colour is set on it.
    BreakerStatusLabel =
        MakeLabel(this, "BreakerStatusLabel", {4, 44, 2, 4},
                  {.Color = Qt::black, .Alignment = Qt::AlignHCenter, .TextOffset = {-1, 0}});
}

void MainWindow::CreateBars() {
    // Each bar fills x 52 to 86, between its row's − button at 39 and + button at 89; the bars sit
    // 2 pixels lower than their buttons (39 against 37).
    VolumeLabel = MakeLabel(this, "VolumeLabel", {52, 39, 35, 8}, Bar());
    DownSpeedLabel = MakeLabel(this, "DownSpeedLabel", {52, 52, 35, 8}, Bar());
    UpSpeedLabel = MakeLabel(this, "UpSpeedLabel", {52, 65, 35, 8}, Bar());
}

void MainWindow::CreateCaptions() {
    // The captions and the dB readout are hooked up for dragging; REC and AI are kept in members
    // and left out of it.
    ConnectDragging(dBLabel);
    ConnectDragging(MakeLabel(this, "AALabel10", {18, 23, 52, 14},
                              Caption(QStringLiteral("VOL-CTRL"), Qt::AlignLeft, {0, -2})));
    ConnectDragging(MakeLabel(this, "AALabel12", {85, 23, 27, 14},
                              Caption(QStringLiteral("MUTE"), Qt::AlignLeft, {0, -2})));
    RecLbl = MakeLabel(this, "RecLbl", {126, 23, 22, 11},
                       Caption(QStringLiteral("REC"), Qt::AlignLeft, {0, -2}));
    AILbl = MakeLabel(this, "AILbl", {160, 23, 16, 11},
                      Caption(QStringLiteral("AI"), Qt::AlignLeft, {0, -2}));
    ConnectDragging(MakeLabel(this, "VolLabel", {0, 36, 38, 14}, Caption(QStringLiteral("VOLME"))));
    ConnectDragging(MakeLabel(this, "DownLabel", {0, 50, 38, 14},
                              Caption(QStringLiteral("DOWN"), Qt::AlignRight, {-4, 0})));
    ConnectDragging(MakeLabel(this, "UPLabel", {0, 63, 38, 19},
                              Caption(QStringLiteral("UP"), Qt::AlignRight, {-2, 0})));

    // Ten frequency captions, from 30 to 16K, placed under the spectrum by hand-set left edges.
    const int lefts[10] = {6, 24, 39, 57, 75, 94, 113, 132, 150, 162};
    const char* texts[10] = {"30", "60", "125", "250", "500", "1K", "2K", "4K", "8K", "16K"};
    for (int i = 0; i < 10; ++i) {
        // Object names are built from the text, for example "Label" + "1K" gives "Label1K".
        const QByteArray name = "Label" + QByteArray(texts[i]);
        // Label16K is overwritten on every pass, so after the loop it holds the last caption,
        // "16K", whose right edge is 162 + 16 = 178 and bottom 130 + 12 = 142.
        Label16K = MakeLabel(this, name.constData(), {lefts[i], 130, 16, 12},
                             Caption(QLatin1String(texts[i]), Qt::AlignHCenter));
        ConnectDragging(Label16K);
    }
    // The last one, "16K", fixes the window's client size with its right and bottom edges.
}

} // namespace levora
