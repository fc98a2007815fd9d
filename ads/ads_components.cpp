#include "ads/ads_components.h"

#include "ads/ad_pause.h"
#include "ads/admob.h"
#include "ads/admob_level_canvas.h"
#include "ads/reklam_manager.h"
#include "ads/reklam_manager_yedek.h"
#include "platform/scene/registry.h"

void registerAdsComponents(pz::Registry& reg) {
    reg.add<::AdPause>("AdPause");
    reg.alias("ReklamMolasi", "AdPause");
    reg.add<::Admob>("Admob");
    reg.add<::AdmobLevelCanvas>("AdmobLevelCanvas");
    reg.add<::OdulButonTiklama>("OdulButonTiklama");
    reg.add<::ReklamManager>("ReklamManager");
    reg.add<::ReklamManagerYedek>("ReklamManagerYedek");
}
