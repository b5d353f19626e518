#pragma once

#include "core/settings/RegistryDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace levora {

// The Windows registry export format ("Windows Registry Editor Version 5.00").

struct RegParseError {
    enum class Kind {
        BadEncoding,     // neither UTF-16LE nor UTF-8
        NotRegistryFile, // the header line is missing
        BadLine,         // a line that is neither key, value, comment nor blank
        BadKeyName,
        BadValueName,
        BadValueData,
        ValueOutsideKey, // a value before the first key
    };
    Kind kind = Kind::BadLine;
    int line = 0; // 1-based; 0 when the whole file is concerned
};

struct RegParseResult {
    std::optional<RegistryDocument> document; // set when the file was read
    RegParseError error;                      // meaningful when it was not
};

// Reads the file's bytes: UTF-16LE with BOM (as regedit writes it) or UTF-8
// with or without BOM; CRLF or LF line ends. Deleted keys and values ([-key],
// "name"=-) are ignored: the file holds a snapshot, not a change list.
RegParseResult ParseRegFile(std::string_view bytes);

// The file's bytes as the registry editor writes them: UTF-16LE with BOM, CRLF.
std::string FormatRegFile(const RegistryDocument& document);

} // namespace levora
