// Durability across a kill, and recovery from damaged, truncated and empty files.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;

class StoreRecovery : public StoreFixture {
  protected:
    // A child process opens the store, writes one key and is killed the moment set returns.
    void writeInChildThenKill(const std::string& key, int value, bool fullSync) {
        StoreFixture::writeInChildThenKill([&](pz::Store& s) { return s.setInt(key, value); }, fullSync);
    }

    // A store with enough rows to span several pages, checkpointed into the file.
    void fillStore(int count) {
        auto store = open();
        ASSERT_TRUE(store);
        for (int i = 0; i < count; ++i) {
            store->setString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
        }
        store->setInt("AltinToplam_KayitDosyasi", 300);
    }

    void expectSetAside() {
        EXPECT_EQ(filesStartingWith("save.db.broken-").size(), 1u);
        EXPECT_TRUE(logged("failed its check"));
        EXPECT_TRUE(logged("kept the damaged file as " + path_ + ".broken-"));
    }
};

TEST_F(StoreRecovery, CommittedWriteSurvivesSigkill) {
    for (bool fullSync : {false, true}) {
        SCOPED_TRACE(fullSync);
        {
            auto store = open(fullSync);
            ASSERT_TRUE(store->setInt("AltinToplam_KayitDosyasi", 300));
        }
        writeInChildThenKill("AltinToplam_KayitDosyasi", 301, fullSync);
        writeInChildThenKill("ReklamKayit", 3, fullSync);
        EXPECT_TRUE(fs::exists(path_ + "-wal"));  // killed before any checkpoint or close
        auto store = open(fullSync);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getInt("AltinToplam_KayitDosyasi"), 301);
        EXPECT_EQ(store->getInt("ReklamKayit"), 3);
        EXPECT_TRUE(log_.empty());
        store->deleteAll();
    }
}

