#include "core/settings/SettingsModel.h"
#include "core/analysis/AnalysisWindow.h"
#include "core/common/Log.h"
#include "core/settings/SettingsMessages.h"
#include "core/settings/ValueRange.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace levora {

LevoraSettings GlobalSettings;

namespace {

constexpr std::string_view kSetting = "SETTING";
constexpr std::string_view kLoudness = "LOUDNESS";

// The ranges the window and the dialogs offer; a hand-edited value beyond them
// would drive the decision's arithmetic outside what it is made for.
constexpr ValueRange kSlotIndexRange{0, kSettingSlotCount - 1, ValueRange::Outside::Default};
constexpr ValueRange kStoredDownSpeedRange{0, kDownSpeedTop - 1};
constexpr ValueRange kStoredUpSpeedRange{0, kUpSpeedTop - 1};
constexpr ValueRange kWindowTypeRange{kHannWindow, kTaperedFlatTopWindow,
                                      ValueRange::Outside::Default, HasWindowOfItsOwn};
constexpr ValueRange kThresholdRange{0, 60};
constexpr ValueRange kSilentTimeRange{0, kSilentTimeMax};
// A hand-edited count must not make the load allocate without bound.
constexpr ValueRange kListLengthRange{0, 256};

// Full-width digit ("１" for 1), as the Japanese value names carry it.
std::string FullWidthDigit(int digit) {
    return {'\xEF', '\xBC', static_cast<char>(0x90 + digit)};
}

// Setting 1's name has no digit, settings 2..5 end in their full-width digit.
std::string NameWithDigitFromTwo(std::string_view base, int slot) {
    return slot == 0 ? std::string(base) : std::string(base) + FullWidthDigit(slot + 1);
}

std::string NameWithDigit(std::string_view base, int slot) {
    return std::string(base) + FullWidthDigit(slot + 1);
}

// One pass over every stored value in the fixed order; loading and saving
// are two visitors of the same pass, so they cannot drift apart.
class SettingsVisitor {
public:
    virtual ~SettingsVisitor() = default;
    virtual void Integer(std::string_view section, const std::string& name, std::int32_t& field,
                         std::int32_t defaultValue) = 0;
    // An integer that is brought into `range` when it is read.
    virtual void RangedInteger(const std::string& name, std::int32_t& field,
                               std::int32_t defaultValue, const ValueRange& range) = 0;
    virtual void Bool(const std::string& name, bool& field, bool defaultValue) = 0;
    virtual void String(const std::string& name, std::string& field,
                        std::string_view defaultValue) = 0;
    // Read as a bool, written as the integer 0 or 1.
    virtual void BoolAsInteger(const std::string& name, bool& field) = 0;
    // Read as an integer, written as 1 when nonzero and 0 otherwise.
    virtual void IntegerAsFlag(const std::string& name, std::int32_t& field) = 0;
    // A list's length, brought into its range when read; an empty list that
    // was never stored is not written, so files of users who never made one
    // stay as they are.
    virtual void ListLength(const std::string& name, std::int32_t& field) = 0;
};

// A list stored as its length under `countName` and numbered values from 1;
// `item` visits the values of one entry, named with its number. Entries
// without a name (`named` gives it) are dropped after a load.
template <typename T, typename Item, typename Named>
void VisitList(SettingsVisitor& v, const std::string& countName, std::vector<T>& list, Item item,
               Named named) {
    auto count = static_cast<std::int32_t>(list.size());
    v.ListLength(countName, count);
    list.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < list.size(); ++i) {
        item(list[i], std::to_string(i + 1));
    }
    std::erase_if(list, [&](const T& entry) { return named(entry).empty(); });
}

