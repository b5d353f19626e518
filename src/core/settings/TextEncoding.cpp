/*
 * Converts text between UTF-8 and UTF-16LE byte strings and checks UTF-8, all through one decoder
 * (NextUtf8) and two encoders. Utf8ToUtf16Le is lenient and puts U+FFFD for each byte that cannot
 * start a valid sequence. Utf16LeToUtf8 and IsValidUtf8 reject the whole input at the first
 * malformed unit.
 */
#include "core/settings/TextEncoding.h"

namespace levora {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`; nullopt (and pos unchanged) when malformed.
std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(pos);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07u, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (pos + length > s.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3Fu);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80. Surrogate
    // values and anything past U+10FFFF are not scalar values.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += length;
    return cp;
}

// Callers pass values no higher than U+10FFFF, which fit in four bytes.
void AppendUtf8(std::string& out, char32_t cp) {
    const auto put = [&](char32_t v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

// Writes the low byte first, as UTF-16LE requires; unit must not exceed 0xFFFF.
void AppendUnit(std::vector<std::uint8_t>& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

} // namespace

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    // Each input byte yields at most two output bytes: one byte gives a 2-byte unit, and four
    // bytes give a 4-byte pair. So this reservation is never outgrown.
    out.reserve(utf8.size() * 2);
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = kReplacement;
        if (const auto decoded = NextUtf8(utf8, pos)) {
            cp = *decoded;
        } else {
            // Skipping only the bad byte lets decoding resume at the next one, so a truncated E2
            // 82 gives two replacements.
            ++pos;
        }
        // U+1F600 minus 0x10000 is 0xF600, giving high unit 0xD800+0x3D = 0xD83D and low unit
        // 0xDC00+0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUnit(out, 0xD800 + (cp >> 10));
            AppendUnit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
    return out;
}

std::optional<std::string> Utf16LeToUtf8(const std::uint8_t* bytes, std::size_t size) {
    // An odd byte count cannot hold whole 16-bit units.
    if (size % 2 != 0) {
        return std::nullopt;
    }
    const auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    };
    std::string out;
    out.reserve(size);
    const std::size_t count = size / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t u = unit(i);
        // A low surrogate with no high one before it is malformed.
        if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::nullopt;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= count || unit(i + 1) < 0xDC00 || unit(i + 1) > 0xDFFF) {
                return std::nullopt;
            }
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

// The empty string counts as valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!NextUtf8(text, pos)) {
            return false;
        }
    }
    return true;
}

} // namespace levora
