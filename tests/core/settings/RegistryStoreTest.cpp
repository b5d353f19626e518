/*
 * Tests RegistryStore, which reads and writes named values by section and name, with defaults,
 * over a registry backend. Each store here runs on a MemoryRegistryBackend whose shared Storage
 * outlives the store. The test can put a value straight into the document, open a store, and after
 * the store closes see what it wrote, how many times it wrote (writes), and whether writing was
 * refused (failWrites). Sections are subkeys of the root key. Changes reach the backend only when
 * the store closes. Problems are collected as Issues rather than thrown.
 */
#include "core/settings/RegistryStore.h"

#include <gtest/gtest.h>

#include <optional>

using namespace levora;

namespace {

const std::string kSection = std::string(kLevoraRegistryKey) + "\\SETTING";

// Every Open builds a fresh store over the same storage. Put and Get go to the value "V" in
// SETTING directly, bypassing any store.
struct Store {
    std::shared_ptr<MemoryRegistryBackend::Storage> storage =
        std::make_shared<MemoryRegistryBackend::Storage>();
    RegistryStore Open() const { return RegistryStore(std::make_unique<MemoryRegistryBackend>(storage)); }
    void Put(const RegValue& value) const { storage->document.Set(kSection, "V", value); }
    const RegValue* Get() const { return storage->document.Find(kSection, "V"); }
};

// A REG_BINARY value, which neither integer nor text reading accepts.
const RegValue kBinary = RegValue::Raw(kRegBinary, {1, 0, 0, 0});

} // namespace

// A DWORD is read as signed 32-bit, so 0xFFFFFFEC gives -20. Text must be decimal, with an
// optional sign and no spaces or hex prefix, and must fit in int32: "-2147483648" is read,
// "2147483648" is not. Everything else gives the default. A bool is nonzero under the same rules,
// so an unreadable value gives its default too.
TEST(RegistryStore, ReadsIntegersAndBoolsFromDwordOrDecimalText) {
    struct Case {
        std::optional<RegValue> stored;
        std::int32_t integer; // read with default 99
        bool boolDefaultFalse;
        bool boolDefaultTrue;
    };
    const Case cases[] = {
        {std::nullopt, 99, false, true},
        {RegValue::Dword(1), 1, true, true},
        {RegValue::Dword(0), 0, false, false},
        {RegValue::Dword(0xFFFFFFEC), -20, true, true},
        {RegValue::Sz("5"), 5, true, true},
        {RegValue::Sz("0"), 0, false, false},
        {RegValue::Sz("-20"), -20, true, true},
        {RegValue::Sz("+7"), 7, true, true},
        {RegValue::Sz("-2147483648"), -2147483647 - 1, true, true},
        {RegValue::Sz("yes"), 99, false, true},
        {RegValue::Sz(""), 99, false, true},
        {RegValue::Sz(" 5"), 99, false, true},
        {RegValue::Sz("0x10"), 99, false, true},
        {RegValue::Sz("2147483648"), 99, false, true},
        {kBinary, 99, false, true},
    };
    for (const Case& c : cases) {
        Store store;
        if (c.stored) {
            store.Put(*c.stored);
        }
        RegistryStore ini = store.Open();
        SCOPED_TRACE(c.integer);
        EXPECT_EQ(ini.ReadInteger("SETTING", "V", 99), c.integer);
        EXPECT_EQ(ini.ReadBool("SETTING", "v", false), c.boolDefaultFalse); // any letter case
        EXPECT_EQ(ini.ReadBool("SETTING", "V", true), c.boolDefaultTrue);
    }
}

// Only text supplies a string. A DWORD gives the default, not its number written as text.
TEST(RegistryStore, ReadsStringsOnlyFromText) {
    Store store;
    store.Put(RegValue::Sz("Ctrl+M"));
    EXPECT_EQ(store.Open().ReadString("SETTING", "V", "d"), "Ctrl+M");
    EXPECT_EQ(store.Open().ReadString("SETTING", "missing", "d"), "d");
    store.Put(RegValue::Dword(3));
    EXPECT_EQ(store.Open().ReadString("SETTING", "V", "d"), "d");
}

