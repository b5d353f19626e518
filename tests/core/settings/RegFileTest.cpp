/*
 * Tests the .reg reader and writer. ParseRegFile turns file bytes into a RegistryDocument, or into
 * a RegParseError that carries a kind and a line. It accepts UTF-16LE with a byte order mark and
 * UTF-8 with or without one, and either line end. FormatRegFile writes a document as UTF-16LE with
 * the mark and CRLF line ends. The helpers below wrap text as a UTF-16 file, unwrap formatted
 * output back to UTF-8, and parse while failing the test on error. Most tests close with a round
 * trip: format, parse, and compare with the document, and after random damage only when the
 * damaged bytes parse.
 */
#include "core/settings/RegFile.h"
#include "core/settings/TextEncoding.h"

#include <gtest/gtest.h>

#include <random>

using namespace levora;

namespace {

const std::string kKey = "HKEY_CURRENT_USER\\Software\\Brightfen\\Levora";
// The subkey that most tests put their values under.
const std::string kSetting = kKey + "\\SETTING";

// Prepends the bytes FF FE, so the parser sees the UTF-16LE encoding that the writer is expected
// to produce.
std::string AsUtf16File(const std::string& utf8) {
    const auto units = Utf8ToUtf16Le(utf8);
    return "\xFF\xFE" + std::string(units.begin(), units.end());
}

// Both checks only record a failure and let the test go on. value_or turns a decoding failure into
// empty text, so the later comparison shows the difference instead of throwing.
std::string FileText(const std::string& bytes) {
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const auto text =
        Utf16LeToUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2, bytes.size() - 2);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
}

// A parse failure prints the error kind as a number, plus the line. It then returns an empty
// document, so the test's own comparisons still run and report.
RegistryDocument Parsed(const std::string& bytes) {
    auto result = ParseRegFile(bytes);
    EXPECT_TRUE(result.document.has_value())
        << "kind " << static_cast<int>(result.error.kind) << " line " << result.error.line;
    return result.document.value_or(RegistryDocument{});
}

// A file as a person might write it: comments, blanks, odd spacing, every notation.
const std::string kHandWritten = "\r\n"
                                 "Windows Registry Editor Version 5.00\r\n"
                                 "; Levora settings, edited by hand\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]\r\n"
                                 "\"LANGUAGE\"=dword:1\r\n"
                                 "  \"SN1\" = \"My \\\"quiet\\\" C:\\\\set\"  ; a comment\r\n"
                                 "\"設定名称１\"=\"夜\"\r\n"
                                 "@=\"default\"\r\n"
                                 "\"Blob\"=hex:00,01,\\\r\n"
                                 "    fe,FF\r\n"
                                 "\"Expand\"=hex(2):25,00,00,00\r\n"
                                 "\"AsHexDword\"=hex(4):2a,00,00,00\r\n"
                                 "\"AsHexText\"=hex(1):41,00,0a,00,00,00\r\n"
                                 "\"Gone\"=-\r\n"
                                 "\r\n"
                                 "[-HKEY_CURRENT_USER\\Software\\Old]\r\n"
                                 "\"Ignored\"=dword:00000001\r\n"
                                 "\r\n"
                                 "[hkey_current_user\\software\\brightfen\\levora\\setting]\r\n"
                                 "\"language\"=dword:00000002\r\n";

} // namespace

TEST(RegFile, ReadsAHandWrittenFileWithEveryNotation) {
    const RegistryDocument doc = Parsed(kHandWritten);
    ASSERT_EQ(doc.Keys().size(), 1u); // the deleted key is skipped, the repeated key merged
    // Each lookup goes to the SETTING subkey, whichever spelling of the key header the value came
    // from.
    const auto value = [&](const char* name) { return *doc.Find(kSetting, name); };
    EXPECT_EQ(value("LANGUAGE"), RegValue::Dword(2)); // names ignore ASCII case; last wins
    // The escaped quotes and the doubled backslash come back as single characters. The spaces
    // around "=" and the trailing "; a comment" are dropped.
    EXPECT_EQ(value("SN1"), RegValue::Sz("My \"quiet\" C:\\set"));
    EXPECT_EQ(value("設定名称１"), RegValue::Sz("夜"));
    // "@" stands for the default value, which is held under the empty name.
    EXPECT_EQ(value(""), RegValue::Sz("default"));
    // The trailing backslash continues the hex list on the next line, and the indent of that line
    // is skipped. Lower-case and upper-case digits read the same.
    EXPECT_EQ(value("Blob"), RegValue::Raw(kRegBinary, {0x00, 0x01, 0xFE, 0xFF}));
    // hex(2) stays raw with its type. hex(4) and hex(1) are read into the plain forms. 2a,00,00,00
    // is little-endian 42, and 41,00,0a,00,00,00 is UTF-16LE "A\n" with its terminating null
    // removed.
    EXPECT_EQ(value("Expand"), RegValue::Raw(kRegExpandSz, {0x25, 0, 0, 0}));
    EXPECT_EQ(value("AsHexDword"), RegValue::Dword(42));
    EXPECT_EQ(value("AsHexText"), RegValue::Sz("A\n"));
    // "=-" removes the value, so it is absent rather than empty.
    EXPECT_EQ(doc.Find(kSetting, "Gone"), nullptr);
}

