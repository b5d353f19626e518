#pragma once

#include "LevellingSimulation.h"

#include <ostream>
#include <string>
#include <vector>

namespace levora {

// header time_ms,g_db,proposal,target,volume,forced; one line per block,
// empty cells for values the decision did not reach.
void WriteTraceCsv(std::ostream& out, const std::vector<TraceRow>& trace);
bool WriteTraceCsvFile(const std::string& path, const std::vector<TraceRow>& trace,
                       std::string& error);

} // namespace levora
