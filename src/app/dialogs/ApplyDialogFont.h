#pragma once

class QWidget;

namespace levora {

// Gives a dialog's label, edit box, button or check box the font family of the
// current language (GlobalSettings.Language); size, style and colour stay.
// Any other widget, and a null one, is left as it is.
void ApplyDialogFont(QWidget* control);

} // namespace levora
