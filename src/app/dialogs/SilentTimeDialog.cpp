/*
 * Edits GlobalSettings.SilentAvgVolTime as one sentence made of a check box, a label, a one-digit
 * edit and a second label. Each show applies fonts and localized texts, lays the sentence out to
 * fit them, then loads the stored seconds: 1 or more checks the box and fills the field, anything
 * lower unchecks it and empties the field. The event filter lets only one digit from 1 to 9 be
 * typed. OK checks the text, writes either 0 (box unchecked) or the seconds, and accepts, leaving
 * saving to the caller.
 */
#include "app/dialogs/SilentTimeDialog.h"

#include "app/dialogs/ApplyDialogFont.h"
#include "app/dialogs/CorrectionDialogTexts.h"
#include "app/common/MessageBox.h"
#include "core/settings/SettingsModel.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace levora {

namespace {
constexpr int kLineTop = 28;
constexpr int kGap = 4;
} // namespace

SilentTimeDialog::SilentTimeDialog(QWidget* parent)
    : FixedDialog(parent, {381, 104}, {210, 68, 75, 25}, {293, 68, 75, 25}) {
    OKBtn->setObjectName(QStringLiteral("Okbtn"));
    SilenCBox = new QCheckBox(this);
    SilenCBox->setObjectName(QStringLiteral("SilenCBox"));
    SilenCBox->setGeometry(12, kLineTop, 16, 17);
    SilentTimeLabel = new QLabel(this);
    SilentTimeLabel->setObjectName(QStringLiteral("SilentTimeLabel"));
    TimeEdit = new QLineEdit(this);
    TimeEdit->setObjectName(QStringLiteral("TimeEdit"));
    // No maximum length: a pasted "12" is refused at OK, not cut to "1" unseen.
    TimeEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // eventFilter below sees the edit's key presses before the edit does.
    TimeEdit->installEventFilter(this);
    AvgLabel = new QLabel(this);
    AvgLabel->setObjectName(QStringLiteral("AvgLabel"));
    connect(OKBtn, &QPushButton::clicked, this, &SilentTimeDialog::OkbtnClick);
}

void SilentTimeDialog::FormShow() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{SilentTimeLabel, AvgLabel, OKBtn, CancelBtn}) {
        ApplyDialogFont(control);
    }
    setWindowTitle(Localized(TextById(SilentAvgVolDialogTexts, "Caption")));
    SilentTimeLabel->setText(Localized(TextById(SilentAvgVolDialogTexts, "SilentTimeLabel")));
    AvgLabel->setText(Localized(TextById(SilentAvgVolDialogTexts, "AvgLabel")));
    OKBtn->setText(Localized(TextById(SilentAvgVolDialogTexts, "Okbtn")));
    CancelBtn->setText(Localized(TextById(SilentAvgVolDialogTexts, "CancelBtn")));
    // The layout follows the texts because each label is sized to its new text.
    LayOutSentence();

    const std::int32_t seconds = GlobalSettings.SilentAvgVolTime;
    SilenCBox->setChecked(seconds >= 1);
    TimeEdit->setText(seconds >= 1 ? QString::number(seconds) : QString());
}

void SilentTimeDialog::LayOutSentence() {
    SilentTimeLabel->adjustSize();
    // Each control starts kGap pixels right of the one before; the labels sit 2 pixels lower so
    // that their text lines up with the box and the edit.
    SilentTimeLabel->move(SilenCBox->geometry().right() + kGap, kLineTop + 2);
    TimeEdit->setGeometry(SilentTimeLabel->geometry().right() + kGap, kLineTop - 1, 25, 20);
    AvgLabel->adjustSize();
    AvgLabel->move(TimeEdit->geometry().right() + kGap, kLineTop + 2);
}

bool SilentTimeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != TimeEdit || event->type() != QEvent::KeyPress) {
        return FixedDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    if (typed.isEmpty() || key->key() == Qt::Key_Delete) {
        return false; // cursor keys, Delete and the like
    }
    // One digit of 1 to 9; every other character typed, Backspace too, is dropped.
    const bool digit = typed.size() == 1 && typed[0] >= u'1' && typed[0] <= u'9';
    // There is room only when the selection covers the whole text: with "5" and nothing selected,
    // 1 - 0 is not below 1, so a typed 7 is dropped; with "5" selected, 0 is below 1, and the 7
    // replaces it.
    const bool room = TimeEdit->text().size() - TimeEdit->selectedText().size() < 1;
    // Returning true swallows the key.
    return !(digit && room);
}

void SilentTimeDialog::OkbtnClick() {
    const QString text = TrimBlanksAndControls(TimeEdit->text());
    // Unchecked means off, whatever the field holds, and is never refused.
    if (!SilenCBox->isChecked()) {
        GlobalSettings.SilentAvgVolTime = 0;
        accept();
        return;
    }
    // A pasted text that is not a number of 1 to 9 is refused like an empty one:
    // the settings file would not keep it.
    bool isNumber = false;
    const int seconds = text.toInt(&isNumber, 10);
    // The upper bound is kSilentTimeMax; on refusal the dialog stays open.
    if (!isNumber || seconds < 1 || seconds > kSilentTimeMax) {
        ShowWarningBox(this, "%s",
                       Localized(TextById(SilentAvgVolDialogTexts, "NoSeconds")).toUtf8().constData());
        return;
    }
    GlobalSettings.SilentAvgVolTime = seconds;
    accept();
}

} // namespace levora
