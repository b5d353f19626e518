#pragma once

#include "core/settings/RegistryBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace levora {

inline constexpr std::string_view kLevoraRegistryKey =
    "HKEY_CURRENT_USER\\Software\\Brightfen\\Levora";

// Chooses where every RegistryStore opened without arguments keeps its values: the
// application installs the settings file; without one, a store in memory.
using RegistryBackendFactory = std::function<std::unique_ptr<RegistryBackend>()>;
void InstallRegistryBackend(RegistryBackendFactory factory);

// An ini file on the registry: a section is a subkey of Levora's key, an
// identifier a value name in it. Integers are REG_DWORD unless the value
// already is REG_SZ (then decimal text); bools are REG_SZ "0"/"1" and read
// as integers; strings are REG_SZ. A value that is missing, not decimal text,
// or of another type reads as the default; the last is noted in Issues().
// The store is read when the object is made and written once, by Close().
class RegistryStore {
public:
    RegistryStore();
    explicit RegistryStore(std::unique_ptr<RegistryBackend> backend);
    ~RegistryStore(); // closes; call Close() first to learn whether the write worked
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view defaultValue);
    std::int32_t ReadInteger(std::string_view section, std::string_view ident,
                             std::int32_t defaultValue);
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue);

    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);

    // Writes the store when a value changed since it was read; false when
    // that failed. Later calls do nothing and repeat the outcome.
    bool Close();

    // Everything noticed while reading and writing, each value named once.
    const std::vector<StoreIssue>& Issues() const { return issues_; }

private:
    std::string KeyPath(std::string_view section) const;
    const RegValue* Find(std::string_view section, std::string_view ident) const;
    void NoteUnexpected(std::string_view section, std::string_view ident, const RegValue& value);
    void Set(std::string_view section, std::string_view ident, RegValue value);

    std::unique_ptr<RegistryBackend> backend_;
    RegistryDocument document_;
    std::vector<StoreIssue> issues_;
    bool dirty_ = false;
    bool closed_ = false;
    bool closeResult_ = true;
};

// Decimal text with an optional sign that fits 32 bits, as the integer
// reads accept it; nothing else (no hex, no blanks).
std::optional<std::int32_t> ParseDecimalInt32(std::string_view text);

} // namespace levora
