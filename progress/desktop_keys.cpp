#include "progress/desktop_keys.h"

#include "core/notice.h"
#include "core/save_keys.h"
#include "core/sound_settings.h"
#include "core/text_table.h"
#include "platform/engine/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/ui/input_field.h"
#include "progress/start_panels.h"

namespace {

bool gosteriliyor(const pz::Ref<pz::Button>& b) {
    pz::Button* x = b.get();
    return x && x->entity().activeInHierarchy() && x->interactable;
}

// Letters typed into a field are the field's, not shortcuts.
bool yaziliyor() {
    for (pz::InputField* f : pz::Engine::get().findAll<pz::InputField>())
        if (f->focused()) return true;
    return false;
}

}  // namespace

void DesktopKeys::onFrame() {
    if (pz::Input::blocked()) return;
    if (pz::Input::backPressed()) geriTusu();
    if (yaziliyor()) return;
    if (pz::Input::getKeyDown("m")) sesiAcKapat();
    if (pz::Input::getKeyDown("f11")) pz::App::fullscreen = !pz::App::fullscreen;
}

void DesktopKeys::geriTusu() {
    for (const auto& b : kapatmaDugmeleri)
        if (gosteriliyor(b)) {
            b->click();
            return;
        }
    // A running level pauses, and so does one counting down (or in); an ended one has no run.
    auto* sayac = getComponent<DelayStartScript>();
    bool sayiyor = sayac && sayac->holding();
    if (gosteriliyor(duraklatmaDugmesi) && (pz::Time::timeScale > 0 || sayiyor)) {
        duraklatmaDugmesi->click();
        return;
    }
    if (gosteriliyor(geriDugmesi)) geriDugmesi->click();
}

void DesktopKeys::sesiAcKapat() {
    bool biriAcik = keys::SesDurum.get() == 0 || keys::IcsesDurum.get() == 0;
    int deger = biriAcik ? 1 : 0;
    keys::SesDurum.set(deger);
    keys::IcsesDurum.set(deger);
    sesAyarlariniUygula();
    // Outside the sound panel nothing else shows the switch.
    Notice::show(texts::secili("desktop_keys", deger ? "sound_off" : "sound_on"));
}
