/*
 * Tests the program's settings model. LoadSettings fills the global GlobalSettings from the
 * backend installed through InstallRegistryBackend. It brings stored values into range and reports
 * problems through the reporter set with SetSettingsReporter. SaveSettings writes GlobalSettings
 * back. The fixture gives each test its own in-memory storage and its own list of messages, so the
 * tests can inspect the document, the write count and what the user was told. Together the tests
 * check the defaults, the value names and their order, stored forms kept on save, range
 * corrections, wrong types, failed saves, and the two lists.
 */
#include "core/settings/SettingsModel.h"

#include "../common/CapturedLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

using namespace levora;
using ::testing::HasSubstr;

namespace {

// Most values live under SETTING. The twenty loudness values live under LOUDNESS.
const std::string kSetting = std::string(kLevoraRegistryKey) + "\\SETTING";
const std::string kLoudness = std::string(kLevoraRegistryKey) + "\\LOUDNESS";

// Every test runs on its own store in memory and collects what the user is told.
class LevoraDefTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory captures the shared storage pointer by value, so every store the model opens
        // sees the same data.
        InstallRegistryBackend(
            [storage = storage_] { return std::make_unique<MemoryRegistryBackend>(storage); });
        SetSettingsReporter([this](const std::string& message) { messages_.push_back(message); });
        // GlobalSettings is one global shared by all tests, so it is reset before anything else.
        GlobalSettings = {};
        SaveSettings(); // ends any failing streak left by an earlier test
        *storage_ = {};
        // The storage is emptied just above, so the priming save leaves no values, writes or
        // messages for the test to see.
        messages_.clear();
    }
    // Removing the backend and the reporter keeps later code from writing into this fixture's
    // storage or messages.
    void TearDown() override {
        InstallRegistryBackend(nullptr);
        SetSettingsReporter(nullptr);
        GlobalSettings = {};
    }

    void Put(const std::string& name, const RegValue& value) {
        storage_->document.Set(kSetting, name, value);
    }
    const RegValue* Get(const std::string& name) const {
        return storage_->document.Find(kSetting, name);
    }
    // Returns the names of a key's values in stored order, or nothing when the key does not exist.
    std::vector<std::string> StoredNames(const std::string& key) const {
        std::vector<std::string> names;
        if (const RegKey* k = storage_->document.FindKey(key)) {
            for (const auto& v : k->values) {
                names.push_back(v.name);
            }
        }
        return names;
    }

    std::shared_ptr<MemoryRegistryBackend::Storage> storage_ =
        std::make_shared<MemoryRegistryBackend::Storage>();
    std::vector<std::string> messages_;
};

} // namespace

// Loading an empty store fills every field with its default, tells the user nothing and writes
// nothing.
TEST_F(LevoraDefTest, AnEmptyStoreGivesEveryDefault) {
    LoadSettings();
    const LevoraSettings& s = GlobalSettings;
    EXPECT_EQ(s.Language, 0);
    EXPECT_EQ(s.CurrentSetting, 0);
    EXPECT_EQ(s.WindowX, 100);
    EXPECT_EQ(s.WindowY, 100);
    EXPECT_FALSE(s.GraphVisible);
    EXPECT_EQ(s.WaveViewType, 0);
    EXPECT_TRUE(s.ForceVolCtrl);
    EXPECT_EQ(s.ForceVolCtrlDiff, 35);
    EXPECT_FALSE(s.LogarithmicVolumeDisp);
    EXPECT_THAT(s.Loudness, ::testing::Each(0));
    EXPECT_TRUE(s.IsVolumeAreaCorrection);
    EXPECT_EQ(s.VolumeAreaCorrection, 25);
    EXPECT_EQ(s.SilentAvgVolTime, 2);
    EXPECT_EQ(s.ChangeShortcutStr, "");
    EXPECT_EQ(s.SoundSourceType, 0);
    const char* const namesJa[] = {"設定１", "設定２", "設定３", "設定４", "設定５"};
    for (int i = 0; i < kSettingSlotCount; ++i) {
        const SettingSlot& slot = s.Slots[static_cast<std::size_t>(i)];
        EXPECT_EQ(slot.NameJa, namesJa[i]);
        EXPECT_EQ(slot.NameEn, "Setting" + std::to_string(i + 1));
        EXPECT_TRUE(slot.VolumeControlOn);
        EXPECT_FALSE(slot.MuteOn);
        EXPECT_EQ(slot.MaxAvgVolDb, -32);
        EXPECT_FALSE(slot.StartMinimized);
        EXPECT_FALSE(slot.AlwaysOnTop);
        EXPECT_EQ(slot.MuteShortcut, "");
        EXPECT_EQ(slot.DownSpeed, 24);
        EXPECT_EQ(slot.UpSpeed, 192);
        EXPECT_EQ(slot.FftWindowType, 2);
        EXPECT_FALSE(slot.AiOn);
    }
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(storage_->writes, 0); // loading writes nothing
}

