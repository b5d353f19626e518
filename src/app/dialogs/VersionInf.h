#pragma once

#include <QDialog>

namespace levora {

// Created once at start-up and kept for the whole run; shown modally from a menu.
class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr) : QDialog(parent) {}
};

} // namespace levora
