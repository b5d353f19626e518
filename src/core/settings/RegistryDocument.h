#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace levora {

// Registry value types by their Windows numbers.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

// One registry value. REG_SZ is held as UTF-8 text and REG_DWORD as a number;
// every other type (and a REG_SZ or REG_DWORD whose bytes do not fit that
// form) keeps its raw bytes and type number so that it survives untouched.
struct RegValue {
    std::uint32_t type = kRegSz;
    std::variant<std::string, std::uint32_t, std::vector<std::uint8_t>> data;

    static RegValue Sz(std::string text) { return {kRegSz, std::move(text)}; }
    static RegValue Dword(std::uint32_t number) { return {kRegDword, number}; }
    static RegValue Raw(std::uint32_t type, std::vector<std::uint8_t> bytes) {
        return {type, std::move(bytes)};
    }

    const std::string* Text() const { return std::get_if<std::string>(&data); }
    const std::uint32_t* Number() const { return std::get_if<std::uint32_t>(&data); }
    const std::vector<std::uint8_t>* Bytes() const {
        return std::get_if<std::vector<std::uint8_t>>(&data);
    }

    bool operator==(const RegValue&) const = default;
};

struct RegNamedValue {
    std::string name; // empty = the key's default value ("@")
    RegValue value;
    bool operator==(const RegNamedValue&) const = default;
};

struct RegKey {
    std::string path; // full path, e.g. HKEY_CURRENT_USER\Software\...
    std::vector<RegNamedValue> values;
    bool operator==(const RegKey&) const = default;
};

// Registry names compare without regard to ASCII letter case, as Windows does.
bool SameRegName(std::string_view a, std::string_view b);

// Keys and values in the order they were first seen or added, so that a file
// read and written again keeps its layout.
class RegistryDocument {
public:
    const std::vector<RegKey>& Keys() const { return keys_; }

    const RegKey* FindKey(std::string_view path) const;
    RegKey& OpenKey(std::string_view path); // creates the key when missing

    const RegValue* Find(std::string_view path, std::string_view name) const;
    // Sets a value; true when the stored contents changed.
    bool Set(std::string_view path, std::string_view name, RegValue value);

    bool operator==(const RegistryDocument&) const = default;

private:
    std::vector<RegKey> keys_;
};

} // namespace levora
