/*
 * Returns the build's version and application id as Qt strings, both fixed at compile time.
 */
#include "app/common/AppVersion.h"

namespace levora {

QString AppVersion() {
    return QStringLiteral(LEVORA_VERSION);
}

QString AppId() {
    return QStringLiteral(LEVORA_APP_ID);
}

} // namespace levora
