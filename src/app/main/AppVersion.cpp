/*
 * Returns the build-time LEVORA_VERSION macro as a QString.
 */
#include "main/AppVersion.h"

namespace levora {

QString AppVersion() {
    return QStringLiteral(LEVORA_VERSION);
}

} // namespace levora
