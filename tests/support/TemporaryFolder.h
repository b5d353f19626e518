/*
 * Gives each test a private folder under /tmp that is removed with the object, plus small helpers
 * to read a file whole, turn bytes into a string and count a folder's entries.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace levora::testing {

// A folder of the test's own under /tmp, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        char pattern[] = "/tmp/levora-test-XXXXXX";
        // When mkdtemp fails, the path stays empty.
        path_ = ::mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Binary mode keeps the bytes unchanged, line endings included.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string AsString(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

inline std::size_t FilesIn(const std::string& folder) {
    std::size_t n = 0;
    // Counts direct entries only, files and subfolders alike, without descending.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++n;
    }
    return n;
}

} // namespace levora::testing