// Saving the defaults into an empty store writes 74 SETTING values and then 20 LOUDNESS values,
// each in a fixed order.
TEST_F(LevoraDefTest, ASaveWritesAll94ValuesUnderTheirNamesInOrder) {
    SaveSettings();
    const std::vector<std::string> expected = {"設定番号",
                                               "Ｘ座標",
                                               "Ｙ座標",
                                               "グラフ表示",
                                               "設定名称１",
                                               "設定名称２",
                                               "設定名称３",
                                               "設定名称４",
                                               "設定名称５",
                                               "SN1",
                                               "SN2",
                                               "SN3",
                                               "SN4",
                                               "SN5",
                                               "音量設定使用１",
                                               "音量設定使用２",
                                               "音量設定使用３",
                                               "音量設定使用４",
                                               "音量設定使用５",
                                               "ミュート使用１",
                                               "ミュート使用２",
                                               "ミュート使用３",
                                               "ミュート使用４",
                                               "ミュート使用５",
                                               "最大平均音量１１",
                                               "最大平均音量１２",
                                               "最大平均音量１３",
                                               "最大平均音量１４",
                                               "最大平均音量１５",
                                               "起動時最小化",
                                               "起動時最小化２",
                                               "起動時最小化３",
                                               "起動時最小化４",
                                               "起動時最小化５",
                                               "常に前面に表示",
                                               "常に前面に表示２",
                                               "常に前面に表示３",
                                               "常に前面に表示４",
                                               "常に前面に表示５",
                                               "ミュートショートカット",
                                               "ミュートショートカット２",
                                               "ミュートショートカット３",
                                               "ミュートショートカット４",
                                               "ミュートショートカット５",
                                               "反応速度",
                                               "反応速度２",
                                               "反応速度３",
                                               "反応速度４",
                                               "反応速度５",
                                               "上り反応速度",
                                               "上り反応速度２",
                                               "上り反応速度３",
                                               "上り反応速度４",
                                               "上り反応速度５",
                                               "WINDOW",
                                               "WINDOW2",
                                               "WINDOW3",
                                               "WINDOW4",
                                               "WINDOW5",
                                               "AI01",
                                               "AI02",
                                               "AI03",
                                               "AI04",
                                               "AI05",
                                               "WAWEVIEWTYPE",
                                               "FORCEVOLCTRL",
                                               "FORCEVOLCTRLDIFF",
                                               "LOGARITHMICVOLUMEDISP",
                                               "LANGUAGE",
                                               "ISVOLUMEAREACORRECTIONSETTING",
                                               "VOLUMEAREACORRECTIONSETTING",
                                               "SILENTAVGVOLTIME",
                                               "CHANGESHORTCUTSTR",
                                               "SOUNDSOURCETYPE"};
    EXPECT_EQ(StoredNames(kSetting), expected);
    std::vector<std::string> loudness;
    // The loudness names are LOUDNESS followed by a two-digit, zero-padded index from 00 to 19.
    for (const char* n : {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09",
                          "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"}) {
        loudness.push_back(std::string("LOUDNESS") + n);
    }
    EXPECT_EQ(StoredNames(kLoudness), loudness);

    // A store holding one value gets the full set when one field changed.
    *storage_ = {};
    // When a store holds a single value and one field changes, the save writes every value, not
    // just the changed one. New values take each field's own form. The bool 音量設定使用３ is written as
    // text "1", LOGARITHMICVOLUMEDISP as a DWORD, and -32 as 0xFFFFFFE0.
    Put("LANGUAGE", RegValue::Dword(1));
    LoadSettings();
    GlobalSettings.WindowX = 5;
    SaveSettings();
    EXPECT_EQ(StoredNames(kSetting).size(), 74u);
    EXPECT_EQ(StoredNames(kLoudness).size(), 20u);
    EXPECT_EQ(*Get("Ｘ座標"), RegValue::Dword(5));
    EXPECT_EQ(*Get("音量設定使用３"), RegValue::Sz("1"));
    EXPECT_EQ(*Get("設定名称２"), RegValue::Sz("設定２"));
    EXPECT_EQ(*Get("最大平均音量１１"), RegValue::Dword(0xFFFFFFE0));
    EXPECT_EQ(*Get("LOGARITHMICVOLUMEDISP"), RegValue::Dword(0));
    EXPECT_EQ(*Get("WAWEVIEWTYPE"), RegValue::Dword(0));
    EXPECT_EQ(*Get("CHANGESHORTCUTSTR"), RegValue::Sz(""));
}

