#include "faith/zikirmatik.h"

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

void Zikirmatik::LASay() {
    altin += 1;
    yaz(toplamAltin, altin);
    levelAltiin += 1;
    yaz(levelEkranLA, levelAltiin);
    keys::LAToplam.set(altin);
    butonTiklamaSesiCal();
}

void Zikirmatik::ESSay() {
    fruit += 1;
    yaz(toplamFruit, fruit);
    levelEs += 1;
    yaz(levelEkranES, levelEs);
    keys::ESToplam.set(fruit);
    butonTiklamaSesiCal();
}

void Zikirmatik::LASil() {
    silinenLA_ = {altin, levelAltiin, pz::Time::realtimeSinceStartup + geriAlSuresi};
    altin = 0;
    yaz(toplamAltin, 0);
    levelAltiin = 0;
    yaz(levelEkranLA, 0);
    keys::LAToplam.set(0);
    butonTiklamaSesiCal();
    geriAlGoster();
}

void Zikirmatik::ESSil() {
    silinenES_ = {fruit, levelEs, pz::Time::realtimeSinceStartup + geriAlSuresi};
    fruit = 0;
    yaz(toplamFruit, 0);
    levelEs = 0;
    yaz(levelEkranES, 0);
    keys::ESToplam.set(0);
    butonTiklamaSesiCal();
    geriAlGoster();
}

// Counts made after the clear are kept: the undo adds the cleared numbers back to them.
void Zikirmatik::LAGeriAl() {
    if (silinenLA_.bitis < 0) return;
    altin += silinenLA_.toplam;
    levelAltiin += silinenLA_.ziyaret;
    silinenLA_.bitis = -1;
    keys::LAToplam.set(altin);
    goster();
    butonTiklamaSesiCal();
    geriAlGoster();
}

void Zikirmatik::ESGeriAl() {
    if (silinenES_.bitis < 0) return;
    fruit += silinenES_.toplam;
    levelEs += silinenES_.ziyaret;
    silinenES_.bitis = -1;
    keys::ESToplam.set(fruit);
    goster();
    butonTiklamaSesiCal();
    geriAlGoster();
}
