#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace levora {

// Opens a web address in the user's browser; false when nothing can open it.
using UrlOpener = std::function<bool(const QUrl&)>;

// The About box: name and version, the legal notice, the maker and two links,
// the maker's home page and Levora's support page in the language chosen.
// Created once at start-up and kept for the whole run; shown modally from a menu.
class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Where the links go; until one is set they open nothing and say so.
    void SetUrlOpener(UrlOpener opener);

    QLabel* Image2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* MesLbl = nullptr;
    QLabel* BrightfenLbl = nullptr;
    QLabel* HomepageLbl = nullptr;
    QLabel* URLLabel = nullptr;
    QLabel* WebSiteLbl = nullptr;
    QLabel* LevoraURLLbl = nullptr;
    QFrame* Shape1 = nullptr;
    QPushButton* OKBtn = nullptr;

    // Opens the clicked link's own caption; the box stays open.
    void URLLabelClick(const QLabel* link);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();

    UrlOpener OpenUrl;
};

} // namespace levora