void Visit(LevoraSettings& s, SettingsVisitor& v) {
    const auto integer = [&](const std::string& name, std::int32_t& field, std::int32_t value) {
        v.Integer(kSetting, name, field, value);
    };
    v.RangedInteger("設定番号", s.CurrentSetting, 0, kSlotIndexRange);
    integer("Ｘ座標", s.WindowX, 100);
    integer("Ｙ座標", s.WindowY, 100);
    v.Bool("グラフ表示", s.GraphVisible, false);

    const auto slots = [&](int i) -> SettingSlot& { return s.Slots[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < kSettingSlotCount; ++i) {
        v.String(NameWithDigit("設定名称", i), slots(i).NameJa, "設定" + FullWidthDigit(i + 1));
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        const std::string digit = std::to_string(i + 1);
        v.String("SN" + digit, slots(i).NameEn, "Setting" + digit);
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        v.Bool(NameWithDigit("音量設定使用", i), slots(i).VolumeControlOn, true);
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        v.Bool(NameWithDigit("ミュート使用", i), slots(i).MuteOn, false);
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        integer(NameWithDigit("最大平均音量１", i), slots(i).MaxAvgVolDb, -32);
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        v.Bool(NameWithDigitFromTwo("起動時最小化", i), slots(i).StartMinimized, false);
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        v.Bool(NameWithDigitFromTwo("常に前面に表示", i), slots(i).AlwaysOnTop, false);
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        v.String(NameWithDigitFromTwo("ミュートショートカット", i), slots(i).MuteShortcut, "");
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        v.RangedInteger(NameWithDigitFromTwo("反応速度", i), slots(i).DownSpeed, 24,
                        kStoredDownSpeedRange);
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        v.RangedInteger(NameWithDigitFromTwo("上り反応速度", i), slots(i).UpSpeed, 192,
                        kStoredUpSpeedRange);
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        v.RangedInteger(i == 0 ? "WINDOW" : "WINDOW" + std::to_string(i + 1),
                        slots(i).FftWindowType, kDefaultWindowType, kWindowTypeRange);
    }
    for (int i = 0; i < kSettingSlotCount; ++i) {
        v.Bool("AI0" + std::to_string(i + 1), slots(i).AiOn, false);
    }

    v.IntegerAsFlag("WAWEVIEWTYPE", s.WaveViewType);
    v.Bool("FORCEVOLCTRL", s.ForceVolCtrl, true);
    v.RangedInteger("FORCEVOLCTRLDIFF", s.ForceVolCtrlDiff, 35, kThresholdRange);
    v.BoolAsInteger("LOGARITHMICVOLUMEDISP", s.LogarithmicVolumeDisp);
    integer("LANGUAGE", s.Language, 0);
    v.Bool("ISVOLUMEAREACORRECTIONSETTING", s.IsVolumeAreaCorrection, true);
    v.RangedInteger("VOLUMEAREACORRECTIONSETTING", s.VolumeAreaCorrection, 25, kThresholdRange);
    v.RangedInteger("SILENTAVGVOLTIME", s.SilentAvgVolTime, 2, kSilentTimeRange);
    v.String("CHANGESHORTCUTSTR", s.ChangeShortcutStr, "");
    integer("SOUNDSOURCETYPE", s.SoundSourceType, 0);

    VisitList(
        v, "OUTPUTDEVICECOUNT", s.OutputBindings,
        [&](OutputBinding& binding, const std::string& n) {
            v.String("OUTPUTDEVICE" + n, binding.Sink, "");
            v.String("OUTPUTDEVICENAME" + n, binding.Description, "");
            v.RangedInteger("OUTPUTDEVICESETTING" + n, binding.Setting, 0, kSlotIndexRange);
        },
        [](const OutputBinding& binding) -> const std::string& { return binding.Sink; });
    VisitList(
        v, "LEAVEALONECOUNT", s.LeftAlonePrograms,
        [&](std::string& program, const std::string& n) { v.String("LEAVEALONE" + n, program, ""); },
        [](const std::string& program) -> const std::string& { return program; });

    for (int i = 0; i < kLoudnessBandCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "LOUDNESS%02d", i);
        v.Integer(kLoudness, name, s.Loudness[static_cast<std::size_t>(i)], 0);
    }
}

class Loader : public SettingsVisitor {
public:
    explicit Loader(RegistryStore& ini) : ini_(ini) {}
    void Integer(std::string_view section, const std::string& name, std::int32_t& field,
                 std::int32_t defaultValue) override {
        field = ini_.ReadInteger(section, name, defaultValue);
    }
    void RangedInteger(const std::string& name, std::int32_t& field, std::int32_t defaultValue,
                       const ValueRange& range) override {
        const std::int32_t stored = ini_.ReadInteger(kSetting, name, defaultValue);
        field = range.Bring(stored, defaultValue);
        if (field != stored) {
            StoreIssue issue;
            issue.kind = StoreIssue::Kind::OutOfRange;
            issue.section = kSetting;
            issue.name = name;
            issue.storedValue = stored;
            issue.usedValue = field;
            outOfRange_.push_back(std::move(issue));
        }
    }
    void Bool(const std::string& name, bool& field, bool defaultValue) override {
        field = ini_.ReadBool(kSetting, name, defaultValue);
    }
    void String(const std::string& name, std::string& field,
                std::string_view defaultValue) override {
        field = ini_.ReadString(kSetting, name, defaultValue);
    }
    void BoolAsInteger(const std::string& name, bool& field) override {
        field = ini_.ReadBool(kSetting, name, false);
    }
    void IntegerAsFlag(const std::string& name, std::int32_t& field) override {
        field = ini_.ReadInteger(kSetting, name, 0);
    }
    void ListLength(const std::string& name, std::int32_t& field) override {
        RangedInteger(name, field, 0, kListLengthRange);
    }

