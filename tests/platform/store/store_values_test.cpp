// Typed values, defaults, deletes and persistence of the store.

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "store_fixture.h"

namespace {

using StoreValues = StoreFixture;

TEST_F(StoreValues, AbsentKeysReadTheirDefaultsAndWrongTypesToo) {
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setInt("i", 7));
    ASSERT_TRUE(store->setFloat("f", 2.5f));
    ASSERT_TRUE(store->setString("s", "metin"));

    struct Case {
        const char* key;
        int intDef;
        float floatDef;
        const char* stringDef;
        int wantInt;
        float wantFloat;
        const char* wantString;
    };
    const Case cases[] = {
        {"absent", 0, 0.f, "", 0, 0.f, ""},      {"absent", 5, 1.5f, "yok", 5, 1.5f, "yok"},
        {"i", 9, 1.5f, "yok", 7, 1.5f, "yok"},   {"f", 9, 1.5f, "yok", 9, 2.5f, "yok"},
        {"s", 9, 1.5f, "yok", 9, 1.5f, "metin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getInt(c.key, c.intDef), c.wantInt);
        EXPECT_EQ(store->getFloat(c.key, c.floatDef), c.wantFloat);
        EXPECT_EQ(store->getString(c.key, c.stringDef), c.wantString);
    }
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_EQ(store->getString("absent"), "");
    EXPECT_TRUE(store->hasKey("s"));
    EXPECT_FALSE(store->hasKey("absent"));
}

TEST_F(StoreValues, ValuesSurviveReopenExactly) {
    const float floats[] = {0.1f,
                            -0.0f,
                            1e-45f,  // smallest subnormal
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -123.456f};
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const std::string strings[] = {"", "Ayşe ığüşöçİ", std::string("a\0b", 3), std::string(100000, 'x')};
    {
        auto store = open();
        ASSERT_TRUE(store);
        for (size_t i = 0; i < std::size(floats); ++i) store->setFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(ints); ++i) store->setInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i) store->setString("s" + std::to_string(i), strings[i]);
        store->setFloat("nan", std::nanf(""));
    }
    auto store = open();
    ASSERT_TRUE(store);
    for (size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("f" + std::to_string(i), 42.f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << i;
    }
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store->getInt("i" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(store->getString("s" + std::to_string(i), "def"), strings[i]) << i;
    }
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 1.f)));
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(StoreValues, ChangingTypeOverwritesAndPersists) {
    {
        auto store = open();
        store->setInt("k", 3);
        store->setString("k", "üç");
    }
    auto store = open();
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getString("k"), "üç");
}

TEST_F(StoreValues, TurkishKeysAreDistinctByteForByte) {
    {
        auto store = open();
        store->setInt("ZırhAlma", 1);
        store->setInt("ZirhAlma", 2);
        store->setInt("ZIRHALMA", 3);
        store->setInt("ZırhImage", 4);
        store->setInt("", 5);  // an empty key is a key like any other
    }
    auto store = open();
    EXPECT_EQ(store->getInt("ZırhAlma"), 1);
    EXPECT_EQ(store->getInt("ZirhAlma"), 2);
    EXPECT_EQ(store->getInt("ZIRHALMA"), 3);
    EXPECT_EQ(store->getInt(std::string_view("ZırhAlmaX", 9)), 1);  // a view into a longer text
    EXPECT_EQ(store->getInt(""), 5);
    EXPECT_FALSE(store->hasKey("zırhalma"));
}

TEST_F(StoreValues, DeleteKeyAndDeleteAllPersist) {
    {
        auto store = open();
        store->setInt("AltinToplam_KayitDosyasi", 300);
        store->setInt("FruitToplam_KayitDosyasi", 15);
        store->setString("NickName_KayitDosyasi", "Ayşe");
        ASSERT_TRUE(store->deleteKey("FruitToplam_KayitDosyasi"));
        EXPECT_TRUE(store->deleteKey("never-there"));
        EXPECT_FALSE(store->hasKey("FruitToplam_KayitDosyasi"));
    }
    {
        auto store = open();
        EXPECT_EQ(store->getInt("AltinToplam_KayitDosyasi"), 300);
        EXPECT_FALSE(store->hasKey("FruitToplam_KayitDosyasi"));
        ASSERT_TRUE(store->deleteAll());
        EXPECT_TRUE(store->entries().empty());
        store->setInt("1", 1);  // the store is usable after an erase-all
    }
    auto store = open();
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->getInt("1"), 1);
}

TEST_F(StoreValues, EntriesAreSortedByBytesWithTextValues) {
    auto store = open();
    store->setString("b", "iki");
    store->setFloat("a", 0.1f);
    store->setInt("Z", -4);
    store->setInt("ı", 1);  // 0xC4 0xB1 sorts after every ASCII key
    const auto entries = store->entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "Z");
    EXPECT_EQ(entries[0].type, 0);
    EXPECT_EQ(entries[0].value, "-4");
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].type, 1);
    EXPECT_EQ(entries[1].value, "0.1");
    EXPECT_EQ(entries[2].value, "iki");
    EXPECT_EQ(entries[2].type, 2);
    EXPECT_EQ(entries[3].key, "ı");
}

