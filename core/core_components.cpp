#include "core/core_components.h"

#include "core/assists.h"
#include "core/audio_manager.h"
#include "core/notice.h"
#include "core/sound_settings.h"
#include "core/touch_hint.h"
#include "platform/scene/registry.h"

void registerCoreComponents(pz::Registry& reg) {
    reg.add<::AssistSwitch>("AssistSwitch");
    reg.add<::AudioManager>("AudioManager");
    reg.add<::GameAssets>("GameAssets");
    reg.add<::Notice>("Notice");
    reg.add<::SesKontrol>("SesKontrol");
    reg.add<::SesKontrolAnaMenu>("SesKontrolAnaMenu");
    reg.add<::SesKontrolicSes>("SesKontrolicSes");
    reg.add<::SesManager>("SesManager");
    reg.add<::TouchHint>("TouchHint");
}
