/*
 * Parses a registry export into a RegistryDocument. ParseRegFile decodes the bytes to UTF-8,
 * splits them into lines and hands them to Parser. Parser reads the header, then key lines, value
 * lines and comments in order, and stops at the first bad line with its 1-based number. key_ is
 * the current key, and skipping_ marks a deleted key whose values are checked but dropped.
 * HexValue moves the shared line cursor next_ itself to join continuation lines.
 */
#include "core/settings/RegFile.h"
#include "core/settings/TextEncoding.h"

#include <vector>

namespace levora {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

using Kind = RegParseError::Kind;

std::optional<std::string> DecodeFile(std::string_view bytes) {
    // substr clamps to the input, so input shorter than a BOM just fails to match.
    const auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
    if (starts("\xFF\xFE")) {
        bytes.remove_prefix(2);
        // An empty optional from the conversion ends the parse as BadEncoding in ParseRegFile.
        return Utf16LeToUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    if (starts("\xFE\xFF")) {
        return std::nullopt; // big-endian UTF-16: not written by any registry editor
    }
    // A UTF-8 BOM is dropped; without any BOM the bytes must be valid UTF-8 as they are.
    if (starts("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    if (!IsValidUtf8(bytes)) {
        return std::nullopt;
    }
    return std::string(bytes);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // A last line without a newline is kept, while a trailing newline adds no empty line:
        // "a\n" gives {"a"} and "\n\n" gives {"", ""}.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // One CR is stripped per line, so CRLF and LF files split alike.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// What may follow a complete value or key: blanks and an optional comment.
bool OnlyCommentLeft(std::string_view rest) {
    rest = TrimLeft(rest);
    return rest.empty() || rest.front() == ';';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// 1..8 hex digits at the front of `s`, consumed.
std::optional<std::uint32_t> TakeHexNumber(std::string_view& s) {
    std::uint32_t value = 0;
    std::size_t n = 0;
    while (n < s.size() && HexDigit(s[n]) >= 0) {
        // A ninth digit fails instead of overflowing: "ffffffff" gives 4294967295, while
        // "1ffffffff" is rejected.
        if (n == 8) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint32_t>(HexDigit(s[n]));
        ++n;
    }
    if (n == 0) {
        return std::nullopt;
    }
    // s is consumed only on success; on failure the caller still sees the original text.
    s.remove_prefix(n);
    return value;
}

// A quoted string at the front of `s` (the opening quote included), consumed.
std::optional<std::string> TakeQuoted(std::string_view& s) {
    if (s.empty() || s.front() != '"') {
        return std::nullopt;
    }
    std::string out;
    // The loop returns at the first unescaped quote; running out of text without one fails and
    // leaves s unconsumed.
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return out;
        }
        if (c == '\\' && i + 1 < s.size()) {
            const char next = s[++i];
            switch (next) {
            case '\\':
            case '"':
                out.push_back(next);
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            // The \0 escape puts a NUL character into the string.
            case '0':
                out.push_back('\0');
                break;
            default: // an unknown escape is kept as written
                out.push_back('\\');
                out.push_back(next);
            }
            continue;
        }
        out.push_back(c);
    }
    return std::nullopt;
}

// Bytes are one or two hex digits separated by commas with optional blanks. "de,ad, 0f," gives
// {0xde, 0xad, 0x0f}, "123" and "ab cd" fail, and empty text gives no bytes.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view s) {
    std::vector<std::uint8_t> bytes;
    s = TrimRight(TrimLeft(s));
    while (!s.empty()) {
        std::uint32_t value = 0;
        std::size_t n = 0;
        while (n < s.size() && HexDigit(s[n]) >= 0) {
            value = (value << 4) | static_cast<std::uint32_t>(HexDigit(s[n]));
            ++n;
        }
        if (n == 0 || n > 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
        s = TrimLeft(s.substr(n));
        if (s.empty()) {
            break;
        }
        if (s.front() != ',') {
            return std::nullopt;
        }
        s = TrimLeft(s.substr(1)); // a trailing comma is allowed
    }
    return bytes;
}

// REG_SZ and REG_DWORD given in hex form become text and number when their
// bytes are well formed, so they read the same as the usual notation.
RegValue FromBytes(std::uint32_t type, std::vector<std::uint8_t> bytes) {
    // The bytes are little-endian: {0x78, 0x56, 0x34, 0x12} gives 0x12345678.
    if (type == kRegDword && bytes.size() == 4) {
        return RegValue::Dword(static_cast<std::uint32_t>(bytes[0] | (bytes[1] << 8) |
                                                          (bytes[2] << 16) | (bytes[3] << 24)));
    }
    // Text must be UTF-16LE of even length ending in a two-byte NUL, which is cut off before
    // conversion; anything else, or bytes that fail to convert, stays raw.
    if (type == kRegSz && bytes.size() >= 2 && bytes.size() % 2 == 0 &&
        bytes[bytes.size() - 1] == 0 && bytes[bytes.size() - 2] == 0) {
        if (auto text = Utf16LeToUtf8(bytes.data(), bytes.size() - 2)) {
            return RegValue::Sz(std::move(*text));
        }
    }
    return RegValue::Raw(type, std::move(bytes));
}

// Run consumes lines_ once through next_ and moves document_ out, so each Parser is run a single
// time.
class Parser {
public:
    explicit Parser(std::vector<std::string_view> lines) : lines_(std::move(lines)) {}

    RegParseResult Run() {
        if (!ReadHeader()) {
            return Fail(Kind::NotRegistryFile, 0);
        }
        while (next_ < lines_.size()) {
            // next_ moves on before the line is handled because HexValue may take further lines; a
            // failure still reports this first line.
            const std::size_t lineIndex = next_++;
            // Leading blanks are ignored, so indented keys and values read like others.
            const std::string_view line = TrimLeft(lines_[lineIndex]);
            std::optional<Kind> failure;
            if (line.empty() || line.front() == ';') {
                continue;
            } else if (line.front() == '[') {
                failure = KeyLine(line);
            } else if (line.front() == '"' || line.front() == '@') {
                failure = ValueLine(line);
            } else {
                failure = Kind::BadLine;
            }
            if (failure) {
                return Fail(*failure, static_cast<int>(lineIndex + 1));
            }
        }
        return {std::move(document_), {}};
    }

private:
    bool ReadHeader() {
        // Only blank lines may precede the header; a comment there fails as NotRegistryFile.
        while (next_ < lines_.size() && TrimLeft(lines_[next_]).empty()) {
            ++next_;
        }
        if (next_ == lines_.size() || TrimRight(TrimLeft(lines_[next_])) != kHeader) {
            return false;
        }
        ++next_;
        return true;
    }

    std::optional<Kind> KeyLine(std::string_view line) {
        // The last ']' closes the key, so "[A]x]" names key "A]x"; only a comment may follow it.
        const std::size_t close = line.rfind(']');
        if (close == std::string_view::npos || !OnlyCommentLeft(line.substr(close + 1))) {
            return Kind::BadKeyName;
        }
        std::string_view path = line.substr(1, close - 1);
        if (!path.empty() && path.front() == '-') {
            key_.reset(); // a deleted key: its lines are skipped
            skipping_ = true;
            return std::nullopt;
        }
        // Empty paths, a leading or trailing backslash and an empty segment such as "A\\\\B" are
        // rejected.
        if (path.empty() || path.front() == '\\' || path.back() == '\\' ||
            path.find("\\\\") != std::string_view::npos) {
            return Kind::BadKeyName;
        }
        key_ = std::string(path);
        skipping_ = false;
        // The key is opened in the document on its own line, before any of its values.
        document_.OpenKey(path);
        return std::nullopt;
    }

    std::optional<Kind> ValueLine(std::string_view line) {
        std::string name;
        // '@' stands for the default value, whose name stays empty.
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            auto quoted = TakeQuoted(line);
            if (!quoted) {
                return Kind::BadValueName;
            }
            name = std::move(*quoted);
        }
        line = TrimLeft(line);
        if (line.empty() || line.front() != '=') {
            return Kind::BadValueName;
        }
        line = TrimLeft(line.substr(1));
        std::optional<RegValue> value;
        bool deleted = false;
        // Data that matches no form, or matches but has more than a comment after it, leaves value
        // empty and fails as BadValueData below.
        if (line.starts_with('"')) {
            auto text = TakeQuoted(line);
            if (text && OnlyCommentLeft(line)) {
                value = RegValue::Sz(std::move(*text));
            }
        } else if (line.starts_with("dword:")) {
            line.remove_prefix(6);
            const auto number = TakeHexNumber(line);
            if (number && OnlyCommentLeft(line)) {
                value = RegValue::Dword(*number);
            }
        } else if (line.starts_with("hex")) {
            value = HexValue(line.substr(3));
        } else if (line.starts_with('-') && OnlyCommentLeft(line.substr(1))) {
            deleted = true;
        }
        if (!value && !deleted) {
            return Kind::BadValueData;
        }
        // Data is checked even under a deleted key and for a deletion, so a malformed line fails
        // there too, but nothing is stored.
        if (skipping_ || deleted) {
            return std::nullopt;
        }
        // key_ is empty only before the first key, because a deleted key also sets skipping_ and
        // returns above.
        if (!key_) {
            return Kind::ValueOutsideKey;
        }
        document_.Set(*key_, name, std::move(*value));
        return std::nullopt;
    }

    // After "hex": either ":" (REG_BINARY) or "(n):", then bytes over one or
    // more lines, each but the last ending in a backslash.
    std::optional<RegValue> HexValue(std::string_view s) {
        // Plain "hex:" is REG_BINARY; "hex(b):" takes its type from the hex number in parentheses,
        // here 11.
        std::uint32_t type = kRegBinary;
        if (s.starts_with('(')) {
            s.remove_prefix(1);
            const auto number = TakeHexNumber(s);
            if (!number || !s.starts_with(')')) {
                return std::nullopt;
            }
            type = *number;
            s.remove_prefix(1);
        }
        if (!s.starts_with(':')) {
            return std::nullopt;
        }
        s.remove_prefix(1);
        std::string joined;
        for (;;) {
            s = TrimRight(s.substr(0, s.find(';')));
            if (!s.ends_with('\\')) {
                joined += s;
                break;
            }
            joined += s.substr(0, s.size() - 1);
            // A backslash on the file's last line leaves the value unfinished and fails.
            if (next_ == lines_.size()) {
                return std::nullopt;
            }
            // Continuation lines are trimmed and consumed here, so Run resumes after them.
            s = TrimLeft(lines_[next_++]);
        }
        auto bytes = ParseHexBytes(joined);
        if (!bytes) {
            return std::nullopt;
        }
        return FromBytes(type, std::move(*bytes));
    }

    RegParseResult Fail(Kind kind, int line) { return {std::nullopt, {kind, line}}; }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    RegistryDocument document_;
    std::optional<std::string> key_;
    // Set by a deleted key and cleared by the next valid key.
    bool skipping_ = false;
};

} // namespace

RegParseResult ParseRegFile(std::string_view bytes) {
    const auto text = DecodeFile(bytes);
    if (!text) {
        return {std::nullopt, {Kind::BadEncoding, 0}};
    }
    return Parser(SplitLines(*text)).Run();
}

} // namespace levora
