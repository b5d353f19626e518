// Helper of the Wine interoperability test: writes a settings file the way
// Levora does, and compares two registry files by content.
#include "core/settings/SettingsModel.h"
#include "platform/settings/posix/RegistryFileBackend.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace levora;

namespace {

// Lowercases ASCII only. The bytes of multibyte UTF-8 names such as "Ｘ座標" lie outside A to Z and
// stay as they are.
std::string Lower(std::string s) {
    for (char& c : s) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return s;
}

// Renders a value as its type number and payload, so two files compare as strings. For example,
// bytes {0, 1, 254} give the type followed by "0,1,254,". A value that is not text, number or
// bytes shows only its type.
std::string Describe(const RegValue& value) {
    std::ostringstream out;
    out << "type " << value.type << ": ";
    if (const std::string* text = value.Text()) {
        out << '"' << *text << '"';
    } else if (const std::uint32_t* number = value.Number()) {
        out << *number;
    } else if (const std::vector<std::uint8_t>* bytes = value.Bytes()) {
        for (const auto byte : *bytes) {
            out << static_cast<int>(byte) << ',';
        }
    }
    return out.str();
}

// key -> value name -> description; names and paths without regard to letter
// case and order, as the registry itself keeps them.
using Flat = std::map<std::string, std::map<std::string, std::string>>;

// Reads the whole file as binary. A key repeated in the file merges into one entry, and a later
// value of the same name overwrites the earlier one.
bool Load(const char* path, Flat& flat) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const RegParseResult result = ParseRegFile(bytes.str());
    if (!result.document) {
        std::fprintf(stderr, "%s: not readable (error %d at line %d)\n", path,
                     static_cast<int>(result.error.kind), result.error.line);
        return false;
    }
    for (const RegKey& key : result.document->Keys()) {
        auto& values = flat[Lower(key.path)];
        for (const RegNamedValue& v : key.values) {
            values[Lower(v.name)] = Describe(v.value);
        }
    }
    return true;
}

int Compare(const char* expectedPath, const char* actualPath) {
    Flat expected, actual;
    // Load reports its own error, so an unreadable file only needs exit code 1 here.
    if (!Load(expectedPath, expected) || !Load(actualPath, actual)) {
        return 1;
    }
    std::size_t count = 0;
    for (const auto& [key, values] : expected) {
        count += values.size();
    }
    // A written file with fewer than 94 values fails even when both sides agree, so an empty or
    // truncated pair cannot pass.
    if (count < 94) {
        std::fprintf(stderr, "%s holds only %zu values\n", expectedPath, count);
        return 1;
    }
    if (expected == actual) {
        std::printf("%zu values in %zu keys came back unchanged\n", count, expected.size());
        return 0;
    }
    // Walks both sides, so an entry missing on the other side is printed once with its own side,
    // and a value that differs is printed twice, once from each side.
    for (const auto* side : {&expected, &actual}) {
        const auto* other = side == &expected ? &actual : &expected;
        for (const auto& [key, values] : *side) {
            for (const auto& [name, value] : values) {
                const auto k = other->find(key);
                if (k == other->end() || !k->second.contains(name) || k->second.at(name) != value) {
                    std::fprintf(stderr, "%s [%s] \"%s\" = %s\n",
                                 side == &expected ? "written " : "exported", key.c_str(),
                                 name.c_str(), value.c_str());
                }
            }
        }
    }
    return 1;
}

// Seeds the file before loading, so the load and the save run over a file that already holds
// foreign and oddly typed entries.
int Write(const char* path) {
    // A file as an earlier version or the user may have left it: an integer
    // kept as text, a value and a key Levora does not know.
    const std::string setting = std::string(kLevoraRegistryKey) + "\\SETTING";
    RegistryDocument seed;
    seed.Set(setting, "Ｘ座標", RegValue::Sz("-20"));
    seed.Set(setting, "Extra", RegValue::Raw(kRegBinary, {0, 1, 2, 0xFE, 0xFF}));
    seed.Set(setting, "Wide", RegValue::Raw(11, {1, 0, 0, 0, 0, 0, 0, 0x80}));
    seed.Set(std::string(kLevoraRegistryKey) + "\\Plugins", "", RegValue::Sz("なし"));
    std::ofstream(path, std::ios::binary) << FormatRegFile(seed);

    bool failed = false;
    // Any report from the settings code is printed and fails the run.
    SetSettingsReporter([&](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        failed = true;
    });
    // The settings file is installed before LoadSettings and SaveSettings, which then use this
    // path.
    InstallSettingsFile(path);
    LoadSettings();
    GlobalSettings.Language = 1;
    // These values exercise non-ASCII text, quotes and backslashes, a negative number and a
    // shortcut string.
    GlobalSettings.Slots[0].NameJa = "映画「夜」";
    GlobalSettings.Slots[1].NameEn = "My \"quiet\" C:\\set";
    GlobalSettings.Slots[2].MaxAvgVolDb = -40;
    GlobalSettings.Slots[3].MuteShortcut = "Ctrl+Alt+M";
    GlobalSettings.Loudness[0] = -10;
    GlobalSettings.WaveViewType = 1;
    SaveSettings();
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    // Any other argument count or command prints the usage and exits 2, apart from the 1 that
    // means failure.
    if (argc == 3 && std::string(argv[1]) == "write") {
        return Write(argv[2]);
    }
    if (argc == 4 && std::string(argv[1]) == "compare") {
        return Compare(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: %s write FILE | compare WRITTEN EXPORTED\n", argv[0]);
    return 2;
}
