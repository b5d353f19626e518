#pragma once

#include <QDialog>

namespace levora {

// Created once at start-up and kept for the whole run; shown modally from a menu.
class TChangeShortcutSettingForm : public QDialog {
public:
    explicit TChangeShortcutSettingForm(QWidget* parent = nullptr) : QDialog(parent) {}
};

} // namespace levora