TEST(RegFile, ReadsUtf16AndUtf8WithEitherLineEnd) {
    std::string lf = kHandWritten;
    // Removing every CR gives the same text with LF line ends only. Below, EF BB BF is the UTF-8
    // byte order mark.
    std::erase(lf, '\r');
    const RegistryDocument expected = Parsed(kHandWritten);
    EXPECT_EQ(Parsed(AsUtf16File(kHandWritten)), expected);
    EXPECT_EQ(Parsed(AsUtf16File(lf)), expected);
    EXPECT_EQ(Parsed("\xEF\xBB\xBF" + lf), expected);
    EXPECT_EQ(Parsed(lf), expected);
}

// The expected text shows the writer's layout. The header comes first. Every key block ends with a
// blank line, and the parent key gets an empty block of its own because OpenKey was called on it.
// A DWORD is written as eight lower-case hex digits, so -20 becomes ffffffec. Quotes and
// backslashes are escaped in names and in data, and the empty name is written as @. Text
// containing a newline is written as hex(1): UTF-16LE with a terminator. Empty raw data is written
// as "hex(0):". The 30-byte value wraps with 22 bytes on its first line and 8 on an indented
// second line.
TEST(RegFile, WritesAsTheRegistryEditorDoes) {
    RegistryDocument doc;
    doc.OpenKey(kKey);
    doc.Set(kSetting, "LANGUAGE", RegValue::Dword(0xFFFFFFEC));
    doc.Set(kSetting, "名前\"\\", RegValue::Sz("a\"b\\c"));
    doc.Set(kSetting, "", RegValue::Sz(""));
    doc.Set(kSetting, "Two lines", RegValue::Sz("A\nB"));
    doc.Set(kSetting, "Empty", RegValue::Raw(kRegNone, {}));
    doc.Set(kSetting, "Long", RegValue::Raw(kRegBinary, std::vector<std::uint8_t>(30, 0xAB)));

    const std::string bytes = FormatRegFile(doc);
    EXPECT_EQ(
        FileText(bytes),
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora]\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora\\SETTING]\r\n"
        "\"LANGUAGE\"=dword:ffffffec\r\n"
        "\"名前\\\"\\\\\"=\"a\\\"b\\\\c\"\r\n"
        "@=\"\"\r\n"
        "\"Two lines\"=hex(1):41,00,0a,00,42,00,00,00\r\n"
        "\"Empty\"=hex(0):\r\n"
        "\"Long\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\r\n"
        "  ab,ab,ab,ab,ab,ab,ab,ab\r\n"
        "\r\n");
    // The written bytes must parse back to the same document, and formatting that document again
    // must give identical bytes.
    EXPECT_EQ(Parsed(bytes), doc);
    EXPECT_EQ(FormatRegFile(Parsed(bytes)), bytes);
}

// Mixes raw data of unusual shapes with text that plain forms might mishandle. The raw data is
// type 11, a 2-byte DWORD, odd-length REG_SZ data, a type number above 16 bits, and 200 bytes of
// type 7 that need several wrapped lines. The text lies outside the Basic Multilingual Plane or
// holds a NUL, CR and LF. Every value must come back equal, and so must a second key.
TEST(RegFile, KeepsEveryValueTypeThroughAWriteAndRead) {
    RegistryDocument doc;
    doc.Set(kSetting, "qword", RegValue::Raw(11, {1, 2, 3, 4, 5, 6, 7, 8}));
    doc.Set(kSetting, "short dword", RegValue::Raw(kRegDword, {1, 2}));
    doc.Set(kSetting, "odd text", RegValue::Raw(kRegSz, {0x41, 0x00, 0x42}));
    doc.Set(kSetting, "big type", RegValue::Raw(0xFFFF0001, {0x10}));
    doc.Set(kSetting, "multi", RegValue::Raw(7, std::vector<std::uint8_t>(200, 0x61)));
    doc.Set(kSetting, "emoji 😀", RegValue::Sz("ｸﾞﾗﾌ 😀 表示"));
    doc.Set(kSetting, "nul inside", RegValue::Sz(std::string("a\0b\r\n", 5)));
    doc.Set(kKey + "\\LOUDNESS", "LOUDNESS00", RegValue::Dword(0));
    const std::string bytes = FormatRegFile(doc);
    EXPECT_EQ(Parsed(bytes), doc);
    EXPECT_EQ(FormatRegFile(Parsed(bytes)), bytes);
}

