#pragma once

#include <QDialog>

namespace levora {

// Created once at start-up and kept for the whole run; shown modally from a menu.
class TVolumeAreaCorrectionSettingForm : public QDialog {
public:
    explicit TVolumeAreaCorrectionSettingForm(QWidget* parent = nullptr) : QDialog(parent) {}
};

} // namespace levora
