#pragma once

#include <QString>

namespace levora {

// Levora's version, e.g. "0.1.0": the project version of the build.
QString AppVersion();

// The name shared by Levora's desktop entry, icon and software centre entry,
// e.g. "com.brightfen.Levora".
QString AppId();

} // namespace levora
