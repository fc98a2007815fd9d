// Store write-through latency (p50, p99, max of single committed writes) and mirror read cost.
// Targets: p50 <= 30 us, p99 <= 100 us, max <= 1 ms for a write; reads never touch SQLite.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double p50, p99, max;  // microseconds
};

Figures percentiles(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[static_cast<size_t>(q * static_cast<double>(us.size() - 1))]; };
    return {at(0.50), at(0.99), us.back()};
}

void report(const char* what, const Figures& f, bool judged) {
    std::printf("%-44s p50 %8.1f us   p99 %8.1f us   max %9.1f us", what, f.p50, f.p99, f.max);
    if (judged) {
        const bool ok = f.p50 <= 30 && f.p99 <= 100 && f.max <= 1000;
        std::printf("   %s", ok ? "within targets" : "OVER TARGET");
    }
    std::printf("\n");
}

template <typename Write>
Figures timeWrites(int count, Write&& write) {
    std::vector<double> us;
    us.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto t0 = Clock::now();
        write(i);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return percentiles(std::move(us));
}

std::unique_ptr<pz::Store> openIn(const std::string& dir, const char* name, bool fullSync) {
    auto store = pz::Store::open(
        {dir + "/" + name, fullSync, [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); }});
    if (!store) {
        std::fprintf(stderr, "cannot open a store in %s\n", dir.c_str());
        std::exit(1);
    }
    return store;
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/pz_store_bench_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    constexpr int kWrites = 10000;

    {
        auto store = openIn(dir, "normal.db", false);
        for (int i = 0; i < 100; ++i) store->setInt("warmup", i);  // page cache, statement plans
        store->checkpoint();
        report("10000 int writes, one key (NORMAL)",
               timeWrites(kWrites, [&](int i) { store->setInt("AltinToplam_KayitDosyasi", i); }), true);
        report("10000 int writes, 100 keys (NORMAL)",
               timeWrites(kWrites, [&](int i) { store->setInt("key" + std::to_string(i % 100), i); }), true);
        const auto t0 = Clock::now();
        store->checkpoint();
        std::printf("%-44s %8.1f ms\n", "checkpoint + last good copy, 20000 writes",
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());

        // What a scene load pays: a checkpoint after a level's worth of writes.
        std::vector<double> ms;
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 100; ++i) store->setInt("key" + std::to_string(i), round + i);
            const auto c0 = Clock::now();
            store->checkpoint();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - c0).count());
        }
        const Figures c = percentiles(ms);
        std::printf("%-44s p50 %8.2f ms   max %8.2f ms\n", "checkpoint + last good copy, 100 writes", c.p50, c.max);

        constexpr int kReads = 10'000'000;
        long long sum = 0;
        const auto r0 = Clock::now();
        for (int i = 0; i < kReads; ++i) {
            sum += store->getInt("AltinToplam_KayitDosyasi");
            benchmark::DoNotOptimize(sum);
        }
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - r0).count() / kReads;
        std::printf("%-44s %8.1f ns per read (101 keys)\n", "mirror read getInt", ns);
    }
    {
        auto store = openIn(dir, "full.db", true);
        report("1000 int writes, one key (FULL, fsync each)",
               timeWrites(1000, [&](int i) { store->setInt("AltinToplam_KayitDosyasi", i); }), false);
    }

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