    // The values that were brought into their range, in the order read.
    const std::vector<StoreIssue>& OutOfRange() const { return outOfRange_; }

private:
    RegistryStore& ini_;
    std::vector<StoreIssue> outOfRange_;
};

class Saver : public SettingsVisitor {
public:
    explicit Saver(RegistryStore& ini) : ini_(ini) {}
    void Integer(std::string_view section, const std::string& name, std::int32_t& field,
                 std::int32_t /*defaultValue*/) override {
        ini_.WriteInteger(section, name, field);
    }
    void RangedInteger(const std::string& name, std::int32_t& field, std::int32_t /*defaultValue*/,
                       const ValueRange& /*range*/) override {
        ini_.WriteInteger(kSetting, name, field);
    }
    void Bool(const std::string& name, bool& field, bool /*defaultValue*/) override {
        ini_.WriteBool(kSetting, name, field);
    }
    void String(const std::string& name, std::string& field,
                std::string_view /*defaultValue*/) override {
        ini_.WriteString(kSetting, name, field);
    }
    void BoolAsInteger(const std::string& name, bool& field) override {
        ini_.WriteInteger(kSetting, name, field ? 1 : 0);
    }
    void IntegerAsFlag(const std::string& name, std::int32_t& field) override {
        ini_.WriteInteger(kSetting, name, field != 0 ? 1 : 0);
    }
    void ListLength(const std::string& name, std::int32_t& field) override {
        if (field != 0 || ini_.ReadInteger(kSetting, name, 0) != 0) {
            ini_.WriteInteger(kSetting, name, field);
        }
    }

private:
    RegistryStore& ini_;
};

SettingsReporter& Reporter() {
    static SettingsReporter reporter;
    return reporter;
}

// A save that keeps failing (a read-only folder, a full disk) is told once,
// not after every click; the next successful save ends the streak.
bool saveFailing = false;

// The values read differently from how they were stored; the file's own
// failures are logged where their cause is known.
void LogValueIssues(const std::vector<StoreIssue>& issues) {
    for (const StoreIssue& issue : issues) {
        const std::string value = issue.section + "\\" + issue.name;
        if (issue.kind == StoreIssue::Kind::OutOfRange) {
            Log(LogArea::Settings, LogLevel::Info, [&] {
                return value + " held " + std::to_string(issue.storedValue) +
                       ", outside its range; " + std::to_string(issue.usedValue) + " is used";
            });
        } else if (issue.kind == StoreIssue::Kind::UnexpectedType) {
            Log(LogArea::Settings, LogLevel::Info, [&] {
                return value + " has registry type " + std::to_string(issue.type) +
                       ", which it cannot have; the default is used";
            });
        }
    }
}

void Report(const std::vector<StoreIssue>& issues) {
    const std::string message = DescribeStoreIssues(issues);
    if (!message.empty() && Reporter()) {
        Reporter()(message);
    }
}

} // namespace

void SetSettingsReporter(SettingsReporter reporter) {
    Reporter() = std::move(reporter);
}

void LoadSettings() {
    RegistryStore ini;
    Loader loader(ini);
    Visit(GlobalSettings, loader);
    ini.Close();
    // A store left alone because it could not be read will refuse the saves
    // that follow; the user learns that now, not again at each save.
    saveFailing = std::ranges::any_of(ini.Issues(), [](const StoreIssue& issue) {
        return issue.kind == StoreIssue::Kind::Unreadable;
    });
    std::vector<StoreIssue> issues = ini.Issues();
    issues.insert(issues.end(), loader.OutOfRange().begin(), loader.OutOfRange().end());
    LogValueIssues(issues);
    Report(issues);
}

void SaveSettings() {
    RegistryStore ini;
    Saver saver(ini);
    Visit(GlobalSettings, saver);
    const bool written = ini.Close();
    std::vector<StoreIssue> issues = ini.Issues();
    if (!written && saveFailing) {
        std::erase_if(issues, [](const StoreIssue& issue) {
            return issue.kind == StoreIssue::Kind::WriteFailed ||
                   issue.kind == StoreIssue::Kind::Unreadable;
        });
    }
    saveFailing = !written;
    Report(issues);
}

} // namespace levora
