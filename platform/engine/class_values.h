#pragma once
// Class-wide values (static members the game names, such as Ninja::altin) register a reset here,
// so a test can simulate a fresh start of the app.
#include <functional>

namespace pz {

class ClassValues {
  public:
    /// Registers a reset; returns true so it can initialise a static: `static bool r = ClassValues::add(...)`.
    static bool add(std::function<void()> reset);
    static void resetAll();
};

}  // namespace pz
