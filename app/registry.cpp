// Every component a scene or template file may name, one line each.
// scripts/gen-registry rewrites this file; tests/app checks that none is missing.
#include "platform/scene/registry.h"
#include "ads/ad_pause.h"
#include "ads/admob.h"
#include "ads/admob_level_canvas.h"
#include "ads/reklam_manager.h"
#include "ads/reklam_manager_yedek.h"
#include "app/runtime.h"
#include "core/assists.h"
#include "core/audio_manager.h"
#include "core/notice.h"
#include "core/sound_settings.h"
#include "demo/demo_label.h"
#include "faith/namaz_hocasi.h"
#include "faith/sure_metinleri.h"
#include "faith/zikirmatik.h"
#include "flying/column_bob.h"
#include "flying/crash_feedback.h"
#include "flying/game_over_summary.h"
#include "flying/ninja.h"
#include "flying/oyun_kontrol.h"
#include "flying/parallax_layer.h"
#include "flying/star_display.h"
#include "hero/axis_movers.h"
#include "hero/hero_bullets.h"
#include "hero/keyboard_movers.h"
#include "hero/level_hazards.h"
#include "hero/platform_hero.h"
#include "hero/player_repawn.h"
#include "hero/practice_yard.h"
#include "hero/touch_movers.h"
#include "language/language.h"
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
#include "platform/tilemap/map_builder.h"
#include "platform/tilemap/map_layers.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/on_screen_controls.h"
#include "platform/ui/on_screen_joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_page.h"
#include "progress/check_internet.h"
#include "progress/countdown_digits.h"
#include "progress/desktop_keys.h"
#include "progress/level_locks.h"
#include "progress/level_select.h"
#include "progress/level_stars.h"
#include "progress/menu_tiklama.h"
#include "progress/panel_slide.h"
#include "progress/start_panels.h"
#include "progress/ui_manager.h"
#include "shop/altin_ana_menu.h"
#include "shop/character_catalogue.h"
#include "shop/gold_shop.h"
#include "shop/rifle_shop.h"
#include "shop/skin_doors.h"
#include "shop/skin_panel.h"
#include "shop/skin_select.h"
#include "social/display_highscores.h"
#include "social/highscores.h"
#include "social/nickname.h"
#include "social/paylas_link.h"
#include "social/score.h"
#include "world/camera_shake.h"
#include "world/collectibles.h"
#include "world/hint_timeout.h"
#include "world/level_props.h"
#include "world/parallax.h"
#include "world/patrol_enemies.h"
#include "world/plant_enemy.h"
#include "world/platforms.h"
#include "world/stomp_enemies.h"

