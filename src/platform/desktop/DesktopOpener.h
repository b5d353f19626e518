#pragma once

#include <QUrl>
#include <memory>

namespace levora {

// Opens a web address or a document with the desktop's handler for it.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // False when no handler took it (or the document does not exist); the
    // caller tells the user.
    virtual bool Open(const QUrl& url) = 0;
};

// The running desktop's handlers (QDesktopServices).
std::unique_ptr<DesktopOpener> MakeSystemDesktopOpener();

} // namespace levora
