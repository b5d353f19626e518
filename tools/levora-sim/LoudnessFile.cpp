/*
 * Reads a loudness-correction table from a file that holds either a Levora registry export or
 * plain integers. A file that parses as a registry file must carry the LOUDNESS key, and it is
 * loaded through the program's own settings loader. A file that is not a registry file, or has the
 * wrong encoding, is read as a list of integers instead.
 */
#include "LoudnessFile.h"

#include "FileBytes.h"

#include "core/settings/RegFile.h"
#include "core/settings/RegistryBackend.h"
#include "core/settings/RegistryStore.h"

#include <charconv>
#include <memory>

namespace levora {

namespace {

// Loads the settings from `document` the way the program loads its own file,
// and keeps the loudness table. GlobalSettings is overwritten; the caller
// loads the settings it runs with afterwards.
LoudnessTable LoudnessFromSettings(RegistryDocument document) {
    // The document goes into memory storage shared by every backend the installed factory makes,
    // so LoadSettings reads this document rather than the real settings.
    auto storage = std::make_shared<MemoryRegistryBackend::Storage>();
    storage->document = std::move(document);
    InstallRegistryBackend([storage] { return std::make_unique<MemoryRegistryBackend>(storage); });
    LoadSettings();
    return GlobalSettings.Loudness;
}

std::optional<LoudnessTable> ParseIntegers(std::string_view text, std::string& error) {
    LoudnessTable table{};
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n,", at);
        if (start == std::string_view::npos) {
            break;
        }
        // A word runs up to the next space, tab, line break or comma, or to the end of the text;
        // e.g. "1,2 3" gives three words.
        const std::size_t end = std::min(text.find_first_of(" \t\r\n,", start), text.size());
        const std::string_view word = text.substr(start, end - start);
        std::int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be the number: "1.5" stops at the dot and from_chars does not accept
        // "+5", so both are refused.
        if (ec != std::errc() || ptr != word.data() + word.size()) {
            error = std::string(word).insert(0, 1, '\'') + "' is not a whole number";
            return std::nullopt;
        }
        // This is checked before storing, so the error appears as soon as one number too many is
        // read.
        if (count == table.size()) {
            error = "more than " + std::to_string(table.size()) + " numbers";
            return std::nullopt;
        }
        table[count++] = value;
        at = end;
    }
    if (count != table.size()) {
        error = std::to_string(count) + " numbers instead of " + std::to_string(table.size());
        return std::nullopt;
    }
    return table;
}

} // namespace

std::optional<LoudnessTable> ReadLoudnessFile(const std::string& path, std::string& error) {
    const std::optional<std::string> contents = ReadFileBytes(path, error);
    if (!contents) {
        return std::nullopt;
    }
    const std::string& bytes = *contents;

    RegParseResult reg = ParseRegFile(bytes);
    if (reg.document) {
        const std::string key = std::string(kLevoraRegistryKey) + "\\LOUDNESS";
        if (reg.document->FindKey(key) == nullptr) {
            error = path + ": the settings file has no key " + key;
            return std::nullopt;
        }
        return LoudnessFromSettings(std::move(*reg.document));
    }
    // Any other parse failure means a damaged registry file. It is reported with its line, and the
    // integer form is not tried.
    if (reg.error.kind != RegParseError::Kind::NotRegistryFile &&
        reg.error.kind != RegParseError::Kind::BadEncoding) {
        error = path + ": a settings file that cannot be read (line " +
                std::to_string(reg.error.line) + ")";
        return std::nullopt;
    }
    std::string problem;
    std::optional<LoudnessTable> table = ParseIntegers(bytes, problem);
    if (!table) {
        error = path + ": neither a settings file nor 20 integers: " + problem;
    }
    return table;
}

} // namespace levora
