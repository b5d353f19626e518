/*
 * Implements lookup and update on RegistryDocument, whose keys and values sit in insertion-ordered
 * vectors that are searched linearly. Key paths and value names match through SameRegName, which
 * folds only ASCII A-Z, so other bytes such as UTF-8 letters must match exactly. Set goes through
 * OpenKey, so setting a value creates its key when missing.
 */
#include "core/settings/RegistryDocument.h"

#include <algorithm>

namespace levora {

namespace {
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

bool SameRegName(std::string_view a, std::string_view b) {
    // ranges::equal also compares lengths, so names of different sizes never match.
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

const RegKey* RegistryDocument::FindKey(std::string_view path) const {
    const auto it =
        std::ranges::find_if(keys_, [&](const RegKey& k) { return SameRegName(k.path, path); });
    return it == keys_.end() ? nullptr : &*it;
}

RegKey& RegistryDocument::OpenKey(std::string_view path) {
    const auto it =
        std::ranges::find_if(keys_, [&](const RegKey& k) { return SameRegName(k.path, path); });
    if (it != keys_.end()) {
        return *it;
    }
    // The new key keeps the spelling of path as given; later lookups in any ASCII case find it.
    return keys_.emplace_back(RegKey{std::string(path), {}});
}

const RegValue* RegistryDocument::Find(std::string_view path, std::string_view name) const {
    const RegKey* key = FindKey(path);
    if (key == nullptr) {
        return nullptr;
    }
    const auto it = std::ranges::find_if(
        key->values, [&](const RegNamedValue& v) { return SameRegName(v.name, name); });
    return it == key->values.end() ? nullptr : &it->value;
}

bool RegistryDocument::Set(std::string_view path, std::string_view name, RegValue value) {
    RegKey& key = OpenKey(path);
    const auto it = std::ranges::find_if(
        key.values, [&](const RegNamedValue& v) { return SameRegName(v.name, name); });
    if (it == key.values.end()) {
        key.values.push_back({std::string(name), std::move(value)});
        return true;
    }
    // A value equal in both type and data reports no change, so writing back what was read does
    // not count as a change.
    if (it->value == value) {
        return false;
    }
    // The stored name keeps its original spelling; only the value is replaced.
    it->value = std::move(value);
    return true;
}

} // namespace levora
