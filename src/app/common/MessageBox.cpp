/*
 * Keeps one process-wide caption for Levora's message boxes and shows printf-formatted warnings
 * under it, cutting the caption to 63 characters and the text to 511.
 */
#include "app/common/MessageBox.h"

#include <QMessageBox>
#include <cstdarg>

namespace levora {

namespace {
constexpr qsizetype kCaptionLimit = 63;
constexpr qsizetype kTextLimit = 511; // a 512-character buffer with its terminator
// A function-local static: it is created on first use, and every box shares it.
QString& Caption() {
    static QString caption;
    return caption;
}
} // namespace

void SetMessageCaption(const QString& caption) {
    Caption() = caption.left(kCaptionLimit);
}

QString MessageCaption() {
    return Caption();
}

QString FormatWarningText(const char* format, va_list args) {
    return QString::vasprintf(format, args).left(kTextLimit);
}

int ShowWarningBox(QWidget* owner, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The arguments are needed only for formatting, so va_end comes right after it.
    const QString text = FormatWarningText(format, args);
    va_end(args);
    QMessageBox box(QMessageBox::Warning, MessageCaption(), text, QMessageBox::Ok, owner);
    // exec blocks until the box is closed and returns the code of the button pressed.
    return box.exec();
}

} // namespace levora