namespace pz {

void registerAllComponents() {
    Registry& reg = Registry::get();
    registerTiledMaps();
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
    reg.add<ParallaxImage>("ParallaxImage");
    reg.add<TileLayer>("TileLayer");
    reg.add<Button>("Button");
    reg.add<Canvas>("Canvas");
    reg.add<Image>("Image");
    reg.add<InputField>("InputField");
    reg.add<OnScreenControl>("OnScreenControl");
    reg.add<OnScreenLayer>("OnScreenLayer");
    reg.add<OnScreenJoystick>("OnScreenJoystick");
    reg.add<RectTransform>("RectTransform");
    reg.add<Text>("Text");
    reg.add<TextPage>("TextPage");
    // game
    reg.add<::AdPause>("AdPause");
    reg.alias("ReklamMolasi", "AdPause");
    reg.add<::Admob>("Admob");
    reg.add<::AdmobLevelCanvas>("AdmobLevelCanvas");
    reg.add<::OdulButonTiklama>("OdulButonTiklama");
    reg.add<::ReklamManager>("ReklamManager");
    reg.add<::ReklamManagerYedek>("ReklamManagerYedek");
    reg.add<::AssistSwitch>("AssistSwitch");
    reg.add<::AudioManager>("AudioManager");
    reg.add<::GameAssets>("GameAssets");
    reg.add<::Notice>("Notice");
    reg.add<::SesKontrol>("SesKontrol");
    reg.add<::SesKontrolAnaMenu>("SesKontrolAnaMenu");
    reg.add<::SesKontrolicSes>("SesKontrolicSes");
    reg.add<::SesManager>("SesManager");
    reg.add<::DemoLabel>("DemoLabel");
    reg.add<::NamazHocasi>("NamazHocasi");
    reg.add<::SureMetinleri>("SureMetinleri");
    reg.add<::Zikirmatik>("Zikirmatik");
    reg.add<::Language>("Language");
    reg.add<::PaylasLink>("PaylasLink");
    reg.add<::ColumnBob>("ColumnBob");
    reg.add<::CrashFeedback>("CrashFeedback");
    reg.alias("CarpmaEfekti", "CrashFeedback");
    reg.add<::Ninja>("Ninja");
    reg.add<::OyunKontrol>("OyunKontrol");
    reg.add<::ParallaxLayer>("ParallaxLayer");
    reg.alias("ParalaksKatman", "ParallaxLayer");
    reg.add<::StarDisplay>("StarDisplay");
    reg.alias("YildizGoster", "StarDisplay");
    reg.add<::GameOverSummary>("GameOverSummary");
    reg.add<::NinjaKursunDuvarGecmeme>("NinjaKursunDuvarGecmeme");
    reg.add<::NinjaKursunMove>("NinjaKursunMove");
    reg.add<::kursunKontrol>("kursunKontrol");
    reg.add<::CheckGround>("CheckGround");
    reg.add<::CheckPoint>("CheckPoint");
    reg.add<::DamageObject>("DamageObject");
    reg.add<::DamageSu>("DamageSu");
    reg.add<::Ninja1>("Ninja1");
    reg.add<::Ninjaorj>("Ninjaorj");
    reg.add<::PlayerRepawn>("PlayerRepawn");
    reg.add<::PlayerMove>("PlayerMove");
    reg.add<::PlayerMovement>("PlayerMovement");
    reg.add<::PlayerRotation>("PlayerRotation");
    reg.add<::PlayerAnimationController>("PlayerAnimationController");
    reg.add<::PlayerButtonMove>("PlayerButtonMove");
    reg.add<::PlayerMoveJoystick>("PlayerMoveJoystick");
    reg.add<::PlayerNinjaMove>("PlayerNinjaMove");
    reg.add<::Cat>("Cat");
    reg.add<::MoveGirlScript>("MoveGirlScript");
    reg.add<::PracticeYard>("PracticeYard");
    reg.add<::CheckInternet>("CheckInternet");
    reg.add<::CountdownDigits>("CountdownDigits");
    reg.alias("GeriSayimYazisi", "CountdownDigits");
    reg.add<::DesktopKeys>("DesktopKeys");
    reg.alias("KlavyeKisayollari", "DesktopKeys");
    reg.add<::BolumMantik>("BolumMantik");
    reg.add<::LevelKilitSistemi>("LevelKilitSistemi");
    reg.add<::BolumSistemi>("BolumSistemi");
    reg.add<::anaMenuKontrol>("anaMenuKontrol");
    reg.add<::StarsHandler>("StarsHandler");
    reg.add<::UIhandler>("UIhandler");
    reg.add<::MenuTiklama>("MenuTiklama");
    reg.add<::PanelSlide>("PanelSlide");
    reg.alias("PanelKaydir", "PanelSlide");
    reg.add<::DelayStartScript>("DelayStartScript");
    reg.add<::infoPanel>("infoPanel");
    reg.add<::SceneTransitionManager>("SceneTransitionManager");
    reg.add<::UIManager>("UIManager");
    reg.add<::AltinAnaMenu>("AltinAnaMenu");
    reg.add<::CogaltmaShop>("CogaltmaShop");
    reg.add<::ChangeDoorSkins>("ChangeDoorSkins");
    reg.add<::ChangeDoorSkins2>("ChangeDoorSkins2");
    reg.add<::SkinPanelStatus>("SkinPanelStatus");
    reg.add<::PlayerSelect>("PlayerSelect");
    reg.add<::PlayerSelect2>("PlayerSelect2");
    reg.add<::MarketSolKapi>("MarketSolKapi");
    reg.add<::ShopDetailPage>("ShopDetailPage");
    reg.add<::ButtonController>("ButtonController");
    reg.add<::ButtonPurchase>("ButtonPurchase");
    reg.add<::ButtonSelect>("ButtonSelect");
    reg.add<::ButtonReset>("ButtonReset");
    reg.add<::TextManager>("TextManager");
    reg.add<::PlayerCreator>("PlayerCreator");
    reg.add<::GameControlScript>("GameControlScript");
    reg.add<::ShopControlScript>("ShopControlScript");
    reg.add<::DisplayHighscores>("DisplayHighscores");
    reg.add<::Highscores>("Highscores");
    reg.add<::Game>("Game");
    reg.add<::NickAlma>("NickAlma");
    reg.add<::Score>("Score");
    reg.add<::KameraCinamShake>("KameraCinamShake");
    reg.add<::AltinBoxArkaAnim>("AltinBoxArkaAnim");
    reg.add<::CoinManager>("CoinManager");
    reg.add<::CoinScript>("CoinScript");
    reg.add<::Fruit2>("Fruit2");
    reg.add<::FruitAnim>("FruitAnim");
    reg.add<::FruitCollected>("FruitCollected");
    reg.add<::FruitManager>("FruitManager");
    reg.add<::HintTimeout>("HintTimeout");
    reg.add<::KapiLevelGecis>("KapiLevelGecis");
    reg.add<::SandikMesaj>("SandikMesaj");
    reg.add<::TutorialGosterim>("TutorialGosterim");
    reg.add<::islamSart>("islamSart");
    reg.add<::BGAlex>("BGAlex");
    reg.add<::BGHareket>("BGHareket");
    reg.add<::AIBasic>("AIBasic");
    reg.add<::DusmanHavaKontrol>("DusmanHavaKontrol");
    reg.add<::BulletPlant>("BulletPlant");
    reg.add<::PlantEnemy>("PlantEnemy");
    reg.add<::Platform>("Platform");
    reg.add<::PlatformMove>("PlatformMove");
    reg.add<::Trampoline>("Trampoline");
    reg.add<::BoxEnemy>("BoxEnemy");
    reg.add<::BoxKirma>("BoxKirma");
    reg.add<::BoxOpen>("BoxOpen");
    reg.add<::BoxSoru>("BoxSoru");
    reg.add<::BoxSoruAltin>("BoxSoruAltin");
    reg.add<::JumpDamage>("JumpDamage");
    reg.add<::JumpDamageKursun>("JumpDamageKursun");
}

}  // namespace pz
