/*
 * Implements RegistryStore, an ini-style layer over one RegistryDocument that a backend loads when
 * the store is made and that Close writes back at most once. The backend comes from a process-wide
 * factory installed with InstallRegistryBackend, or else from one static memory storage. Reads
 * convert the stored type to the kind asked for, fall back to the default, and record a value of
 * an unreadable type once in issues_. Writes go through Set, which marks dirty_ only when the
 * document really changed, so Close skips the backend when nothing did.
 */
#include "core/settings/RegistryStore.h"

#include <charconv>

namespace levora {

namespace {

// Function-local static, initialized on first call, so it is usable whatever the order of static
// initialization.
RegistryBackendFactory& InstalledFactory() {
    static RegistryBackendFactory factory;
    return factory;
}

std::unique_ptr<RegistryBackend> OpenInstalledBackend() {
    if (InstalledFactory()) {
        return InstalledFactory()();
    }
    // With no factory installed, every default store gets a backend on this one storage for the
    // life of the process.
    static const auto memory = std::make_shared<MemoryRegistryBackend::Storage>();
    return std::make_unique<MemoryRegistryBackend>(memory);
}

} // namespace

void InstallRegistryBackend(RegistryBackendFactory factory) {
    InstalledFactory() = std::move(factory);
}

std::optional<std::int32_t> ParseDecimalInt32(std::string_view text) {
    // A leading plus is removed by hand because from_chars does not accept it; a following minus
    // is refused so that "+-5" does not pass as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects overflow, trailing characters and empty text: "2147483648", "12a" and "+" all fail,
    // while "-7" gives -7.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

RegistryStore::RegistryStore() : RegistryStore(OpenInstalledBackend()) {}

RegistryStore::RegistryStore(std::unique_ptr<RegistryBackend> backend) : backend_(std::move(backend)) {
    // Load appends its own problems, such as a store set aside, to issues_ before any read adds
    // more.
    document_ = backend_->Load(issues_);
    // Makes sure Levora's root key exists in the document; this does not go through Set, so it
    // never marks the store dirty.
    document_.OpenKey(kLevoraRegistryKey);
}

RegistryStore::~RegistryStore() {
    Close();
}

std::string RegistryStore::KeyPath(std::string_view section) const {
    return std::string(kLevoraRegistryKey) + "\\" + std::string(section);
}

const RegValue* RegistryStore::Find(std::string_view section, std::string_view ident) const {
    return document_.Find(KeyPath(section), ident);
}

void RegistryStore::NoteUnexpected(std::string_view section, std::string_view ident,
                              const RegValue& value) {
    // Only the first UnexpectedType per section and name is kept, since the same value can be read
    // many times; the section compares exactly, the name without regard to ASCII case.
    for (const StoreIssue& issue : issues_) {
        if (issue.kind == StoreIssue::Kind::UnexpectedType && issue.section == section &&
            SameRegName(issue.name, ident)) {
            return;
        }
    }
    StoreIssue issue;
    issue.kind = StoreIssue::Kind::UnexpectedType;
    issue.section = section;
    issue.name = ident;
    issue.type = value.type;
    issues_.push_back(std::move(issue));
}

std::string RegistryStore::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) {
    const RegValue* value = Find(section, ident);
    if (value == nullptr) {
        return std::string(defaultValue);
    }
    if (const std::string* text = value->Text()) {
        return *text;
    }
    NoteUnexpected(section, ident, *value);
    return std::string(defaultValue);
}

std::int32_t RegistryStore::ReadInteger(std::string_view section, std::string_view ident,
                                   std::int32_t defaultValue) {
    const RegValue* value = Find(section, ident);
    if (value == nullptr) {
        return defaultValue;
    }
    if (const std::string* text = value->Text()) {
        // REG_SZ text is parsed as decimal; text that is not decimal, such as "abc", gives the
        // default and records no issue.
        return ParseDecimalInt32(*text).value_or(defaultValue);
    }
    if (const std::uint32_t* number = value->Number()) {
        // The dword is reinterpreted as signed: 0xFFFFFFFF reads as -1.
        return static_cast<std::int32_t>(*number);
    }
    NoteUnexpected(section, ident, *value);
    return defaultValue;
}

bool RegistryStore::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) {
    // Any nonzero integer reads as true, so REG_SZ "2" or dword 5 both give true.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void RegistryStore::Set(std::string_view section, std::string_view ident, RegValue value) {
    if (document_.Set(KeyPath(section), ident, std::move(value))) {
        dirty_ = true;
    }
}

void RegistryStore::WriteString(std::string_view section, std::string_view ident,
                           std::string_view value) {
    Set(section, ident, RegValue::Sz(std::string(value)));
}

void RegistryStore::WriteInteger(std::string_view section, std::string_view ident, std::int32_t value) {
    const RegValue* existing = Find(section, ident);
    // A value already stored as REG_SZ stays REG_SZ: writing 5 over it stores the text "5", not a
    // dword.
    if (existing != nullptr && existing->Text() != nullptr) {
        WriteString(section, ident, std::to_string(value));
        return;
    }
    // Negative numbers keep their bits: -1 is stored as dword 0xffffffff.
    Set(section, ident, RegValue::Dword(static_cast<std::uint32_t>(value)));
}

void RegistryStore::WriteBool(std::string_view section, std::string_view ident, bool value) {
    // Bools always go out as REG_SZ "0" or "1", even over a stored dword; ReadBool reads either
    // form back.
    WriteString(section, ident, value ? "1" : "0");
}

bool RegistryStore::Close() {
    // closed_ limits the write to one attempt; closeResult_ stays true when nothing was dirty, so
    // an unchanged store reports success without calling the backend.
    if (!closed_) {
        closed_ = true;
        if (dirty_) {
            closeResult_ = backend_->Store(document_, issues_);
        }
    }
    return closeResult_;
}

} // namespace levora
