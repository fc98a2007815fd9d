#include "hero/hero_components.h"

#include "hero/axis_movers.h"
#include "hero/hero_bullets.h"
#include "hero/keyboard_movers.h"
#include "hero/level_hazards.h"
#include "hero/platform_hero.h"
#include "hero/player_repawn.h"
#include "hero/practice_yard.h"
#include "hero/touch_movers.h"
#include "platform/scene/registry.h"

void registerHeroComponents(pz::Registry& reg) {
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
}
