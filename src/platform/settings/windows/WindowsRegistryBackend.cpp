/*
 * Keeps the settings tree in the current user's registry under kRoot. Load walks that key and each
 * subkey recursively into a RegistryDocument, turning each value into a DWORD, a UTF-8 string or
 * raw bytes by its type and size. Store writes each key of a document back with RegCreateKeyExW
 * and RegSetValueExW, converting values to bytes again. A read failure other than a missing key
 * sets leaveAlone_, so later Store calls write nothing; errors become StoreIssue entries with the
 * Windows error text.
 */
#include "platform/settings/windows/WindowsRegistryBackend.h"

#include "core/settings/RegistryStore.h"
#include "platform/common/LogCategories.h"
#include "platform/common/windows/WindowsError.h"

#include <windows.h>

#include <cstring>
#include <memory>

namespace levora {

namespace {

// Every stored key path begins with this prefix. It is cut off to get the path below
// HKEY_CURRENT_USER, and Store skips any key that lacks it.
constexpr std::string_view kHiveName = "HKEY_CURRENT_USER\\";

// Closes an open registry key when it goes.
struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// The LSTATUS is a Windows error code, so it is cast to DWORD to get its text.
StoreIssue Issue(StoreIssue::Kind kind, const std::string& location, LSTATUS status) {
    StoreIssue issue;
    issue.kind = kind;
    issue.location = location;
    issue.systemError = WindowsErrorText(static_cast<DWORD>(status));
    return issue;
}

RegValue ValueFromBytes(DWORD type, std::vector<std::uint8_t> bytes) {
    // A DWORD is decoded only when it is exactly 4 bytes; any other size falls through and is kept
    // raw.
    if (type == REG_DWORD && bytes.size() == 4) {
        std::uint32_t number = 0;
        std::memcpy(&number, bytes.data(), 4);
        return RegValue::Dword(number);
    }
    if (type == REG_SZ && bytes.size() % 2 == 0) {
        // REG_SZ data is UTF-16, so the byte count must be even; for example, 10 bytes give 5 wide
        // characters.
        std::wstring text(bytes.size() / 2, L'\0');
        std::memcpy(text.data(), bytes.data(), bytes.size());
        // Trailing NULs are dropped. A NUL still inside the text could not survive as a plain
        // string, so such data is kept raw instead.
        while (!text.empty() && text.back() == L'\0') {
            text.pop_back();
        }
        if (text.find(L'\0') == std::wstring::npos) {
            return RegValue::Sz(WideToUtf8(text));
        }
    }
    // Every other type, and malformed DWORD or string data, keeps its type and bytes unchanged so
    // it can be written back as read.
    return RegValue::Raw(type, std::move(bytes));
}

std::vector<std::uint8_t> BytesOf(const RegValue& value) {
    if (const std::string* text = value.Text()) {
        const std::wstring wide = Utf8ToWide(*text);
        // One extra wide character of zeros stores the terminator; for example, "ab" becomes 6
        // bytes, the last 2 zero.
        std::vector<std::uint8_t> bytes((wide.size() + 1) * 2, 0);
        std::memcpy(bytes.data(), wide.data(), wide.size() * 2);
        return bytes;
    }
    if (const std::uint32_t* number = value.Number()) {
        std::vector<std::uint8_t> bytes(4);
        // Copies the number's in-memory bytes, the reverse of the memcpy in ValueFromBytes.
        std::memcpy(bytes.data(), number, 4);
        return bytes;
    }
    // Otherwise the value's own bytes are written as they are.
    return *value.Bytes();
}

// Reads the key at `path` (below HKEY_CURRENT_USER) and its subkeys into `document`.
LSTATUS ReadTree(const std::wstring& path, const std::string& name, RegistryDocument& document) {
    HKEY opened = nullptr;
    // Opened for reading only; a missing key gives ERROR_FILE_NOT_FOUND, which Load treats as no
    // settings yet.
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &opened);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    const UniqueKey key(opened);
    // Document keys carry the full name with the hive prefix, the form Store and WriteKey expect.
    RegKey& target = document.OpenKey(name);
    for (DWORD index = 0;; ++index) {
        // 16384 wide characters covers the registry's limit on value-name length, including the
        // terminator.
        wchar_t valueName[16384];
        DWORD nameLength = 16384;
        DWORD type = 0;
        DWORD size = 0;
        // This first call passes no data buffer and only learns the value's size; RegQueryValueExW
        // then reads the data into a buffer of that size.
        status =
            RegEnumValueW(key.get(), index, valueName, &nameLength, nullptr, &type, nullptr, &size);
        if (status == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (status != ERROR_SUCCESS) {
            return status;
        }
        std::vector<std::uint8_t> bytes(size);
        status = RegQueryValueExW(key.get(), valueName, nullptr, &type, bytes.data(), &size);
        if (status != ERROR_SUCCESS) {
            return status;
        }
        // Trimmed to the size the second call reports, in case that is smaller than the first.
        bytes.resize(size);
        // RegEnumValueW returns the name length without the terminator, so the name is built from
        // exactly that many characters.
        target.values.push_back({WideToUtf8(std::wstring(valueName, nameLength)),
                                 ValueFromBytes(type, std::move(bytes))});
    }
    for (DWORD index = 0;; ++index) {
        // 256 characters covers the registry's limit on key-name length, including the terminator.
        wchar_t subkey[256];
        DWORD length = 256;
        status =
            RegEnumKeyExW(key.get(), index, subkey, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            return ERROR_SUCCESS;
        }
        if (status != ERROR_SUCCESS) {
            return status;
        }
        const std::wstring child(subkey, length);
        // Recurses with the registry path and the document name both extended by the same child,
        // giving names like root\child\grandchild; the first failure anywhere ends the whole walk.
        status = ReadTree(path + L"\\" + child, name + "\\" + WideToUtf8(child), document);
        if (status != ERROR_SUCCESS) {
            return status;
        }
    }
}

LSTATUS WriteKey(const RegKey& source) {
    // Store passes only keys that start with kHiveName, so substr removes exactly that prefix.
    const std::wstring path = Utf8ToWide(source.path.substr(kHiveName.size()));
    HKEY created = nullptr;
    // RegCreateKeyExW opens the key when it exists, and creates it along with any missing parents
    // when it does not.
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                                     nullptr, &created, nullptr);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    const UniqueKey key(created);
    // Values are written one at a time; the first failure stops the loop, and the values written
    // before it stay set.
    for (const RegNamedValue& value : source.values) {
        const std::vector<std::uint8_t> bytes = BytesOf(value.value);
        // Each value is written with its stored type, so raw values keep the type they were read
        // with.
        status = RegSetValueExW(key.get(), Utf8ToWide(value.name).c_str(), 0, value.value.type,
                                bytes.data(), static_cast<DWORD>(bytes.size()));
        if (status != ERROR_SUCCESS) {
            return status;
        }
    }
    return ERROR_SUCCESS;
}

} // namespace