// Each case stores one value, loads it, checks the field, saves, and compares the stored result.
// Integers keep their text or DWORD form. A text bool is written back as "1" or "0". Unreadable
// text, "yes" or "abc", silently gives the field's default: GraphVisible false and ForceVolCtrl
// true. The default is then saved in the stored form, so "abc" becomes "100". A DWORD bool of 9
// reads as true and is saved as DWORD 1.
TEST_F(LevoraDefTest, StoredFormsReadAndWriteBackAsTheyShould) {
    struct Case {
        const char* name;
        RegValue stored;
        std::function<bool()> loaded;
        RegValue saved;
    };
    const LevoraSettings& s = GlobalSettings;
    const Case cases[] = {
        {"グラフ表示", RegValue::Dword(1), [&] { return s.GraphVisible; }, RegValue::Sz("1")},
        {"グラフ表示", RegValue::Sz("5"), [&] { return s.GraphVisible; }, RegValue::Sz("1")},
        {"グラフ表示", RegValue::Sz("yes"), [&] { return !s.GraphVisible; }, RegValue::Sz("0")},
        {"FORCEVOLCTRL", RegValue::Sz("yes"), [&] { return s.ForceVolCtrl; }, RegValue::Sz("1")},
        {"Ｘ座標", RegValue::Sz("-20"), [&] { return s.WindowX == -20; }, RegValue::Sz("-20")},
        {"Ｘ座標", RegValue::Dword(0xFFFFFFEC), [&] { return s.WindowX == -20; },
         RegValue::Dword(0xFFFFFFEC)},
        {"Ｙ座標", RegValue::Sz("abc"), [&] { return s.WindowY == 100; }, RegValue::Sz("100")},
        {"LOGARITHMICVOLUMEDISP", RegValue::Sz("1"), [&] { return s.LogarithmicVolumeDisp; },
         RegValue::Sz("1")},
        {"LOGARITHMICVOLUMEDISP", RegValue::Dword(9), [&] { return s.LogarithmicVolumeDisp; },
         RegValue::Dword(1)},
        {"WAWEVIEWTYPE", RegValue::Dword(7), [&] { return s.WaveViewType == 7; },
         RegValue::Dword(1)},
        {"起動時最小化", RegValue::Sz("1"), [&] { return s.Slots[0].StartMinimized; },
         RegValue::Sz("1")},
        {"反応速度", RegValue::Dword(61), [&] { return s.Slots[0].DownSpeed == 61; },
         RegValue::Dword(61)},
        {"反応速度２", RegValue::Dword(3), [&] { return s.Slots[1].DownSpeed == 3; },
         RegValue::Dword(3)},
        {"WINDOW", RegValue::Dword(0), [&] { return s.Slots[0].FftWindowType == 0; },
         RegValue::Dword(0)},
        {"ミュートショートカット", RegValue::Sz("Ctrl+F1"),
         [&] { return s.Slots[0].MuteShortcut == "Ctrl+F1"; }, RegValue::Sz("Ctrl+F1")},
        {"設定番号", RegValue::Dword(4), [&] { return s.CurrentSetting == 4; }, RegValue::Dword(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *storage_ = {};
        Put(c.name, c.stored);
        LoadSettings();
        EXPECT_TRUE(c.loaded());
        SaveSettings();
        EXPECT_EQ(*Get(c.name), c.saved);
        EXPECT_TRUE(c.loaded()); // saving changes no field
    }
    EXPECT_TRUE(messages_.empty());
}

// Each ranged value below, inside and above its range: the value used, the
// message, and what the next save writes.
TEST_F(LevoraDefTest, RangedValuesAreBroughtIntoTheirRangeAtLoad) {
    struct Case {
        const char* name;
        std::int32_t stored;
        std::int32_t used;
    };
    const LevoraSettings& s = GlobalSettings;
    // Maps each value name to the field it loads into, so one table can check any of them.
    const std::map<std::string, std::function<std::int32_t()>> fields = {
        {"設定番号", [&] { return s.CurrentSetting; }},
        {"反応速度", [&] { return s.Slots[0].DownSpeed; }},
        {"上り反応速度５", [&] { return s.Slots[4].UpSpeed; }},
        {"WINDOW3", [&] { return s.Slots[2].FftWindowType; }},
        {"FORCEVOLCTRLDIFF", [&] { return s.ForceVolCtrlDiff; }},
        {"VOLUMEAREACORRECTIONSETTING", [&] { return s.VolumeAreaCorrection; }},
        {"SILENTAVGVOLTIME", [&] { return s.SilentAvgVolTime; }},
    };
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        // A slot that does not exist: the first one.
        {"設定番号", -1, 0}, {"設定番号", 4, 4}, {"設定番号", 5, 0},
        // Window speeds 1..64 and 1..512, stored counted down from the top.
        {"反応速度", -1, 0}, {"反応速度", 63, 63}, {"反応速度", 64, 63},
        {"上り反応速度５", kMin, 0}, {"上り反応速度５", 511, 511}, {"上り反応速度５", 512, 511},
        // A type without a window of its own: the default window.
        {"WINDOW3", -1, 2}, {"WINDOW3", 4, 2}, {"WINDOW3", 7, 7}, {"WINDOW3", 8, 2},
        {"FORCEVOLCTRLDIFF", -1, 0}, {"FORCEVOLCTRLDIFF", 60, 60}, {"FORCEVOLCTRLDIFF", 61, 60},
        {"VOLUMEAREACORRECTIONSETTING", kMin, 0}, {"VOLUMEAREACORRECTIONSETTING", 0, 0},
        {"VOLUMEAREACORRECTIONSETTING", kMax, 60},
        // 0 is off; 2147484 s would overflow the count of quiet blocks.
        {"SILENTAVGVOLTIME", -3, 0}, {"SILENTAVGVOLTIME", 9, 9}, {"SILENTAVGVOLTIME", 2147484, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
        *storage_ = {};
        messages_.clear();
        // A negative stored number is written as the DWORD of its two's-complement bits.
        Put(c.name, RegValue::Dword(static_cast<std::uint32_t>(c.stored)));
        LoadSettings();
        EXPECT_EQ(fields.at(c.name)(), c.used);
        // A value in range is used silently. A changed value produces exactly one message of the
        // form "SETTING\name: stored → used".
        if (c.stored == c.used) {
            EXPECT_TRUE(messages_.empty());
        } else {
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_THAT(messages_[0], HasSubstr("SETTING\\" + std::string(c.name) + ": " +
                                                std::to_string(c.stored) + " → " +
                                                std::to_string(c.used)));
        }
        SaveSettings();
        // The next save writes the corrected number, not the stored one.
        EXPECT_EQ(*Get(c.name), RegValue::Dword(static_cast<std::uint32_t>(c.used)));
    }
}

TEST_F(LevoraDefTest, OnlyTheValuesOutOfRangeChangeAndTheyAreToldInOneMessage) {
    // The X value is in range. The other two are above their maximums of 63 and 9.
    Put("Ｘ座標", RegValue::Sz("-20"));
    Put("反応速度２", RegValue::Sz("70"));
    Put("SILENTAVGVOLTIME", RegValue::Dword(12));
    LoadSettings();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_THAT(messages_[0], HasSubstr("反応速度２: 70 → 63"));
    EXPECT_THAT(messages_[0], HasSubstr("SILENTAVGVOLTIME: 12 → 9"));
    SaveSettings();
    // The text form stays text; the untouched value keeps its form and text.
    EXPECT_EQ(*Get("反応速度２"), RegValue::Sz("63"));
    EXPECT_EQ(*Get("SILENTAVGVOLTIME"), RegValue::Dword(9));
    EXPECT_EQ(*Get("Ｘ座標"), RegValue::Sz("-20"));

    // Once in range, a load and a save write nothing and tell nothing.
    const RegistryDocument saved = storage_->document;
    const int writes = storage_->writes;
    LoadSettings();
    SaveSettings();
    EXPECT_EQ(storage_->writes, writes);
    EXPECT_EQ(storage_->document, saved);
    // No second message: the corrected values are now in range.
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(LevoraDefTest, ValuesReadOtherwiseThanStoredAreLogged) {
    // CapturedLog collects the log lines written while it exists. The log names the registry type
    // by number and states the value used.
    const levora::testing::CapturedLog log;
    Put("反応速度２", RegValue::Sz("70"));
    Put("SN3", RegValue::Dword(3));
    LoadSettings();
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "SETTING\\SN3 has registry type 4, which it cannot have; the default is used",
                  "SETTING\\反応速度２ held 70, outside its range; 63 is used"}));
}

