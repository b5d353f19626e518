#pragma once

#include <QString>
#include <cstdarg>

class QWidget;

namespace levora {

// Caption of Levora's own message boxes, at most 63 characters.
void SetMessageCaption(const QString& caption);
QString MessageCaption();

// Formats `format` with printf rules (at most 511 characters are kept) and
// shows it in a modal warning box with a single OK button. Returns the button.
int ShowWarningBox(QWidget* owner, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The formatting step alone, so the length limit can be checked without a box.
QString FormatWarningText(const char* format, va_list args);

} // namespace levora
