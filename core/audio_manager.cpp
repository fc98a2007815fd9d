#include "core/audio_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/scene/loader.h"

pz::Ref<AudioManager> AudioManager::main;
pz::Ref<GameAssets> GameAssets::i;

namespace {
const bool registered = pz::ClassValues::add([] {
    AudioManager::main = {};
    GameAssets::i = {};
});

// The template's own position, as its file gives it.
pz::Vec2 templatePosition(const pz::TemplateRef& t) {
    const auto& node = t.tmpl->root;
    auto p = node.find("position");
    if (p != node.end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number())
        return {(*p)[0].get<float>(), (*p)[1].get<float>()};
    return {};
}
}  // namespace

void AudioManager::onCreate() { main = this; }

pz::Entity* AudioManager::PlaySound(const pz::AudioClip* clip, float volume) {
    AudioManager* m = main.get();
    if (!m) {
        pz::log("AudioManager: no AudioManager in this scene; sound skipped");
        return nullptr;
    }
    if (!m->soundTemplate) {
        pz::log("AudioManager: soundTemplate is not set; sound skipped");
        return nullptr;
    }
    if (!clip) {
        pz::log("AudioManager: an empty clip slot was played; sound skipped");
        return nullptr;
    }
    // A copy of the template at the template's own position.
    pz::Entity& copy = pz::instantiate(m->soundTemplate, templatePosition(m->soundTemplate));
    // Its source plays the clip, then takes the volume.
    auto* src = copy.getComponent<pz::AudioSource>();
    if (!src) {
        pz::log("AudioManager: soundTemplate \"" + m->soundTemplate.name + "\" has no AudioSource");
        pz::Engine::get().destroy(copy);
        return nullptr;
    }
    src->clip = clip;
    src->play();
    src->volume = volume;
    // Gone once the clip has played.
    pz::Engine::get().destroy(copy, clip->length());
    return &copy;
}

void AudioManager::describe(pz::Describe<AudioManager>& d) {
    d.field("soundTemplate", &AudioManager::soundTemplate)
        .field("Jump", &AudioManager::Jump)
        .field("BoxVurmaSes", &AudioManager::BoxVurmaSes)
        .field("altinSes", &AudioManager::altinSes)
        .field("fruitSes", &AudioManager::fruitSes)
        .field("LevelSonu", &AudioManager::LevelSonu)
        .field("Button", &AudioManager::Button)
        .field("Olme", &AudioManager::Olme)
        .field("KapiAcma", &AudioManager::KapiAcma)
        .field("KalkanAlma", &AudioManager::KalkanAlma)
        .field("KursunAlma", &AudioManager::KursunAlma)
        .field("KursunAtma", &AudioManager::KursunAtma)
        .field("KursunPatlama", &AudioManager::KursunPatlama)
        .field("RekatAlma", &AudioManager::RekatAlma)
        .field("CanAzalma", &AudioManager::CanAzalma)
        .field("Bismillah", &AudioManager::Bismillah)
        .field("OrucFriut", &AudioManager::OrucFriut);
}

void GameAssets::onCreate() { i = this; }

void GameAssets::describe(pz::Describe<GameAssets>& d) { d.field("Olme", &GameAssets::Olme); }

void SoundManager::PlaySound() {
    GameAssets* g = GameAssets::i.get();
    if (!g) {
        pz::log("SoundManager: no GameAssets in this scene; sound skipped");
        return;
    }
    pz::Entity& e = pz::Engine::get().createEntity("Sound");
    auto& src = e.addComponent<pz::AudioSource>();
    pz::Engine::get().awaken(e);
    src.playOneShot(g->Olme, 0.3f);
}
