// Built without the renderer (a partial build): the ads still fill, cover and pay, unseen.
#include "platform/adservice/ad_service.h"

namespace pz {

std::unique_ptr<AdService::Card> makeTestAdCard(AdService&) { return std::make_unique<AdService::Card>(); }

}  // namespace pz