TEST(RegFile, ReportsWhatItCannotReadWithTheLine) {
    using K = RegParseError::Kind;
    const std::string header = "Windows Registry Editor Version 5.00\n";
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Brightfen\\Levora]\n";
    struct Case {
        std::string bytes;
        K kind;
        int line;
    };
    const Case cases[] = {
        {"", K::NotRegistryFile, 0},
        {"REGEDIT4\n" + key, K::NotRegistryFile, 0},
        {"\xFF\xFE"
         "W",
         K::BadEncoding, 0}, // truncated inside a UTF-16 unit
        {"\xFE\xFFW", K::BadEncoding, 0},
        {header + "\"a\"=\"\xC3\"\n", K::BadEncoding, 0},
        {header + key + "garbage\n", K::BadLine, 3},
        {header + "[HKEY_CURRENT_USER\\\\x]\n", K::BadKeyName, 2},
        {header + "[HKEY_CURRENT_USER\n", K::BadKeyName, 2},
        {header + "[]\n", K::BadKeyName, 2},
        {header + key + "\"a=dword:1\n", K::BadValueName, 3},
        {header + key + "\"a\" dword:1\n", K::BadValueName, 3},
        {header + key + "\"a\"=dword:123456789\n", K::BadValueData, 3},
        {header + key + "\"a\"=dword:\n", K::BadValueData, 3},
        {header + key + "\"a\"=\"open\n", K::BadValueData, 3},
        {header + key + "\"a\"=hex:1,2g\n", K::BadValueData, 3},
        {header + key + "\"a\"=hex:100\n", K::BadValueData, 3},
        {header + key + "\"a\"=hex(x):00\n", K::BadValueData, 3},
        {header + key + "\n\"a\"=hex:00,\\\n", K::BadValueData, 4}, // continues past the end
        {header + key + "\"a\"=word:1\n", K::BadValueData, 3},
        {header + "\"a\"=dword:1\n", K::ValueOutsideKey, 2},
    };
    for (const Case& c : cases) {
        const RegParseResult result = ParseRegFile(c.bytes);
        SCOPED_TRACE(c.bytes);
        EXPECT_FALSE(result.document.has_value());
        EXPECT_EQ(result.error.kind, c.kind);
        EXPECT_EQ(result.error.line, c.line);
    }
}

// Random damage to real files and random bytes: the reader never crashes,
// and whatever it accepts it writes back and reads again unchanged.
TEST(RegFile, SurvivesRandomAndTruncatedFiles) {
    RegistryDocument sample = Parsed(kHandWritten);
    // Ninety bytes wrap over several continuation lines, so the third seed gives the damage longer
    // hex runs to hit.
    sample.Set(kSetting, "Long", RegValue::Raw(kRegBinary, std::vector<std::uint8_t>(90, 7)));
    const std::string seeds[] = {kHandWritten, AsUtf16File(kHandWritten), FormatRegFile(sample)};

    // The fixed seed repeats the same damage on every run, so any failure can be reproduced.
    std::mt19937 random(20261212);
    // Draws uniformly from 0 to n-1. For n of 0 it returns 0 rather than building the invalid
    // range from 0 to -1.
    const auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n == 0 ? 0 : n - 1)(random);
    };
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = seeds[below(std::size(seeds))];
        // The four kinds of damage take turns. The first cuts the bytes to a random length. The
        // second overwrites four random bytes. The third inserts one syntax character and erases
        // up to 7 bytes. The fourth makes up to 199 random bytes, and every second time (round % 8
        // == 3) puts them behind a valid header and key so that the line parser is reached.
        switch (round % 4) {
        case 0:
            bytes.resize(below(bytes.size() + 1));
            break;
        case 1:
            for (int i = 0; i < 4; ++i) {
                bytes[below(bytes.size())] = static_cast<char>(below(256));
            }
            break;
        case 2: {
            const char alphabet[] = "[]\"\\=@;:,-hexdword()\r\n 0aF";
            // sizeof alphabet - 1 leaves out the terminating null of the string literal.
            bytes.insert(below(bytes.size()), 1, alphabet[below(sizeof alphabet - 1)]);
            bytes.erase(below(bytes.size()), below(8));
            break;
        }
        default:
            bytes.assign(below(200), '\0');
            for (char& c : bytes) {
                c = static_cast<char>(below(256));
            }
            if (round % 8 == 3) {
                bytes = "Windows Registry Editor Version 5.00\n[k]\n" + bytes;
            }
        }
        const RegParseResult result = ParseRegFile(bytes);
        // Whatever is accepted must survive a round trip: formatting it and parsing again gives
        // the same document.
        if (result.document) {
            ++accepted;
            const std::string again = FormatRegFile(*result.document);
            EXPECT_EQ(ParseRegFile(again).document, result.document);
        } else {
            // A rejected file still reports a line of 0 or more.
            EXPECT_GE(result.error.line, 0);
        }
    }
    EXPECT_GT(accepted, 100); // the damage is not so heavy that nothing is ever read
}
