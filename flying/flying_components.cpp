#include "flying/flying_components.h"

#include "flying/column_bob.h"
#include "flying/crash_feedback.h"
#include "flying/game_over_summary.h"
#include "flying/hud_strip.h"
#include "flying/ninja.h"
#include "flying/oyun_kontrol.h"
#include "flying/parallax_layer.h"
#include "flying/star_display.h"
#include "platform/scene/registry.h"

void registerFlyingComponents(pz::Registry& reg) {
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
    reg.add<::HudStrip>("HudStrip");
}
