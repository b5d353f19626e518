#pragma once

#include <QString>

namespace levora {

// Levora's version, e.g. "0.1.0": the project version of the build.
QString AppVersion();

} // namespace levora
