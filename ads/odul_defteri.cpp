#include "ads/odul_defteri.h"

#include <string>

#include "core/amount_table.h"
#include "core/notice.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "core/text_table.h"
#include "platform/engine/fault_points.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"

namespace odul_defteri {
namespace {

struct Satir {
    const keys::IntKey& bekleyen;
    const keys::IntKey& toplam;
    const char* ad;
};

Satir satir(Tur t) {
    if (t == Tur::Altin) return {keys::OdulBekleyenAltin, keys::AltinToplam, "gold"};
    return {keys::OdulBekleyenKursun, keys::NinjakursunToplam, "bullets"};
}

// The pending amount onto the total and the record gone, together. Without a store (or when
// the transaction fails) the record stays for the next start.
int kapat(const Satir& s) {
    int bekleyen = s.bekleyen.get();
    int toplam = s.toplam.get();
    if (bekleyen == 0) return toplam;
    pz::Store* store = pz::Prefs::store();
    if (!store) return toplam;
    int yeni = saturatingAdd(toplam, bekleyen);
    if (!store->apply({{std::string(s.toplam.name), yeni}, {std::string(s.bekleyen.name), std::nullopt}})) {
        pz::log(std::string("reward ledger: ") + s.ad + " stay pending; the payment did not go through");
        return toplam;
    }
    return yeni;
}

}  // namespace

int videoOdulu(Tur tur) {
    auto n = tur == Tur::Altin ? amounts::get("ads/rewards.json", "video_gold", "gold")
                               : amounts::get("ads/rewards.json", "video_bullets", "bullets");
    return n.value_or(0);
}

int ode(Tur tur, int miktar) {
    Satir s = satir(tur);
    // Recorded first: from here on the reward survives a kill.
    s.bekleyen.add(miktar);
    // A kill here leaves the record for the next start to pay, once.
    pz::faults::reached(pz::faults::kRewardRecorded);
    // Paid, and the record cleared in the same transaction.
    int toplam = kapat(s);
    // The player sees what the video paid.
    Notice::show(metin::secili("ads", tur == Tur::Altin ? "reward_gold" : "reward_bullets", miktar));
    return toplam;
}

void bekleyenleriOde() {
    for (Tur t : {Tur::Altin, Tur::Kursun}) {
        Satir s = satir(t);
        int bekleyen = s.bekleyen.get();
        if (bekleyen == 0) continue;
        kapat(s);
        pz::log("reward ledger: paid " + std::to_string(bekleyen) + " " + s.ad + " left pending by the last run");
    }
}

}  // namespace odul_defteri
