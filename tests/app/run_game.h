#pragma once
// Runs the real game binary and captures what it prints.
#include <array>
#include <cstdio>
#include <string>

namespace pz::test {

struct RunResult {
    int status = -1;
    std::string out;  // stdout and stderr
    /// The "state <hash>" line's hash, empty when missing.
    std::string state() const {
        size_t p = out.rfind("state ");
        return p == std::string::npos ? std::string() : out.substr(p + 6, 16);
    }
};

/// `env`: more VAR=value words before the command.
inline RunResult runGame(const std::string& args, const std::string& env = "") {
    std::string cmd =
        "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + env + " " PZ_BINARY_DIR "/bin/pilot-zarvok " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace pz::test
