#pragma once

#include "core/settings/RegFile.h"
#include "core/settings/RegistryDocument.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace levora {

// Something that went wrong between Levora and its stored settings, kept as
// facts; the words for the user are chosen later, in the user's language.
struct StoreIssue {
    enum class Kind {
        SetAside,       // the store could not be read and was moved to `movedTo`
        Unreadable,     // the store could not be read nor moved aside; it is left alone
        UnexpectedType, // `name` in `section` has a registry type Levora cannot read there
        OutOfRange,     // `name` in `section` held `storedValue`; `usedValue` is used instead
        WriteFailed,    // the store could not be written
    };
    Kind kind = Kind::WriteFailed;
    std::string location;               // the store's file (or other place)
    std::string movedTo;                // SetAside
    std::optional<RegParseError> parse; // SetAside because of the contents
    std::string systemError;            // the system's reason, when there is one
    std::string section;                // UnexpectedType, OutOfRange
    std::string name;                   // UnexpectedType, OutOfRange
    std::uint32_t type = 0;             // UnexpectedType
    std::int32_t storedValue = 0;       // OutOfRange
    std::int32_t usedValue = 0;         // OutOfRange
};

// Where the registry tree under HKEY_CURRENT_USER\Software\Brightfen\Levora
// (and anything else stored beside it) is kept. One object serves one
// opening of the store: Load once, then Store at most once.
class RegistryBackend {
public:
    virtual ~RegistryBackend() = default;

    // Everything stored; problems are appended to `issues`, and a store that
    // cannot be read gives an empty document.
    virtual RegistryDocument Load(std::vector<StoreIssue>& issues) = 0;

    // Replaces what is stored; false with the reason in `issues` when it could not.
    virtual bool Store(const RegistryDocument& document, std::vector<StoreIssue>& issues) = 0;
};

// A backend on a document in memory, shared by every backend made from the
// same storage; used where no file is wanted. `failWrites` makes Store fail.
class MemoryRegistryBackend : public RegistryBackend {
public:
    struct Storage {
        RegistryDocument document;
        bool failWrites = false;
        int writes = 0;
    };

    explicit MemoryRegistryBackend(std::shared_ptr<Storage> storage)
        : storage_(std::move(storage)) {}

    RegistryDocument Load(std::vector<StoreIssue>& issues) override;
    bool Store(const RegistryDocument& document, std::vector<StoreIssue>& issues) override;

private:
    std::shared_ptr<Storage> storage_;
};

} // namespace levora
