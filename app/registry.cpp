// Every component a scene or template file may name, one line each.
// scripts/gen-registry rewrites this file; tests/app checks that none is missing.
#include "app/runtime.h"
#include "ads/ad_pause.h"
#include "ads/admob.h"
#include "core/audio_manager.h"
#include "core/sound_settings.h"
#include "flying/ninja.h"
#include "flying/oyun_kontrol.h"
#include "flying/yildiz_goster.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/platform_effector2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/demo_label.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progress/check_internet.h"
#include "progress/desktop_keys.h"
#include "progress/level_locks.h"
#include "progress/level_select.h"
#include "progress/level_stars.h"
#include "progress/menu_tiklama.h"
#include "progress/start_panels.h"
#include "progress/ui_manager.h"
#include "shop/altin_ana_menu.h"
#include "social/display_highscores.h"
#include "social/highscores.h"
#include "social/nickname.h"
#include "social/score.h"
#include "platform/scene/registry.h"

namespace pz {

void registerAllComponents() {
    Registry& reg = Registry::get();
    // platform
    reg.add<Animator>("Animator");
    reg.add<AudioSource>("AudioSource");
    reg.add<BoxCollider2D>("BoxCollider2D");
    reg.add<PlatformEffector2D>("PlatformEffector2D");
    reg.add<Rigidbody2D>("Rigidbody2D");
    reg.add<Camera>("Camera");
    reg.add<FollowCamera>("FollowCamera");
    reg.add<ParticleSystem>("ParticleSystem");
    reg.add<SpriteRenderer>("SpriteRenderer");
    reg.add<WorldText>("WorldText");
    reg.add<Button>("Button");
    reg.add<Canvas>("Canvas");
    reg.add<DemoLabel>("DemoLabel");
    reg.add<Image>("Image");
    reg.add<InputField>("InputField");
    reg.add<RectTransform>("RectTransform");
    reg.add<Text>("Text");
    // game
    reg.add<::Admob>("Admob");
    reg.add<::AudioManager>("AudioManager");
    reg.add<::GameAssets>("GameAssets");
    reg.add<::SesKontrol>("SesKontrol");
    reg.add<::SesKontrolAnaMenu>("SesKontrolAnaMenu");
    reg.add<::SesKontrolicSes>("SesKontrolicSes");
    reg.add<::SesManager>("SesManager");
    reg.add<::Ninja>("Ninja");
    reg.add<::OyunKontrol>("OyunKontrol");
    reg.add<::YildizGoster>("YildizGoster");
    reg.add<::CheckInternet>("CheckInternet");
    reg.add<::BolumMantik>("BolumMantik");
    reg.add<::LevelKilitSistemi>("LevelKilitSistemi");
    reg.add<::BolumSistemi>("BolumSistemi");
    reg.add<::anaMenuKontrol>("anaMenuKontrol");
    reg.add<::StarsHandler>("StarsHandler");
    reg.add<::UIhandler>("UIhandler");
    reg.add<::MenuTiklama>("MenuTiklama");
    reg.add<::DelayStartScript>("DelayStartScript");
    reg.add<::infoPanel>("infoPanel");
    reg.add<::SceneTransitionManager>("SceneTransitionManager");
    reg.add<::UIManager>("UIManager");
    reg.add<::AltinAnaMenu>("AltinAnaMenu");
    reg.add<::DisplayHighscores>("DisplayHighscores");
    reg.add<::Highscores>("Highscores");
    reg.add<::Game>("Game");
    reg.add<::NickAlma>("NickAlma");
    reg.add<::Score>("Score");
    reg.add<::ReklamMolasi>("ReklamMolasi");
    reg.add<::KlavyeKisayollari>("KlavyeKisayollari");
}

}  // namespace pz
