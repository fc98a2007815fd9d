#include "platform/store/store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace pz::store_files {

namespace fs = std::filesystem;

namespace {

bool fsyncPath(const std::string& path, bool directory, std::string& err) {
    const int fd = ::open(path.c_str(), directory ? (O_RDONLY | O_DIRECTORY) : O_RDWR);
    if (fd < 0) {
        err = "cannot open " + path + " to sync it: " + std::strerror(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) {
        err = "fsync of " + path + " failed: " + std::strerror(errno);
    }
    ::close(fd);
    return ok;
}

std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

}  // namespace

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

long long fileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

void removeWithCompanions(const std::string& path) {
    std::error_code ec;
    // "-journal": VACUUM INTO writes its target through a rollback journal, which a kill
    // during the copy leaves behind; a later copy to the same name would take it as hot.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(path + suffix, ec);
    }
}

std::string brokenName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".broken-" + stamp;
    std::string name = base;
    for (int n = 2; exists(name) || exists(name + "-wal"); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

bool setAside(const std::string& path, std::string& movedTo, std::string& err) {
    movedTo = brokenName(path);
    std::error_code ec;
    const bool mainExists = exists(path);
    if (mainExists) {
        fs::rename(path, movedTo, ec);
        if (ec) {
            err = "cannot rename " + path + " to " + movedTo + ": " + ec.message();
            return false;
        }
        makePrivate(movedTo);
    }
    if (fileSize(path + "-wal") == 0) {
        fs::remove(path + "-wal", ec);  // holds nothing
    } else if (exists(path + "-wal")) {
        fs::rename(path + "-wal", movedTo + "-wal", ec);
        if (ec) {
            err = "cannot rename " + path + "-wal aside: " + ec.message();
            return false;
        }
        makePrivate(movedTo + "-wal");
        if (!mainExists) movedTo += "-wal";  // the WAL is all there was
    }
    fs::remove(path + "-shm", ec);
    std::string syncErr;
    fsyncPath(folderOf(path), true, syncErr);  // best effort: the names are already changed
    return true;
}

std::string notADatabase(const std::string& path) {
    const long long size = fileSize(path);
    if (size <= 0) return {};
    static constexpr char kHeader[16] = "SQLite format 3";  // its 16th byte is the NUL
    char head[16] = {};
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return {};  // SQLite says why it cannot read it
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got < static_cast<ssize_t>(sizeof head)) return "only " + std::to_string(size) + " bytes, no database header";
    if (std::memcmp(head, kHeader, sizeof head) != 0) return "no database header";
    return {};
}

void createPrivate(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

void makePrivate(const std::string& path) { ::chmod(path.c_str(), 0600); }

CounterFile::~CounterFile() { close(); }

void CounterFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::optional<uint64_t> CounterFile::read() const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buf[32] = {};
    const ssize_t got = ::pread(fd, buf, sizeof buf - 1, 0);
    ::close(fd);
    if (got <= 0) return std::nullopt;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(buf, &end, 10);
    if (end == buf || *end != '\n') return std::nullopt;  // a torn or foreign file tells nothing
    return n;
}

bool CounterFile::write(uint64_t n) {
    if (fd_ < 0) {
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return false;
        ::fchmod(fd_, 0600);
    }
    // Fixed width, so an overwrite never leaves digits of a longer count behind.
    char buf[22];
    std::snprintf(buf, sizeof buf, "%020llu\n", static_cast<unsigned long long>(n));
    return ::pwrite(fd_, buf, 21, 0) == 21;
}

bool replaceDurably(const std::string& from, const std::string& to, std::string& err) {
    if (!fsyncPath(from, false, err)) return false;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        err = "cannot rename " + from + " to " + to + ": " + ec.message();
        return false;
    }
    return fsyncPath(folderOf(to), true, err);
}

bool copyDurably(const std::string& from, const std::string& to, std::string& err) {
    const std::string tmp = to + ".tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    makePrivate(tmp);
    if (ec) {
        err = "cannot copy " + from + " to " + tmp + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    fs::remove(to + "-wal", ec);
    fs::remove(to + "-shm", ec);
    if (!replaceDurably(tmp, to, err)) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace pz::store_files