// Another writer holds the file's write lock (a second copy of the game): writes must say they
// failed, and what the game reads must stay what the file holds.
TEST_F(StoreValues, FailedWritesAreLoggedAndLeaveMemoryMatchingTheFile) {
    auto store = open();
    ASSERT_TRUE(store->setInt("gold", 10));
    ASSERT_TRUE(store->setString("nick", "Can"));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store->setInt("gold", 11));
    EXPECT_FALSE(store->setInt("new", 1));
    EXPECT_FALSE(store->deleteKey("nick"));
    EXPECT_FALSE(store->deleteAll());
    EXPECT_EQ(store->getInt("gold"), 10);
    EXPECT_FALSE(store->hasKey("new"));
    EXPECT_EQ(store->getString("nick"), "Can");
    EXPECT_TRUE(logged("could not write \"gold\""));
    EXPECT_TRUE(logged("could not delete"));

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store->setInt("gold", 12));
    store.reset();
    store = open();
    EXPECT_EQ(store->getInt("gold"), 12);
    EXPECT_FALSE(store->hasKey("new"));
    EXPECT_EQ(store->getString("nick"), "Can");
}

// Several changes at once: all of them land, or none does, in the file and in memory alike.
TEST_F(StoreValues, ChangesAppliedTogetherLandTogetherOrNotAtAll) {
    auto store = open();
    ASSERT_TRUE(store->setInt("gold", 10));
    ASSERT_TRUE(store->setInt("pending", 20));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->apply({{"gold", 30}, {"pending", std::nullopt}}));
    EXPECT_EQ(store->getInt("gold"), 10);
    EXPECT_EQ(store->getInt("pending"), 20);
    EXPECT_TRUE(logged("could not write 2 changes together"));
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(store->apply({{"gold", 30}, {"pending", std::nullopt}}));
    EXPECT_FALSE(store->hasKey("pending"));
    store.reset();
    store = open();
    EXPECT_EQ(store->getInt("gold"), 30);
    EXPECT_FALSE(store->hasKey("pending"));
}

// Rows no write of ours makes (edited by hand, another version): ignored and logged, not fatal.
TEST_F(StoreValues, RowsThatDoNotFitTheirTypeAreSkipped) {
    open().reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO kv VALUES('big', 0, 9999999999);"
                           "INSERT INTO kv VALUES('odd', 7, 1);"
                           "INSERT INTO kv VALUES('textint', 0, 'abc');"
                           "INSERT INTO kv VALUES('fine', 0, 5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->hasKey("big"));
    EXPECT_FALSE(store->hasKey("odd"));
    EXPECT_FALSE(store->hasKey("textint"));
    EXPECT_EQ(store->getInt("fine"), 5);
    EXPECT_TRUE(logged("ignored key \"big\""));
    EXPECT_TRUE(filesStartingWith("save.db.broken-").empty());
}

// The commit count tells a copy of the file (the browser's storage) that it is behind: one step
// for each write or batch that reached the file, none for a batch that did not.
TEST_F(StoreValues, CommitsCountWhatReachedTheFile) {
    auto store = open();
    ASSERT_TRUE(store);
    const uint64_t start = store->commits();
    ASSERT_TRUE(store->setInt("a", 1));
    ASSERT_TRUE(store->setString("b", "iki"));
    EXPECT_EQ(store->commits(), start + 2);
    ASSERT_TRUE(store->apply({{"c", pz::StoreValue{3}}, {"a", std::nullopt}}));
    EXPECT_EQ(store->commits(), start + 3) << "a batch is one commit";
    ASSERT_TRUE(store->deleteKey("b"));
    ASSERT_TRUE(store->deleteAll());
    EXPECT_EQ(store->commits(), start + 5);
}

// In one batch the last change to a key wins, also when it puts back the stored value or deletes a
// key the batch had just set: in memory and in the file.
TEST_F(StoreValues, InABatchTheLastChangeToAKeyWins) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->setInt("gold", 1));
        ASSERT_TRUE(store->apply({{"gold", 5},
                                  {"gold", 1},
                                  {"new", 2},
                                  {"new", std::nullopt},
                                  {"skin", std::string("Can")},
                                  {"skin", std::string("Ali")}}));
        EXPECT_EQ(store->getInt("gold"), 1);
        EXPECT_FALSE(store->hasKey("new"));
        EXPECT_EQ(store->getString("skin"), "Ali");
    }
    auto again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getInt("gold"), 1);
    EXPECT_FALSE(again->hasKey("new"));
    EXPECT_EQ(again->getString("skin"), "Ali");
}

}  // namespace