TEST_F(StoreRecovery, GarbageFileIsKeptAsideAndStoreStartsEmpty) {
    const std::string garbage = "this is not a database, just some text a tool left here\n";
    writeFile(path_, garbage);
    auto store = open();
    ASSERT_TRUE(store);
    expectSetAside();
    EXPECT_TRUE(logged("starting empty"));
    EXPECT_TRUE(store->entries().empty());
    EXPECT_EQ(store->getInt("AltinToplam_KayitDosyasi"), 0);

    const auto broken = filesStartingWith("save.db.broken-");
    ASSERT_EQ(broken.size(), 1u);
    std::ifstream in(dir_ + "/" + broken[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);  // nothing lost

    ASSERT_TRUE(store->setInt("AltinToplam_KayitDosyasi", 5));
    store.reset();
    log_.clear();
    EXPECT_EQ(open()->getInt("AltinToplam_KayitDosyasi"), 5);
    EXPECT_TRUE(log_.empty());
}

struct Damage {
    const char* name;
    std::function<void(StoreFixture&, const std::string&)> apply;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class StoreDamage : public StoreRecovery, public ::testing::WithParamInterface<Damage> {};

// The last checkpoint's values come back whatever happened to the file after it.
TEST_P(StoreDamage, RecoversTheLastGoodCopy) {
    fillStore(200);
    {
        auto store = open();
        ASSERT_TRUE(store->checkpoint());
        EXPECT_TRUE(fs::exists(store->lastGoodPath()));
        EXPECT_EQ(fs::file_size(path_ + "-wal"), 0u);    // truncated by the checkpoint
        store->setInt("AltinToplam_KayitDosyasi", 999);  // after the copy: lost with the file
    }
    GetParam().apply(*this, path_);
    auto store = open();
    ASSERT_TRUE(store);
    expectSetAside();
    EXPECT_TRUE(logged("restored the last good copy"));
    EXPECT_EQ(store->getInt("AltinToplam_KayitDosyasi"), 300);
    EXPECT_EQ(store->getString("key199"), std::string(200, 'a' + 199 % 26));
    EXPECT_EQ(store->entries().size(), 201u);
    EXPECT_TRUE(fs::exists(store->lastGoodPath()));  // restored from a copy, still there

    ASSERT_TRUE(store->setInt("AltinToplam_KayitDosyasi", 301));
    store.reset();
    log_.clear();
    EXPECT_EQ(open()->getInt("AltinToplam_KayitDosyasi"), 301);
    EXPECT_TRUE(log_.empty());
}

TEST_P(StoreDamage, WithoutALastGoodCopyStartsEmpty) {
    fillStore(200);
    GetParam().apply(*this, path_);
    auto store = open();
    ASSERT_TRUE(store);
    expectSetAside();
    EXPECT_TRUE(logged("starting empty"));
    EXPECT_TRUE(store->entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreDamage,
    ::testing::Values(
        Damage{"BadHeader", [](StoreFixture& f, const std::string& p) { f.scribble(p, 0, 16); }},
        Damage{"DamagedPage", [](StoreFixture& f, const std::string& p) { f.scribble(p, 4096, 64); }},
        Damage{"TruncatedHalf", [](StoreFixture&, const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        Damage{"TruncatedToPageOne", [](StoreFixture&, const std::string& p) { fs::resize_file(p, 4096); }},
        Damage{"TruncatedInHeader", [](StoreFixture&, const std::string& p) { fs::resize_file(p, 60); }},
        Damage{"Garbage", [](StoreFixture& f, const std::string& p) { f.writeFile(p, std::string(8192, '\x7f')); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreRecovery, ZeroByteFileIsAFreshStore) {
    writeFile(path_, "");
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(filesStartingWith("save.db.broken-").empty());
    EXPECT_TRUE(log_.empty());
    ASSERT_TRUE(store->setInt("level", 1));
    store.reset();
    EXPECT_EQ(open()->getInt("level"), 1);
}

// A store emptied to zero bytes where a last good copy exists had data: bring it back.
TEST_F(StoreRecovery, ZeroByteFileWithALastGoodCopyRestoresIt) {
    {
        auto store = open();
        store->setInt("1", 4);
        ASSERT_TRUE(store->checkpoint());
    }
    writeFile(path_, "");
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("1"), 4);
    EXPECT_TRUE(logged("is empty though a last good copy exists"));
    EXPECT_TRUE(logged("restored the last good copy"));
}

// A WAL left beside a damaged file must go aside with it, not be replayed into the copy.
TEST_F(StoreRecovery, WalOfTheDamagedFileGoesAsideWithIt) {
    {
        auto store = open();
        store->setInt("AltinToplam_KayitDosyasi", 300);
        ASSERT_TRUE(store->checkpoint());
    }
    writeInChildThenKill("AltinToplam_KayitDosyasi", 555, false);
    ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
    scribble(path_, 0, 16);
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("AltinToplam_KayitDosyasi"), 300);
    const auto broken = filesStartingWith("save.db.broken-");
    ASSERT_EQ(broken.size(), 2u);  // the file and its WAL
    EXPECT_TRUE(fs::exists(dir_ + "/" + std::min(broken[0], broken[1]) + "-wal"));
}

TEST_F(StoreRecovery, DamagedLastGoodCopyIsNotUsed) {
    {
        auto store = open();
        store->setInt("AltinToplam_KayitDosyasi", 300);
        ASSERT_TRUE(store->checkpoint());
    }
    scribble(path_, 0, 16);
    scribble(path_ + ".lastgood", 0, 16);
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(logged("the last good copy " + path_ + ".lastgood failed its check"));
    EXPECT_TRUE(logged("starting empty"));
    EXPECT_TRUE(store->entries().empty());
    // Set aside beside the damaged file, never written over.
    EXPECT_FALSE(fs::exists(path_ + ".lastgood"));
    EXPECT_EQ(filesStartingWith("save.db.lastgood.broken-").size(), 1u);
    ASSERT_TRUE(store->setInt("x", 1));
    ASSERT_TRUE(store->checkpoint());
    store.reset();
    scribble(path_, 0, 16);
    EXPECT_EQ(open()->getInt("x"), 1);
}

TEST_F(StoreRecovery, NoFolderMeansNoStoreAndALogLine) {
    path_ = dir_ + "/missing/save.db";
    EXPECT_EQ(open(), nullptr);
    EXPECT_TRUE(logged("cannot open " + path_));
}

}  // namespace
