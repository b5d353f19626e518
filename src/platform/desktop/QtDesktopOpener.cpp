#include "platform/desktop/DesktopOpener.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace levora {

namespace {
class QtDesktopOpener : public DesktopOpener {
public:
    bool Open(const QUrl& url) override {
        // A missing document would only make the handler fail later, unseen.
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
            return false;
        }
        return QDesktopServices::openUrl(url);
    }
};
} // namespace

std::unique_ptr<DesktopOpener> MakeSystemDesktopOpener() {
    return std::make_unique<QtDesktopOpener>();
}

} // namespace levora
