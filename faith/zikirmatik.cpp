#include "faith/zikirmatik.h"

#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/engine/class_values.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "progress/level_locks.h"

int Zikirmatik::fruit = 0;
int Zikirmatik::altin = 0;

namespace {
const bool kSifirla = pz::ClassValues::add([] {
    Zikirmatik::fruit = 0;
    Zikirmatik::altin = 0;
});

void yaz(const pz::Ref<pz::Text>& t, int v) {
    if (pz::Text* x = t.get()) x->text = std::to_string(v);
}
}  // namespace

void Zikirmatik::describe(pz::Describe<Zikirmatik>& d) {
    (void)kSifirla;
    d.field("toplamAltin", &Zikirmatik::toplamAltin)
        .field("toplamFruit", &Zikirmatik::toplamFruit)
        .field("levelEkranLA", &Zikirmatik::levelEkranLA)
        .field("levelEkranES", &Zikirmatik::levelEkranES)
        .field("levelAltiin", &Zikirmatik::levelAltiin)
        .field("levelEs", &Zikirmatik::levelEs)
        .field("esTusu", &Zikirmatik::esTusu)
        .field("laTusu", &Zikirmatik::laTusu)
        .field("geriAlES", &Zikirmatik::geriAlES)
        .field("geriAlLA", &Zikirmatik::geriAlLA)
        .field("geriAlSuresi", &Zikirmatik::geriAlSuresi)
        .op("ESSay", &Zikirmatik::ESSay)
        .op("ESSil", &Zikirmatik::ESSil)
        .op("LASay", &Zikirmatik::LASay)
        .op("LASil", &Zikirmatik::LASil)
        .op("ESGeriAl", &Zikirmatik::ESGeriAl)
        .op("LAGeriAl", &Zikirmatik::LAGeriAl);
}

void Zikirmatik::onStart() {
    fruit = keys::ESToplam.get();
    altin = keys::LAToplam.get();
    geriAlGoster();
}

void Zikirmatik::onFrame() {
    if (pz::Input::getKeyDown(esTusu)) ESSay();
    if (pz::Input::getKeyDown(laTusu)) LASay();
    bool bitti = false;
    for (Silinen* s : {&silinenES_, &silinenLA_}) {
        if (s->bitis >= 0 && pz::Time::realtimeSinceStartup >= s->bitis) {
            s->bitis = -1;
            bitti = true;
        }
    }
    if (bitti) geriAlGoster();
}

void Zikirmatik::onPhysicsStep() { goster(); }

void Zikirmatik::goster() {
    yaz(toplamAltin, altin);
    yaz(toplamFruit, fruit);
    yaz(levelEkranLA, levelAltiin);
    yaz(levelEkranES, levelEs);
}

void Zikirmatik::geriAlGoster() {
    if (pz::Entity* e = geriAlES.get()) e->setActive(silinenES_.bitis >= 0);
    if (pz::Entity* e = geriAlLA.get()) e->setActive(silinenLA_.bitis >= 0);
}

Zikirmatik::Sayac Zikirmatik::es() { return {fruit, levelEs, toplamFruit, levelEkranES, keys::ESToplam, silinenES_}; }

Zikirmatik::Sayac Zikirmatik::la() {
    return {altin, levelAltiin, toplamAltin, levelEkranLA, keys::LAToplam, silinenLA_};
}

void Zikirmatik::say(Sayac s) {
    addTo(s.toplam, 1);
    yaz(s.toplamYazi, s.toplam);
    s.ziyaret += 1;
    yaz(s.ziyaretYazi, s.ziyaret);
    s.kayit.set(s.toplam);
    butonTiklamaSesiCal();
}

void Zikirmatik::sil(Sayac s) {
    s.silinen = {s.toplam, s.ziyaret, pz::Time::realtimeSinceStartup + geriAlSuresi};
    s.toplam = 0;
    yaz(s.toplamYazi, 0);
    s.ziyaret = 0;
    yaz(s.ziyaretYazi, 0);
    s.kayit.set(0);
    butonTiklamaSesiCal();
    geriAlGoster();
}

// Counts made after the clear are kept: the undo adds the cleared numbers back to them.
void Zikirmatik::geriAl(Sayac s) {
    if (s.silinen.bitis < 0) return;
    addTo(s.toplam, s.silinen.toplam);
    s.ziyaret += s.silinen.ziyaret;
    s.silinen.bitis = -1;
    s.kayit.set(s.toplam);
    goster();
    butonTiklamaSesiCal();
    geriAlGoster();
}

void Zikirmatik::ESSay() { say(es()); }
void Zikirmatik::LASay() { say(la()); }
void Zikirmatik::ESSil() { sil(es()); }
void Zikirmatik::LASil() { sil(la()); }
void Zikirmatik::ESGeriAl() { geriAl(es()); }
void Zikirmatik::LAGeriAl() { geriAl(la()); }
