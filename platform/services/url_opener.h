#pragma once
// Opens an address in the system's browser or store app through SDL_OpenURL (never a shell).
// Only web and store addresses are opened. Headless runs (no video, or PZ_HEADLESS set) only
// record and log what would have been opened.
#include <string>
#include <vector>

namespace pz {

class UrlOpener {
  public:
    /// http://, https:// and market:// addresses; anything else is refused and logged.
    /// Returns whether the address was accepted. The outcome of the opening is not examined.
    static bool open(const std::string& url);
    /// Addresses accepted since the last clear(), oldest first.
    static const std::vector<std::string>& opened();
    static void clear();
    /// Overrides the headless guess (tests, or a windowed run that must not open a browser).
    static void setHeadless(bool headless);
    static bool headless();
    static bool isOpenable(const std::string& url);
    /// The umask the process started with, given back to the opener's child (the game keeps a
    /// stricter one for its own files).
    static void setChildUmask(unsigned mask);
};

}  // namespace pz
