/*
 * Turns a RegistryDocument into the bytes of a regedit .reg file: a header line, then each key in
 * brackets followed by its values, with CRLF line endings throughout. FormatRegFile walks the keys
 * in document order and hands each value to AppendValue. AppendValue writes quoted text, a dword:
 * number or a hex byte list, and AppendHex wraps long hex runs. The finished UTF-8 text is
 * converted to UTF-16LE and prefixed with a byte order mark.
 */
#include "core/settings/RegFile.h"
#include "core/settings/TextEncoding.h"

#include <cstdio>

namespace levora {

namespace {

// regedit wraps hex data after this many characters and goes on indented.
constexpr std::size_t kHexLineLimit = 77;

// Backslash-escapes backslash, double quote, CR, LF and NUL so that a name or text can sit between
// double quotes; e.g. say "hi" becomes say \"hi\".
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string HexNumber(std::uint32_t value, int width) {
    char buffer[16];
    // Width 0 gives the shortest form, used for the type number inside hex(...); width 2 pads a
    // byte and width 8 a dword, e.g. 255 with width 8 becomes 000000ff.
    std::snprintf(buffer, sizeof buffer, "%0*x", width, value);
    return buffer;
}

// lineStart is the offset in out where the current output line began, so the wrap limit also
// counts the value name already written on that line.
void AppendHex(std::string& out, std::size_t lineStart, std::uint32_t type,
               const std::vector<std::uint8_t>& bytes) {
    if (type == kRegBinary) {
        out += "hex:";
    } else {
        out += "hex(";
        // A type other than REG_BINARY keeps its number, e.g. REG_EXPAND_SZ is written as hex(2):
        // and a REG_SZ with line breaks as hex(1):.
        out += HexNumber(type, 0);
        out += "):";
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += HexNumber(bytes[i], 2);
        // The last byte gets no comma and never triggers a wrap.
        if (i + 1 == bytes.size()) {
            break;
        }
        out += ',';
        // A wrap happens only after a comma, once the line has reached kHexLineLimit characters;
        // the continuation is a backslash, CRLF and two spaces of indent.
        if (out.size() - lineStart >= kHexLineLimit) {
            out += "\\\r\n  ";
            // Minus 2 points at the start of the indent, so the new line's length includes its two
            // spaces.
            lineStart = out.size() - 2;
        }
    }
}

void AppendValue(std::string& out, const RegNamedValue& named) {
    // Taken before the name is written, so that AppendHex measures wrapping from the real start of
    // this line.
    const std::size_t lineStart = out.size();
    if (named.name.empty()) {
        out += "@=";
    } else {
        out += '"';
        out += Escaped(named.name);
        out += "\"=";
    }
    const RegValue& value = named.value;
    if (const std::string* text = value.Text()) {
        // Line breaks inside a text go out as hex bytes: every registry editor reads those.
        if (text->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) {
            out += '"';
            out += Escaped(*text);
            out += '"';
        } else {
            auto bytes = Utf8ToUtf16Le(*text);
            // Appends the two zero bytes of the UTF-16 terminating NUL that REG_SZ data carries.
            bytes.insert(bytes.end(), {0, 0});
            AppendHex(out, lineStart, kRegSz, bytes);
        }
    } else if (const std::uint32_t* number = value.Number()) {
        out += "dword:";
        out += HexNumber(*number, 8);
    } else {
        // Neither text nor number: the raw bytes are written under the value's own type number.
        AppendHex(out, lineStart, value.type, *value.Bytes());
    }
    out += "\r\n";
}

} // namespace

std::string FormatRegFile(const RegistryDocument& document) {
    std::string text = "Windows Registry Editor Version 5.00\r\n";
    for (const RegKey& key : document.Keys()) {
        text += "\r\n[";
        text += key.path;
        text += "]\r\n";
        for (const RegNamedValue& value : key.values) {
            AppendValue(text, value);
        }
    }
    text += "\r\n";
    const auto utf16 = Utf8ToUtf16Le(text);
    // FF FE is the UTF-16LE byte order mark.
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(utf16.data()), utf16.size());
    return bytes;
}

} // namespace levora
