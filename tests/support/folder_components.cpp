// A folder's tests register the engine's components and those of the game folders it may use
// (PZ_TEST_WITH_FOLDER, set by tests/support/CMakeLists.txt), in the program's order. A scene
// naming a component of any other folder fails to load, as it would be a layering fault.
#include "ads/ads_components.h"
#include "app/runtime.h"
#include "core/core_components.h"
#include "demo/demo_components.h"
#include "faith/faith_components.h"
#include "flying/flying_components.h"
#include "hero/hero_components.h"
#include "language/language_components.h"
#include "platform/scene/registry.h"
#include "progress/progress_components.h"
#include "shop/shop_components.h"
#include "social/social_components.h"
#include "world/world_components.h"

namespace pz {

void registerAllComponents() {
    Registry& reg = Registry::get();
    registerEngineComponents(reg);
#ifdef PZ_TEST_WITH_CORE
    ::registerCoreComponents(reg);
#endif
#ifdef PZ_TEST_WITH_FLYING
    ::registerFlyingComponents(reg);
#endif
#ifdef PZ_TEST_WITH_HERO
    ::registerHeroComponents(reg);
#endif
#ifdef PZ_TEST_WITH_ADS
    ::registerAdsComponents(reg);
#endif
#ifdef PZ_TEST_WITH_WORLD
    ::registerWorldComponents(reg);
#endif
#ifdef PZ_TEST_WITH_SOCIAL
    ::registerSocialComponents(reg);
#endif
#ifdef PZ_TEST_WITH_PROGRESS
    ::registerProgressComponents(reg);
#endif
#ifdef PZ_TEST_WITH_SHOP
    ::registerShopComponents(reg);
#endif
#ifdef PZ_TEST_WITH_FAITH
    ::registerFaithComponents(reg);
#endif
#ifdef PZ_TEST_WITH_LANGUAGE
    ::registerLanguageComponents(reg);
#endif
#ifdef PZ_TEST_WITH_DEMO
    ::registerDemoComponents(reg);
#endif
}

}  // namespace pz
