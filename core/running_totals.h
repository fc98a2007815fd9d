#pragma once
// Totals the game keeps in memory beside the save while it runs, shared by every scene.
// They start at 0 with the app and survive scene loads; erasing the store leaves them as they
// are until one of their loaders reads the store again. The flying hero `Ninja` derives from
// this, so `Ninja::altin` and `NinjaTotals::altin` are the same value.
struct NinjaTotals {
    static int altin;
    static int fruit;
    static int LevelBitirme;
};

/// The platform heroes' bullet counts. `Ninja1` and `Ninjaorj` derive from these, so
/// `Ninja1::Ninjakursun` is this value; the ad rewards raise it without knowing the heroes.
struct Ninja1Totals {
    static int Ninjakursun;
};
struct NinjaorjTotals {
    static int Ninjakursun;
};

/// The play scene's money for the rifle shop; coins raise it, the shop stores it. The shop's
/// `GameControlScript` reads and writes this same value.
struct GameControlTotals {
    static int moneyAmount;
};

/// `total + step` held to int's range: a total stops at 2^31-1 (or -2^31) instead of wrapping.
/// The step is wide so that a charge (`-price`) of any int is one too.
int saturatingAdd(int total, long long step);
/// `total += step` through saturatingAdd: every change to a running or stored total, pickups
/// and charges included, goes through here.
inline void addTo(int& total, long long step) { total = saturatingAdd(total, step); }
