#include "faith/zikirmatik.h"

#include <algorithm>
#include <utility>

#include "core/audio_manager.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "core/text_table.h"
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
        .field("hedef", &Zikirmatik::hedef)
        .field("hedefYazi", &Zikirmatik::hedefYazi)
        .field("parlamaES", &Zikirmatik::parlamaES)
        .field("parlamaLA", &Zikirmatik::parlamaLA)
        .field("parlamaSuresi", &Zikirmatik::parlamaSuresi)
        .field("hedefSesi", &Zikirmatik::hedefSesi)
        .op("ESSay", &Zikirmatik::ESSay)
        .op("ESSil", &Zikirmatik::ESSil)
        .op("LASay", &Zikirmatik::LASay)
        .op("LASil", &Zikirmatik::LASil)
        .op("ESGeriAl", &Zikirmatik::ESGeriAl)
        .op("LAGeriAl", &Zikirmatik::LAGeriAl)
        .op("ESEksilt", &Zikirmatik::ESEksilt)
        .op("LAEksilt", &Zikirmatik::LAEksilt)
        .op("HedefDegistir", &Zikirmatik::HedefDegistir);
}

void Zikirmatik::onStart() {
    fruit = keys::ESToplam.get();
    altin = keys::LAToplam.get();
    geriAlGoster();
    for (const pz::EntityRef* p : {&parlamaES, &parlamaLA})
        if (pz::Entity* e = p->get()) e->setActive(false);
    hedefGoster();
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
    for (auto [p, bitis] : {std::pair{&parlamaES, &parlamaES_}, std::pair{&parlamaLA, &parlamaLA_}}) {
        if (*bitis >= 0 && pz::Time::realtimeSinceStartup >= *bitis) {
            *bitis = -1;
            if (pz::Entity* e = p->get()) e->setActive(false);
        }
    }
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

Zikirmatik::Sayac Zikirmatik::es() {
    return {fruit, levelEs, toplamFruit, levelEkranES, keys::ESToplam, silinenES_, parlamaES, parlamaES_};
}

Zikirmatik::Sayac Zikirmatik::la() {
    return {altin, levelAltiin, toplamAltin, levelEkranLA, keys::LAToplam, silinenLA_, parlamaLA, parlamaLA_};
}

void Zikirmatik::say(Sayac s) {
    addTo(s.toplam, 1);
    yaz(s.toplamYazi, s.toplam);
    s.ziyaret += 1;
    yaz(s.ziyaretYazi, s.ziyaret);
    s.kayit.set(s.toplam);
    if (hedef > 0 && s.ziyaret % hedef == 0) {
        // The target's own sound in place of the click, so the two never blur together.
        AudioManager::PlaySound(hedefSesi, 1);
        if (pz::Entity* e = s.parlama.get()) e->setActive(true);
        s.parlamaBitis = pz::Time::realtimeSinceStartup + parlamaSuresi;
    } else {
        butonTiklamaSesiCal();
    }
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

// The total is never below this visit's count, so neither goes below 0.
void Zikirmatik::eksilt(Sayac s) {
    if (s.ziyaret <= 0) return;
    s.ziyaret -= 1;
    s.toplam = std::max(0, s.toplam - 1);
    s.kayit.set(s.toplam);
    goster();
    butonTiklamaSesiCal();
}

void Zikirmatik::HedefDegistir() {
    hedef = hedef == 33 ? 99 : hedef == 99 ? 0 : 33;
    hedefGoster();
    butonTiklamaSesiCal();
}

void Zikirmatik::hedefGoster() {
    if (pz::Text* t = hedefYazi.get())
        t->text = hedef > 0 ? texts::secili("Zikirmatik", "target", hedef) : texts::secili("Zikirmatik", "target_none");
}

void Zikirmatik::ESSay() { say(es()); }
void Zikirmatik::LASay() { say(la()); }
void Zikirmatik::ESSil() { sil(es()); }
void Zikirmatik::LASil() { sil(la()); }
void Zikirmatik::ESGeriAl() { geriAl(es()); }
void Zikirmatik::LAGeriAl() { geriAl(la()); }
void Zikirmatik::ESEksilt() { eksilt(es()); }
void Zikirmatik::LAEksilt() { eksilt(la()); }
