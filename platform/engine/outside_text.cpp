#include "platform/engine/outside_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pz {

bool readCapped(const std::string& path, size_t maxBytes, std::string& out, std::string& err) {
    out.clear();
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) {
        err = path + ": cannot open the file (" + std::strerror(errno) + ")";
        return false;
    }
    char buf[64 * 1024];
    while (true) {
        size_t n = std::fread(buf, 1, sizeof buf, f.get());
        if (n == 0) break;
        if (out.size() + n > maxBytes) {
            out.clear();
            err = path + ": larger than " + std::to_string(maxBytes / kMiB) + " MiB, not read";
            return false;
        }
        out.append(buf, n);
    }
    if (std::ferror(f.get())) {
        out.clear();
        err = path + ": cannot read the file (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace pz
