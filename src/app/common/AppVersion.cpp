#include "app/common/AppVersion.h"

namespace levora {

QString AppVersion() {
    return QStringLiteral(LEVORA_VERSION);
}

} // namespace levora
