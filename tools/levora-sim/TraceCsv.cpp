/*
 * Writes the block trace as CSV, one header line and then one row per TraceRow. Decision values
 * the block did not reach are printed as empty cells through a local operator<<.
 */
#include "TraceCsv.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace levora {

namespace {

// Prints nothing for an empty value, which leaves that CSV cell empty.
std::ostream& operator<<(std::ostream& out, const std::optional<std::int32_t>& value) {
    if (value) {
        out << *value;
    }
    return out;
}

} // namespace

void WriteTraceCsv(std::ostream& out, const std::vector<TraceRow>& trace) {
    out << "time_ms,g_db,proposal,target,volume,forced\n";
    for (const TraceRow& row : trace) {
        out << row.TimeMs << ',' << row.ExcessDb << ',' << row.Proposal << ',' << row.Target << ','
            << row.Volume << ',' << (row.Forced ? 1 : 0) << '\n';
    }
}

bool WriteTraceCsvFile(const std::string& path, const std::vector<TraceRow>& trace,
                       std::string& error) {
    // Binary mode keeps '\n' untranslated so line ends are the same on every platform, and trunc
    // replaces any earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    WriteTraceCsv(out, trace);
    // Closing flushes the buffer, so write errors show up only in the check after this.
    out.close();
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace levora
