/*
 * Turns the StoreIssue records gathered by a settings load or save into one translated message for
 * the user. Each file-level issue (set aside, unreadable, write failed) gets its own paragraph
 * with the quoted file name and a reason. The reason is either the parse error rewritten as a
 * sentence with its line number, or the system's own error text. UnexpectedType entries are
 * gathered into one list and OutOfRange entries into another, each under a single heading.
 * DescribeStoreIssues joins the parts that are not empty with blank lines and returns an empty
 * string when there is nothing to tell.
 */
#include "core/settings/SettingsMessages.h"

#include "core/common/UserText.h"

#include <array>

namespace levora {

namespace {

using Kind = StoreIssue::Kind;

// The index is the registry type number, so types 0 to 11 get their REG_ name, and any other
// number, e.g. 20, becomes "type 20".
std::string TypeName(std::uint32_t type) {
    static constexpr std::array<const char*, 12> kNames = {"REG_NONE",
                                                           "REG_SZ",
                                                           "REG_EXPAND_SZ",
                                                           "REG_BINARY",
                                                           "REG_DWORD",
                                                           "REG_DWORD_BIG_ENDIAN",
                                                           "REG_LINK",
                                                           "REG_MULTI_SZ",
                                                           "REG_RESOURCE_LIST",
                                                           "REG_FULL_RESOURCE_DESCRIPTOR",
                                                           "REG_RESOURCE_REQUIREMENTS_LIST",
                                                           "REG_QWORD"};
    return type < kNames.size() ? kNames[type] : "type " + std::to_string(type);
}

std::string ParseReason(const RegParseError& error) {
    // Translates the reason first, then fills %1, where the text has it, with the error's line
    // number.
    const auto at = [&error](const TextSource& text) {
        return WithArguments(TranslatedText(text), {std::to_string(error.line)});
    };
    using P = RegParseError::Kind;
    switch (error.kind) {
    case P::BadEncoding:
        return at(LEVORA_TEXT("SettingsFile", "it is neither UTF-16LE nor UTF-8 text"));
    case P::NotRegistryFile:
        return at(LEVORA_TEXT("SettingsFile",
                              "its first line is not \"Windows Registry Editor Version 5.00\""));
    case P::BadLine:
        return at(LEVORA_TEXT("SettingsFile", "line %1 cannot be understood"));
    case P::BadKeyName:
        return at(LEVORA_TEXT("SettingsFile", "line %1 has a malformed key name"));
    case P::BadValueName:
        return at(LEVORA_TEXT("SettingsFile", "line %1 has a malformed value name"));
    case P::BadValueData:
        return at(LEVORA_TEXT("SettingsFile", "line %1 has malformed value data"));
    case P::ValueOutsideKey:
        return at(LEVORA_TEXT("SettingsFile", "line %1 holds a value outside any key"));
    }
    // A kind not listed above gives an empty reason.
    return {};
}

std::string Reason(const StoreIssue& issue) {
    // A parse error, when present, takes the place of systemError; with neither, the reason is
    // empty.
    return issue.parse ? ParseReason(*issue.parse) : issue.systemError;
}

std::string Describe(const StoreIssue& issue) {
    // The location is quoted once here, so every paragraph shows it the same way, e.g.
    // settings.reg appears as "settings.reg".
    const std::string file = "\"" + issue.location + "\"";
    switch (issue.kind) {
    case Kind::SetAside:
        // %1 is the quoted file, %2 the reason, %3 the name the file was moved to.
        return WithArguments(
            TranslatedText(LEVORA_TEXT("SettingsFile",
                                       "The settings file %1 could not be read (%2).\nIt has been "
                                       "kept as \"%3\". Levora runs on the default settings.")),
            {file, Reason(issue), issue.movedTo});
    case Kind::Unreadable:
        return WithArguments(
            TranslatedText(LEVORA_TEXT(
                "SettingsFile",
                "The settings file %1 could not be read (%2).\nIt could not be moved aside "
                "either, so Levora leaves it untouched, runs on the default settings and saves "
                "nothing until the file can be moved aside.")),
            {file, Reason(issue)});
    case Kind::WriteFailed:
        return WithArguments(
            TranslatedText(LEVORA_TEXT("SettingsFile",
                                       "The settings could not be saved to %1 (%2).\nLevora keeps "
                                       "them while it runs and tries again at the next save.")),
            {file, Reason(issue)});
    // These kinds get no paragraph of their own; the two list builders below gather them.
    case Kind::UnexpectedType:
    case Kind::OutOfRange:
        break;
    }
    return {};
}

std::string DescribeUnexpectedTypes(const std::vector<StoreIssue>& issues) {
    std::string list;
    for (const StoreIssue& issue : issues) {
        if (issue.kind == Kind::UnexpectedType) {
            // Each entry goes on its own line, indented two spaces, e.g. SETTING\WINDOW
            // (REG_BINARY).
            list += "\n  " + issue.section + "\\" + issue.name + " (" + TypeName(issue.type) + ")";
        }
    }
    // With no entry of this kind, the heading is left out as well.
    if (list.empty()) {
        return {};
    }
    return WithArguments(
        TranslatedText(LEVORA_TEXT("SettingsFile",
                                   "These values in the settings file have a type Levora cannot "
                                   "read, so their defaults are used (and saved in their place "
                                   "next time):%1")),
        {list});
}

std::string DescribeOutOfRange(const std::vector<StoreIssue>& issues) {
    std::string list;
    for (const StoreIssue& issue : issues) {
        if (issue.kind == Kind::OutOfRange) {
            // Each line shows the stored value, an arrow, and the value used instead.
            list += "\n  " + issue.section + "\\" + issue.name + ": " +
                    std::to_string(issue.storedValue) + " → " + std::to_string(issue.usedValue);
        }
    }
    if (list.empty()) {
        return {};
    }
    return WithArguments(
        TranslatedText(LEVORA_TEXT("SettingsFile",
                                   "These values in the settings file lie outside the range "
                                   "Levora can use, so these values are used instead (and saved "
                                   "in their place next time):%1")),
        {list});
}

} // namespace

std::string DescribeStoreIssues(const std::vector<StoreIssue>& issues) {
    std::string message;
    // Parts are separated by one blank line, and empty parts are skipped, so no stray blank lines
    // appear.
    const auto add = [&](const std::string& part) {
        if (!part.empty()) {
            message += (message.empty() ? "" : "\n\n") + part;
        }
    };
    // The file-level paragraphs come first, in the order the issues were recorded, followed by the
    // two value lists.
    for (const StoreIssue& issue : issues) {
        add(Describe(issue));
    }
    add(DescribeUnexpectedTypes(issues));
    add(DescribeOutOfRange(issues));
    return message;
}

} // namespace levora