// The integer read and the bool read of one binary value add a single issue between them. The
// issue records the section, the name and the registry type found.
TEST(RegistryStore, NamesAValueOfAnUnexpectedTypeOnce) {
    Store store;
    store.Put(kBinary);
    RegistryStore ini = store.Open();
    EXPECT_EQ(ini.ReadInteger("SETTING", "V", 4), 4);
    EXPECT_FALSE(ini.ReadBool("SETTING", "V", false));
    ASSERT_EQ(ini.Issues().size(), 1u);
    EXPECT_EQ(ini.Issues()[0].kind, StoreIssue::Kind::UnexpectedType);
    EXPECT_EQ(ini.Issues()[0].section, "SETTING");
    EXPECT_EQ(ini.Issues()[0].name, "V");
    EXPECT_EQ(ini.Issues()[0].type, kRegBinary);
}

// WriteInteger keeps the text form when the stored value is text, so "5" becomes "-20". Otherwise
// it writes a DWORD holding the two's complement of -20, replacing even a binary value. WriteBool
// writes the text "1" in every case.
TEST(RegistryStore, WritesIntegersAsTheStoredValueAlreadyIs) {
    struct Case {
        std::optional<RegValue> stored;
        RegValue afterWriteInteger; // of -20
        RegValue afterWriteBool;    // of true
    };
    const Case cases[] = {
        {std::nullopt, RegValue::Dword(0xFFFFFFEC), RegValue::Sz("1")},
        {RegValue::Dword(5), RegValue::Dword(0xFFFFFFEC), RegValue::Sz("1")},
        {RegValue::Sz("5"), RegValue::Sz("-20"), RegValue::Sz("1")},
        {kBinary, RegValue::Dword(0xFFFFFFEC), RegValue::Sz("1")},
    };
    for (const Case& c : cases) {
        for (const bool asBool : {false, true}) {
            Store store;
            if (c.stored) {
                store.Put(*c.stored);
            }
            {
                RegistryStore ini = store.Open();
                if (asBool) {
                    ini.WriteBool("SETTING", "V", true);
                } else {
                    ini.WriteInteger("SETTING", "V", -20);
                }
            } // closing writes
            ASSERT_NE(store.Get(), nullptr);
            EXPECT_EQ(*store.Get(), asBool ? c.afterWriteBool : c.afterWriteInteger);
        }
    }
}

// Two writes to different sections make one backend write. A second Close returns true without
// writing again.
TEST(RegistryStore, WritesTheStoreOnceAndOnlyWhenSomethingChanged) {
    Store store;
    {
        RegistryStore ini = store.Open();
        ini.WriteString("SETTING", "V", "a");
        ini.WriteInteger("LOUDNESS", "W", 1);
        EXPECT_TRUE(ini.Close());
        EXPECT_TRUE(ini.Close());
    }
    EXPECT_EQ(store.storage->writes, 1);
    // Levora's own key comes first, then the sections in the order first written.
    const auto& keys = store.storage->document.Keys();
    // The root key plus the SETTING and LOUDNESS sections.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].path, kLevoraRegistryKey);
    EXPECT_EQ(keys[1].path, kSection);
    {
        // Writing the value already stored counts as no change, so no second write happens.
        RegistryStore ini = store.Open();
        ini.WriteString("SETTING", "V", "a");
    }
    EXPECT_EQ(store.storage->writes, 1);

    // With the backend refusing writes, Close returns false and records exactly one WriteFailed
    // issue.
    store.storage->failWrites = true;
    RegistryStore ini = store.Open();
    ini.WriteString("SETTING", "V", "b");
    EXPECT_FALSE(ini.Close());
    ASSERT_EQ(ini.Issues().size(), 1u);
    EXPECT_EQ(ini.Issues()[0].kind, StoreIssue::Kind::WriteFailed);
}
