#pragma once

#include "LevellingSimulation.h"
#include "SimOptions.h"

namespace levora {

// The levelling of the current setting in GlobalSettings, with what the command
// line changes of it.
LevellingParams ParamsFrom(const SimOptions& options);

} // namespace levora
