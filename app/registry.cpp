// Every component a scene or template file may name: each folder registers its own, in
// the order of the layers (the engine first, then the game from core up).
#include "platform/scene/registry.h"
#include "ads/ads_components.h"
#include "app/runtime.h"
#include "core/core_components.h"
#include "demo/demo_components.h"
#include "faith/faith_components.h"
#include "flying/flying_components.h"
#include "hero/hero_components.h"
#include "language/language_components.h"
#include "progress/progress_components.h"
#include "shop/shop_components.h"
#include "social/social_components.h"
#include "world/world_components.h"

namespace pz {

void registerAllComponents() {
    Registry& reg = Registry::get();
    registerEngineComponents(reg);
    ::registerCoreComponents(reg);
    ::registerFlyingComponents(reg);
    ::registerHeroComponents(reg);
    ::registerAdsComponents(reg);
    ::registerWorldComponents(reg);
    ::registerSocialComponents(reg);
    ::registerProgressComponents(reg);
    ::registerShopComponents(reg);
    ::registerFaithComponents(reg);
    ::registerLanguageComponents(reg);
    ::registerDemoComponents(reg);
}

}  // namespace pz
