#pragma once

#include <QString>
#include <QStringList>

namespace levora {

// Levora's help is one HTML page per language, <folder>/<language>/index.html.

// Where the help may be for the program in `programFolder`: beside an installed
// levora (../share/levora/help), then in the build folder (share/levora/help).
QStringList HelpFoldersBeside(const QString& programFolder);

// The page in `language` ("ja", "en") from the first folder that has it, else
// the English one. When no folder has either: the page in the first folder,
// which does not exist, so the user is told where it is missing.
QString FindHelpPage(const QStringList& folders, const QString& language);

} // namespace levora
