#include "core/settings/SettingsMessages.h"

#include <array>

namespace levora {

namespace {

using Kind = StoreIssue::Kind;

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

std::string ParseReason(const RegParseError& error, bool japanese) {
    const std::string line = std::to_string(error.line);
    using P = RegParseError::Kind;
    switch (error.kind) {
    case P::BadEncoding:
        return japanese ? "文字コードが UTF-16LE でも UTF-8 でもありません"
                        : "it is neither UTF-16LE nor UTF-8 text";
    case P::NotRegistryFile:
        return japanese ? "先頭行が \"Windows Registry Editor Version 5.00\" ではありません"
                        : "its first line is not \"Windows Registry Editor Version 5.00\"";
    case P::BadLine:
        return japanese ? line + " 行目を解釈できません" : "line " + line + " cannot be understood";
    case P::BadKeyName:
        return japanese ? line + " 行目のキー名が正しくありません"
                        : "line " + line + " has a malformed key name";
    case P::BadValueName:
        return japanese ? line + " 行目の値の名前が正しくありません"
                        : "line " + line + " has a malformed value name";
    case P::BadValueData:
        return japanese ? line + " 行目の値のデータが正しくありません"
                        : "line " + line + " has malformed value data";
    case P::ValueOutsideKey:
        return japanese ? line + " 行目の値がどのキーにも属していません"
                        : "line " + line + " holds a value outside any key";
    }
    return {};
}

std::string Reason(const StoreIssue& issue, bool japanese) {
    return issue.parse ? ParseReason(*issue.parse, japanese) : issue.systemError;
}

std::string Describe(const StoreIssue& issue, bool japanese) {
    const std::string file = "\"" + issue.location + "\"";
    switch (issue.kind) {
    case Kind::SetAside:
        return japanese ? "設定ファイル " + file + " を読み込めませんでした（" +
                              Reason(issue, true) + "）。\nこのファイルは \"" + issue.movedTo +
                              "\" という名前で残してあります。Levora は既定の設定で動作します。"
                        : "The settings file " + file + " could not be read (" +
                              Reason(issue, false) + ").\nIt has been kept as \"" + issue.movedTo +
                              "\". Levora runs on the default settings.";
    case Kind::Unreadable:
        return japanese
                   ? "設定ファイル " + file + " を読み込めませんでした（" + Reason(issue, true) +
                         "）。\n別の名前で残すこともできなかったため、このファイルには手を"
                         "付けません。Levora "
                         "は既定の設定で動作し、このファイルを移動できるようになるまで設定を保存し"
                         "ません。"
                   : "The settings file " + file + " could not be read (" + Reason(issue, false) +
                         ").\nIt could not be moved aside either, so Levora leaves it "
                         "untouched, runs on the default settings and saves nothing until the file "
                         "can be "
                         "moved aside.";
    case Kind::WriteFailed:
        return japanese
                   ? "設定を " + file + " に保存できませんでした（" + Reason(issue, true) +
                         "）。\n設定は Levora の実行中は保持され、次の保存のときに再び"
                         "保存を試みます。"
                   : "The settings could not be saved to " + file + " (" + Reason(issue, false) +
                         ").\nLevora keeps them while it runs and tries again at the "
                         "next save.";
    case Kind::UnexpectedType:
    case Kind::OutOfRange:
        break;
    }
    return {};
}

std::string DescribeUnexpectedTypes(const std::vector<StoreIssue>& issues, bool japanese) {
    std::string list;
    for (const StoreIssue& issue : issues) {
        if (issue.kind == Kind::UnexpectedType) {
            list += "\n  " + issue.section + "\\" + issue.name + " (" + TypeName(issue.type) + ")";
        }
    }
    if (list.empty()) {
        return {};
    }
    return japanese ? "設定ファイルの次の値は種類が正しくないため、既定値を使います（次に保存する"
                      "ときに既定値で置き換えられます）：" +
                          list
                    : "These values in the settings file have a type Levora cannot read, so "
                      "their defaults are used (and saved in their place next time):" +
                          list;
}

std::string DescribeOutOfRange(const std::vector<StoreIssue>& issues, bool japanese) {
    std::string list;
    for (const StoreIssue& issue : issues) {
        if (issue.kind == Kind::OutOfRange) {
            list += "\n  " + issue.section + "\\" + issue.name + ": " +
                    std::to_string(issue.storedValue) + " → " + std::to_string(issue.usedValue);
        }
    }
    if (list.empty()) {
        return {};
    }
    return japanese ? "設定ファイルの次の値は範囲外のため、範囲内の値を使います（次に保存するときに"
                      "その値で置き換えられます）：" +
                          list
                    : "These values in the settings file lie outside the range Levora can use, "
                      "so these values are used instead (and saved in their place next time):" +
                          list;
}

} // namespace

std::string DescribeStoreIssues(const std::vector<StoreIssue>& issues, std::int32_t language) {
    const bool japanese = language == 0;
    std::string message;
    const auto add = [&](const std::string& part) {
        if (!part.empty()) {
            message += (message.empty() ? "" : "\n\n") + part;
        }
    };
    for (const StoreIssue& issue : issues) {
        add(Describe(issue, japanese));
    }
    add(DescribeUnexpectedTypes(issues, japanese));
    add(DescribeOutOfRange(issues, japanese));
    return message;
}

} // namespace levora
