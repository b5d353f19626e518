/*
 * Builds a dialog that edits one switch and one threshold of GlobalSettings, both reached through
 * the member pointers of the ThresholdSetting it is given, so a subclass only supplies that
 * description. The constructor fills the list once with "0" to "60". Each show sets fonts and
 * localized texts from the setting's table and loads the two stored values, and OK writes them
 * back.
 */
#include "app/dialogs/ThresholdDialog.h"

#include "app/dialogs/ApplyDialogFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace levora {

namespace {
constexpr int kHighestThreshold = 60;

QFont Arial12() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}
} // namespace

ThresholdDialog::ThresholdDialog(const ThresholdSetting& setting, QWidget* parent)
    : FixedDialog(parent, {278, 132}, {112, 100, 75, 25}, {195, 100, 75, 25}), Setting(setting) {
    auto* panel = new QWidget(this);
    panel->setGeometry(8, 8, 262, 84);
    CheckBox = new QCheckBox(panel);
    CheckBox->setObjectName(QString::fromUtf8(setting.CheckBoxName));
    CheckBox->setGeometry(8, 8, 246, 17);
    MesLbl = new QLabel(panel);
    MesLbl->setObjectName(QStringLiteral("MesLbl"));
    MesLbl->setGeometry(8, 32, 250, 14);
    ThresholdList = new QComboBox(panel);
    ThresholdList->setObjectName(QString::fromUtf8(setting.ListName));
    ThresholdList->setGeometry(8, 52, 89, 20);
    // The list and the "dB" label keep this fixed font; FormShow applies the dialog font only to
    // the check box, the message and the buttons.
    ThresholdList->setFont(Arial12());
    for (int value = 0; value <= kHighestThreshold; ++value) {
        ThresholdList->addItem(QString::number(value));
    }
    Label2 = new QLabel(QStringLiteral("dB"), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(101, 55, 24, 14);
    Label2->setFont(Arial12());
    connect(OKBtn, &QPushButton::clicked, this, &ThresholdDialog::OKBtnClick);
}

void ThresholdDialog::FormShow() {
    for (QWidget* control : std::initializer_list<QWidget*>{CheckBox, MesLbl, OKBtn, CancelBtn}) {
        ApplyDialogFont(control);
    }
    setWindowTitle(Localized(TextById(Setting.Texts, "Caption")));
    CheckBox->setText(Localized(TextById(Setting.Texts, "CheckBox")));
    MesLbl->setText(Localized(TextById(Setting.Texts, "MesLbl")));
    OKBtn->setText(Localized(TextById(Setting.Texts, "OKBtn")));
    CancelBtn->setText(Localized(TextById(Setting.Texts, "CancelBtn")));

    CheckBox->setChecked(GlobalSettings.*Setting.Enabled);
    // Item n reads n, so the index is the value; a value outside the list selects nothing.
    const std::int32_t threshold = GlobalSettings.*Setting.Threshold;
    // Example: a stored 75 selects nothing, so the list shows empty.
    ThresholdList->setCurrentIndex(threshold >= 0 && threshold <= kHighestThreshold ? threshold : -1);
}

void ThresholdDialog::OKBtnClick() {
    GlobalSettings.*Setting.Enabled = CheckBox->isChecked();
    // With nothing selected the stored threshold stays: storing -1 would make
    // every block above the target count as far too loud.
    if (ThresholdList->currentIndex() >= 0) {
        // Example: with 75 stored and nothing picked, OK keeps 75; picking "12" stores 12.
        GlobalSettings.*Setting.Threshold = ThresholdList->currentIndex();
    }
    accept();
}

} // namespace levora