RegistryDocument WindowsRegistryBackend::Load(std::vector<StoreIssue>& issues) {
    RegistryDocument document;
    const std::string root(kRoot);
    // The walk starts at kRoot without the hive prefix, while the document names its keys by the
    // full root path.
    const LSTATUS status = ReadTree(Utf8ToWide(root.substr(kHiveName.size())), root, document);
    // A missing key is treated as a first run: an empty document and no issue.
    if (status == ERROR_FILE_NOT_FOUND) {
        return {};
    }
    if (status != ERROR_SUCCESS) {
        // Left alone: whatever could not be read is not written over by defaults.
        qCWarning(levoraSettings, "the settings in %s cannot be read: nothing is saved",
                  root.c_str());
        leaveAlone_ = true;
        issues.push_back(Issue(StoreIssue::Kind::Unreadable, root, status));
        return {};
    }
    return document;
}

bool WindowsRegistryBackend::Store(const RegistryDocument& document,
                                   std::vector<StoreIssue>& issues) {
    if (leaveAlone_) {
        return false; // the Unreadable issue already says that nothing is saved
    }
    // Each key is written whole before the next; a failure stops the loop, so later keys are not
    // written.
    for (const RegKey& key : document.Keys()) {
        if (key.path.compare(0, kHiveName.size(), kHiveName) != 0) {
            qCWarning(levoraSettings, "not stored outside HKEY_CURRENT_USER: %s", key.path.c_str());
            continue;
        }
        if (const LSTATUS status = WriteKey(key); status != ERROR_SUCCESS) {
            issues.push_back(Issue(StoreIssue::Kind::WriteFailed, key.path, status));
            return false;
        }
    }
    return true;
}

// The factory makes a fresh backend each time, so leaveAlone_ starts cleared.
void InstallRegistrySettings() {
    InstallRegistryBackend([] { return std::make_unique<WindowsRegistryBackend>(); });
}

} // namespace levora
