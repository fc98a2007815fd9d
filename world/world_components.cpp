#include "world/world_components.h"

#include "platform/scene/registry.h"
#include "world/camera_shake.h"
#include "world/collectibles.h"
#include "world/hint_timeout.h"
#include "world/level_props.h"
#include "world/parallax.h"
#include "world/patrol_enemies.h"
#include "world/plant_enemy.h"
#include "world/platforms.h"
#include "world/stomp_enemies.h"

void registerWorldComponents(pz::Registry& reg) {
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
