#pragma once
// A temporary folder per test, the store's log lines, and helpers to damage files.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/store.h"

class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pz_store_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/save.db";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::unique_ptr<pz::Store> open(bool fullSync = false) {
        return pz::Store::open({path_, fullSync, [this](const std::string& l) { log_.push_back(l); }});
    }

    // A child process opens the store, runs `writes` and is killed the moment they return, as
    // a player's game killed mid-run. Fails the test unless the writes succeeded and the child
    // died by the signal.
    void writeInChildThenKill(const std::function<bool(pz::Store&)>& writes, bool fullSync = false) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto store = pz::Store::open({path_, fullSync, {}});
            const char ok = store && writes(*store) ? '1' : '0';
            if (write(fds[1], &ok, 1) != 1) _exit(2);
            for (;;) pause();
        }
        close(fds[1]);
        char ok = 0;
        ASSERT_EQ(read(fds[0], &ok, 1), 1);
        close(fds[0]);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(ok, '1');
    }

    bool logged(const std::string& part) const {
        for (const std::string& l : log_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // Names in the folder that start with `prefix` (e.g. "save.db.broken-").
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        }
        return out;
    }

  public:
    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Overwrites `count` bytes at `offset` with a repeating pattern.
    static void scribble(const std::string& path, long offset, long count) {
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(offset);
        for (long i = 0; i < count; ++i) f.put(static_cast<char>(0xA5 ^ (i * 31)));
    }

    static void zero(const std::string& path, long offset, long count) {
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(offset);
        f << std::string(static_cast<size_t>(count), '\0');
    }

  protected:
    std::string dir_;
    std::string path_;
    std::vector<std::string> log_;
};
