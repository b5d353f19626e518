/*
 * Finds a language's help page. It checks each candidate folder in order for
 * <language>/index.html, then each folder again for English. The candidate folders are built from
 * the program's folder.
 */
#include "app/menus/HelpPage.h"

#include <QDir>
#include <QFileInfo>

namespace levora {

namespace {
const QString kFallbackLanguage = QStringLiteral("en");

// Example: folder "/usr/bin/../share/levora/help" with "ja" gives
// "/usr/share/levora/help/ja/index.html" once cleanPath removes the "..".
QString PageIn(const QString& folder, const QString& language) {
    const QString page = folder + QLatin1Char('/') + language + QStringLiteral("/index.html");
    return QDir::cleanPath(QFileInfo(page).absoluteFilePath());
}
} // namespace

QStringList HelpFoldersBeside(const QString& programFolder) {
    // LEVORA_HELP_FROM_PROGRAM: the installed help seen from the installed program's folder.
    return {programFolder + QStringLiteral("/" LEVORA_HELP_FROM_PROGRAM),
            programFolder + QStringLiteral("/share/levora/help")};
}

QString FindHelpPage(const QStringList& folders, const QString& language) {
    // Language is the outer loop, so a Japanese page in the second folder wins over an English
    // page in the first.
    for (const QString& wanted : {language, kFallbackLanguage}) {
        for (const QString& folder : folders) {
            const QString page = PageIn(folder, wanted);
            if (QFileInfo::exists(page)) {
                return page;
            }
        }
    }
    // An empty folder list gives an empty string.
    return folders.isEmpty() ? QString() : PageIn(folders.first(), language);
}

} // namespace levora
