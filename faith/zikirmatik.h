#pragma once
// The dhikr counter: two tap counters, ES and LA, each with a total kept in the store and a
// count for this visit. A count adds 1 to both; a clear sets both to 0 at once, with no
// question asked. For five seconds after a clear an undo button brings the cleared numbers
// back (the clear is already stored; the undo stores the total again). A chosen target (33,
// 99 or none) gives a short sound and a flash each time a visit's count reaches a multiple of
// it, and a -1 takes back a tap of this visit.
#include <string>

#include "core/save_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class Zikirmatik : public pz::Component {
  public:
    pz::Ref<pz::Text> toplamAltin;   // the LA total
    pz::Ref<pz::Text> toplamFruit;   // the ES total
    pz::Ref<pz::Text> levelEkranLA;  // the LA count of this visit
    pz::Ref<pz::Text> levelEkranES;  // the ES count of this visit
    /// The ES and LA totals (the counter's own, not the game's fruit and gold).
    static int fruit;
    static int altin;
    /// LA counted on this visit, a count.
    int levelAltiin = 0;
    /// ES counted on this visit, a count.
    int levelEs = 0;

    /// Keys that count, shown on the count buttons.
    std::string esTusu = "f";
    std::string laTusu = "j";
    /// The undo buttons, shown for `geriAlSuresi` real seconds after a clear.
    pz::EntityRef geriAlES;
    pz::EntityRef geriAlLA;
    /// Real seconds the undo buttons stay after a clear.
    float geriAlSuresi = 5;

    /// The target of a visit's count: a signal at each multiple of it; 0 for none.
    int hedef = 33;
    /// Shows the target, on the button that changes it.
    pz::Ref<pz::Text> hedefYazi;
    /// Lit for `parlamaSuresi` real seconds when a column reaches its target.
    pz::EntityRef parlamaES;
    pz::EntityRef parlamaLA;
    float parlamaSuresi = 0.5f;
    /// Played when a target is reached.
    const pz::AudioClip* hedefSesi = nullptr;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    void ESSay();
    void ESSil();
    void LASay();
    void LASil();
    void ESGeriAl();
    void LAGeriAl();
    /// -1 on this visit's count and the total; nothing when this visit has counted nothing.
    void ESEksilt();
    void LAEksilt();
    /// The next target: 33, 99, none, 33 again.
    void HedefDegistir();

    static void describe(pz::Describe<Zikirmatik>& d);

  private:
    // What a clear took away, while its undo is offered.
    struct Silinen {
        int toplam = 0, ziyaret = 0;
        double bitis = -1;  // real time the offer ends; < 0: none
    };
    // One of the two counters: its numbers, its labels and its key. ES and LA run the same
    // steps on their own Sayac.
    struct Sayac {
        int& toplam;
        int& ziyaret;
        const pz::Ref<pz::Text>& toplamYazi;
        const pz::Ref<pz::Text>& ziyaretYazi;
        const keys::IntKey& kayit;
        Silinen& silinen;
        const pz::EntityRef& parlama;
        double& parlamaBitis;
    };
    Sayac es();
    Sayac la();
    void say(Sayac s);
    void sil(Sayac s);
    void geriAl(Sayac s);
    void eksilt(Sayac s);
    void hedefGoster();
    void goster();
    void geriAlGoster();
    Silinen silinenES_, silinenLA_;
    double parlamaES_ = -1, parlamaLA_ = -1;  // real time each flash ends; < 0: off
};
