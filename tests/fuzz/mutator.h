#pragma once
// Seeded mutations of data files: byte-level damage for any file, and for JSON files changes of
// one value at a time towards what crafted files hold (extreme and wrong-typed numbers, deep
// nesting, unknown keys, dropped keys, copied subtrees).
#include <cstdint>
#include <random>
#include <string>

namespace pz::fuzz {

class Mutator {
  public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    /// A mutated copy of `text`; `json` says whether structure-aware changes may be used.
    std::string mutate(const std::string& text, bool json);
    /// A short word for the mutation last made, for the report.
    const std::string& last() const { return last_; }

    uint64_t below(uint64_t n) { return n ? rng_() % n : 0; }

  private:
    std::string bytes(std::string s);
    std::string lines(std::string s);
    std::string jsonValue(const std::string& s);

    std::mt19937_64 rng_;
    std::string last_;
};

}  // namespace pz::fuzz