TEST_F(LevoraDefTest, ReadsLoudnessAndKeepsValuesItDoesNotKnow) {
    // 0xFFFFFFF6 reads as -10 and the text "10" as 10. Each value keeps its form when saved.
    storage_->document.Set(kLoudness, "LOUDNESS03", RegValue::Dword(0xFFFFFFF6));
    storage_->document.Set(kLoudness, "LOUDNESS19", RegValue::Sz("10"));
    // A value of unknown name and type under SETTING, and a value under an unrelated key, must
    // both survive a save untouched.
    Put("FutureOption", RegValue::Raw(11, {1, 2, 3, 4, 5, 6, 7, 8}));
    storage_->document.Set("HKEY_CURRENT_USER\\Software\\Other", "x", RegValue::Sz("y"));
    LoadSettings();
    EXPECT_EQ(GlobalSettings.Loudness[3], -10);
    EXPECT_EQ(GlobalSettings.Loudness[19], 10);
    GlobalSettings.Language = 1;
    SaveSettings();
    EXPECT_EQ(*Get("FutureOption"), RegValue::Raw(11, {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NE(storage_->document.Find("HKEY_CURRENT_USER\\Software\\Other", "x"), nullptr);
    EXPECT_EQ(*storage_->document.Find(kLoudness, "LOUDNESS19"), RegValue::Sz("10"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(LevoraDefTest, ALoadAndASaveWithoutChangesWriteNothing) {
    // The first save writes once. An unchanged load and save must leave both the write count and
    // the document as they were.
    SaveSettings();
    ASSERT_EQ(storage_->writes, 1);
    const RegistryDocument before = storage_->document;
    LoadSettings();
    SaveSettings();
    EXPECT_EQ(storage_->writes, 1);
    EXPECT_EQ(storage_->document, before);
}

TEST_F(LevoraDefTest, AValueOfAnUnexpectedTypeIsNamedOnceAndReadAsItsDefault) {
    Put("LANGUAGE", RegValue::Dword(1));
    // A binary value where an integer is expected, and a DWORD where text is expected, both give
    // the field's default. The rest of the load still goes on.
    Put("Ｘ座標", RegValue::Raw(kRegBinary, {1, 2}));
    Put("SN3", RegValue::Dword(3));
    Put("反応速度", RegValue::Dword(10));
    LoadSettings();
    EXPECT_EQ(GlobalSettings.WindowX, 100);
    EXPECT_EQ(GlobalSettings.Slots[2].NameEn, "Setting3");
    EXPECT_EQ(GlobalSettings.Slots[0].DownSpeed, 10); // the load went on
    ASSERT_EQ(messages_.size(), 1u);
    // The message names each value with its registry type name.
    EXPECT_THAT(messages_[0], HasSubstr("SETTING\\Ｘ座標 (REG_BINARY)"));
    EXPECT_THAT(messages_[0], HasSubstr("SETTING\\SN3 (REG_DWORD)"));
    EXPECT_THAT(messages_[0], HasSubstr("defaults are used")); // English, as stored
    SaveSettings();
    // The save replaces the wrongly typed values with the defaults, in the field's own form, and
    // tells nothing new.
    EXPECT_EQ(*Get("Ｘ座標"), RegValue::Dword(100));
    EXPECT_EQ(*Get("SN3"), RegValue::Sz("Setting3"));
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(LevoraDefTest, AFailedSaveIsToldOnceAndTriedAgain) {
    LoadSettings();
    GlobalSettings.Slots[1].MaxAvgVolDb = -40;
    // Refused writes leave the fields as they are and count no write. The message carries the
    // backend's reason.
    storage_->failWrites = true;
    SaveSettings();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_THAT(messages_[0], HasSubstr("could not be saved"));
    EXPECT_THAT(messages_[0], HasSubstr("writes refused"));
    EXPECT_EQ(GlobalSettings.Slots[1].MaxAvgVolDb, -40);
    EXPECT_EQ(storage_->writes, 0);

    GlobalSettings.Language = 1;
    // The change made during the failing streak is kept for later.
    SaveSettings(); // still failing: the user already knows
    EXPECT_EQ(messages_.size(), 1u);

    storage_->failWrites = false;
    // Once writes work again, the next save writes the pending values.
    SaveSettings();
    EXPECT_EQ(storage_->writes, 1);
    // -40 is stored as its two's-complement DWORD.
    EXPECT_EQ(*Get("最大平均音量１２"), RegValue::Dword(static_cast<std::uint32_t>(-40)));

    storage_->failWrites = true;
    GlobalSettings.WindowX = 1;
    SaveSettings(); // a new failure after a success is told again
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_THAT(messages_[1], HasSubstr("could not be saved"));
}

// A list is stored as a count plus entries numbered from 1: OUTPUTDEVICEn and OUTPUTDEVICESETTINGn
// for a binding, LEAVEALONEn for a program. The descriptions come back as well.
TEST_F(LevoraDefTest, DeviceBindingsAndLeftAloneProgramsKeepTheirOwnValues) {
    GlobalSettings.OutputBindings = {{"alsa_output.usb", "USB Headset", 1}, {"hdmi", "HDMI", 4}};
    GlobalSettings.LeftAlonePrograms = {"Music Player", "ゲーム"};
    SaveSettings();
    EXPECT_EQ(*Get("OUTPUTDEVICECOUNT"), RegValue::Dword(2));
    EXPECT_EQ(*Get("OUTPUTDEVICE2"), RegValue::Sz("hdmi"));
    EXPECT_EQ(*Get("OUTPUTDEVICESETTING1"), RegValue::Dword(1));
    EXPECT_EQ(*Get("LEAVEALONE2"), RegValue::Sz("ゲーム"));

    GlobalSettings = {};
    LoadSettings();
    EXPECT_EQ(GlobalSettings.OutputBindings,
              (std::vector<OutputBinding>{{"alsa_output.usb", "USB Headset", 1}, {"hdmi", "HDMI", 4}}));
    EXPECT_EQ(GlobalSettings.LeftAlonePrograms, (std::vector<std::string>{"Music Player", "ゲーム"}));

    // Emptied lists are written as empty, so they do not come back.
    GlobalSettings.OutputBindings.clear();
    GlobalSettings.LeftAlonePrograms.clear();
    SaveSettings();
    LoadSettings();
    EXPECT_TRUE(GlobalSettings.OutputBindings.empty());
    EXPECT_TRUE(GlobalSettings.LeftAlonePrograms.empty());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(LevoraDefTest, HandEditedListsLoadWhatMakesSense) {
    // The count says 3, but only entries 1 and 3 exist.
    Put("OUTPUTDEVICECOUNT", RegValue::Dword(3));
    Put("OUTPUTDEVICE1", RegValue::Sz("speakers"));
    Put("OUTPUTDEVICESETTING1", RegValue::Dword(9)); // no such setting: the first
    // entry 2 is missing altogether and is dropped
    Put("OUTPUTDEVICE3", RegValue::Sz("headset"));
    Put("OUTPUTDEVICESETTING3", RegValue::Dword(2));
    Put("LEAVEALONECOUNT", RegValue::Dword(1000000)); // no endless allocation
    Put("LEAVEALONE1", RegValue::Sz("player"));
    // The setting 9 becomes 0. Bindings whose descriptions are absent load with empty ones. Only
    // the program that is present is read, whatever the count says.
    LoadSettings();
    EXPECT_EQ(GlobalSettings.OutputBindings,
              (std::vector<OutputBinding>{{"speakers", "", 0}, {"headset", "", 2}}));
    EXPECT_EQ(GlobalSettings.LeftAlonePrograms, std::vector<std::string>{"player"});
    // One message names both the corrected setting and the count that did not match.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_THAT(messages_[0], HasSubstr("OUTPUTDEVICESETTING1"));
    EXPECT_THAT(messages_[0], HasSubstr("LEAVEALONECOUNT"));
}
