#pragma once

#include <QDialog>

namespace levora {

// Created once at start-up and kept for the whole run; shown modally from a menu.
class TMuteShortcutForm : public QDialog {
public:
    explicit TMuteShortcutForm(QWidget* parent = nullptr) : QDialog(parent) {}
};

} // namespace levora
