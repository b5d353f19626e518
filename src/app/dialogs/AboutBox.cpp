/*
 * A fixed-size About dialog. The constructor lays out labels, pictures, links and the OK button.
 * On every show, FormShow fills in texts from AboutBoxTexts for the current language, and the
 * dialog centres on the primary screen. The two link labels report left-button releases through
 * eventFilter to URLLabelClick. That hands the label's text to OpenUrl, or shows a warning when no
 * opener is set or it fails.
 */
#include "app/dialogs/AboutBox.h"

#include "app/dialogs/AboutBoxPictures.h"
#include "app/dialogs/AboutBoxTexts.h"
#include "app/dialogs/ApplyDialogFont.h"
#include "app/common/AppVersion.h"
#include "app/common/MessageBox.h"
#include "app/common/SupportPages.h"
#include "core/settings/SettingsModel.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace levora {

namespace {

QFont FontOf(const char* family, int pixelSize) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixelSize);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(place);
    label->setFont(font);
    return label;
}

// The link only looks like a link. Its clicks are caught by the event filter, not by QLabel's own
// link handling.
QLabel* MakeLink(QWidget* parent, const char* name, const QRect& place) {
    QLabel* link = MakeLabel(parent, name, place, FontOf("Arial", 13));
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->setStyleSheet(QStringLiteral("color: blue"));
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

} // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // The base font is the Japanese face at 12 px. FormShow later changes the family of the
    // translated controls.
    setFont(FontOf("ＭＳ Ｐゴシック", 12));
    setFixedSize(321, 205);

    Image2 = MakeLabel(this, "Image2", {8, 4, 32, 32}, font());
    Image2->setPixmap(FaderIcon());
    Label3 = MakeLabel(this, "Label3", {46, 8, 117, 21}, FontOf("Times New Roman", 19));
    Label3->setText(QStringLiteral("Levora ") + AppVersion());
    Image1 = MakeLabel(this, "Image1", {10, 46, 29, 29}, font());
    Image1->setPixmap(MakerLogo());
    MesLbl = MakeLabel(this, "MesLbl", {42, 54, 122, 14}, FontOf("Arial", 11));
    MesLbl->setText(QStringLiteral("Copyright (C) 2009-2026"));
    BrightfenLbl = MakeLabel(this, "BrightfenLbl", {171, 56, 52, 14}, FontOf("Arial", 11));
    HomepageLbl = MakeLabel(this, "HomepageLbl", {8, 84, 120, 13}, FontOf("Arial", 11));
    URLLabel = MakeLink(this, "URLLabel", {8, 98, 182, 16});
    URLLabel->setText(QString::fromUtf8(kMakerHomePage));
    WebSiteLbl = MakeLabel(this, "WebSiteLbl", {8, 123, 160, 14}, FontOf("Arial", 12));
    LevoraURLLbl = MakeLink(this, "LevoraURLLbl", {8, 137, 300, 16});
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setGeometry(4, 160, 449, 1);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(231, 168, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The filters go in after both labels exist. The dialog itself then sees their events first.
    URLLabel->installEventFilter(this);
    LevoraURLLbl->installEventFilter(this);
}

void AboutBox::SetUrlOpener(UrlOpener opener) {
    OpenUrl = std::move(opener);
}

void AboutBox::showEvent(QShowEvent* event) {
    // Texts are set before the base show, so the first frame already has them.
    FormShow();
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        // The dialog's centre is moved onto the centre of the available screen area. Without a
        // primary screen, it stays where it is.
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void AboutBox::FormShow() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{BrightfenLbl, HomepageLbl, WebSiteLbl, OKBtn}) {
        ApplyDialogFont(control);
    }
    setWindowTitle(Localized(TextById(AboutBoxTexts, "Caption")));
    for (QWidget* control :
         std::initializer_list<QWidget*>{BrightfenLbl, HomepageLbl, WebSiteLbl, OKBtn}) {
        const QString text =
            Localized(TextById(AboutBoxTexts, control->objectName().toUtf8().constData()));
        if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(text);
        } else {
            // OKBtn is the only control in the list that is not a label.
            OKBtn->setText(text);
        }
    }
    LevoraURLLbl->setText(
        QLatin1String(GlobalSettings.Language != 0 ? kSupportPageEnglish : kSupportPageJapanese));
    // The Japanese font sits higher on its line than Arial.
    const int nudge = GlobalSettings.Language == 0 ? 2 : 0;
    // This keeps BrightfenLbl on MesLbl's line: it sits at y 56 in Japanese and 54 otherwise.
    BrightfenLbl->move(BrightfenLbl->x(), MesLbl->y() + nudge);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        (watched == URLLabel || watched == LevoraURLLbl)) {
        URLLabelClick(static_cast<QLabel*>(watched));
        // Returning true consumes the release, so the label does nothing else with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::URLLabelClick(const QLabel* link) {
    const QString address = link->text();
    if (OpenUrl && OpenUrl(QUrl(address))) {
        return;
    }
    // The address fills %1 of the NoBrowser text.
    ShowWarningBox(this, "%s",
                   Localized(TextById(AboutBoxTexts, "NoBrowser")).arg(address).toUtf8().constData());
}

} // namespace levora
