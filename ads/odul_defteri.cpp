#include "ads/odul_defteri.h"

#include <string>

#include "core/amount_table.h"
#include "core/notice.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "core/text_table.h"
#include "platform/engine/class_values.h"
#include "platform/engine/fault_points.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"

namespace reward_ledger {
namespace {

struct Satir {
    const keys::IntKey& bekleyen;
    const keys::IntKey& toplam;
    const char* ad;
};

Satir satir(Kind t) {
    if (t == Kind::Altin) return {keys::OdulBekleyenAltin, keys::AltinToplam, "gold"};
    return {keys::OdulBekleyenKursun, keys::NinjakursunToplam, "bullets"};
}

// Rewards whose pending record could not be written (a full disk): kept for this run and
// recorded at the next chance, so a failed write never drops a reward.
int bellekte[2] = {0, 0};
const bool sifirla = pz::ClassValues::add([] { bellekte[0] = bellekte[1] = 0; });

int& bellekteki(Kind t) { return bellekte[t == Kind::Altin ? 0 : 1]; }

// Moves what only memory holds into the pending record; true when nothing is left in memory.
bool kaydet(Kind t, const Satir& s) {
    int& m = bellekteki(t);
    if (m == 0) return true;
    pz::Store* store = pz::Prefs::store();
    if (!store || !store->saving() || !store->setInt(s.bekleyen.name, saturatingAdd(s.bekleyen.get(), m))) return false;
    m = 0;
    return true;
}

// The pending amount onto the total and the record gone, together; true once paid. Without a
// store (or when the transaction fails) the record stays for the next chance.
bool kapat(const Satir& s, int& toplam) {
    int bekleyen = s.bekleyen.get();
    toplam = s.toplam.get();
    if (bekleyen == 0) return true;
    pz::Store* store = pz::Prefs::store();
    if (!store || !store->saving()) return false;
    int yeni = saturatingAdd(toplam, bekleyen);
    if (!store->apply({{std::string(s.toplam.name), yeni}, {std::string(s.bekleyen.name), std::nullopt}})) {
        pz::log(std::string("reward ledger: ") + s.ad + " stay pending; the payment did not go through");
        return false;
    }
    toplam = yeni;
    return true;
}

}  // namespace

int videoReward(Kind tur) {
    auto n = tur == Kind::Altin ? amounts::get("ads/rewards.json", "video_gold", "gold")
                                : amounts::get("ads/rewards.json", "video_bullets", "bullets");
    return n.value_or(0);
}

int pay(Kind tur, int miktar) {
    Satir s = satir(tur);
    if (miktar <= 0) {
        // A refused rewards file pays nothing, and says nothing about "+0".
        pz::log(std::string("reward ledger: no ") + s.ad + " to pay (see assets/ads/rewards.json)");
        return s.toplam.get();
    }
    // Recorded first: from here on the reward survives a kill. A record that cannot be written
    // stays in memory, pending, and is retried.
    addTo(bellekteki(tur), miktar);
    bool kayitli = kaydet(tur, s);
    // A kill here leaves the record for the next start to pay, once.
    if (kayitli) pz::faults::reached(pz::faults::kRewardRecorded);
    // Paid, and the record cleared in the same transaction.
    const int once = s.toplam.get();
    int toplam = once;
    if (!kayitli || !kapat(s, toplam)) {
        // Not paid yet: the player is told so, and never sees it as paid.
        pz::log(std::string("reward ledger: ") + std::to_string(miktar) + " " + s.ad + " kept pending (" +
                (kayitli ? "recorded, not yet paid" : "not even recorded: held in memory") + ")");
        Notice::show(texts::secili("ads", "reward_pending"));
        return toplam;
    }
    // The running total follows by the same step once the store holds it.
    if (tur == Kind::Altin) addTo(NinjaTotals::altin, static_cast<long long>(toplam) - once);
    // The player sees what the video paid.
    Notice::show(texts::secili("ads", tur == Kind::Altin ? "reward_gold" : "reward_bullets", miktar));
    return toplam;
}

void payPending() {
    for (Kind t : {Kind::Altin, Kind::Kursun}) {
        Satir s = satir(t);
        kaydet(t, s);
        int bekleyen = s.bekleyen.get();
        if (bekleyen == 0) continue;
        int toplam = 0;
        if (kapat(s, toplam))
            pz::log("reward ledger: paid " + std::to_string(bekleyen) + " " + s.ad + " left pending by the last run");
    }
}

}  // namespace reward_ledger
