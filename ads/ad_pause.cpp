#include "ads/ad_pause.h"

#include "platform/adservice/ad_service.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

void AdPause::onFrame() {
    pz::AdService* s = pz::AdService::current();
    bool ekranda = s && s->coversScreen();
    if (ekranda && !tutuyor_) {
        tutuyor_ = true;
        oncekiOlcek_ = pz::Time::timeScale;
        pz::Time::timeScale = 0;
        pz::log("AdPause: the level waits under a full-screen ad");
    } else if (!ekranda && tutuyor_) {
        tutuyor_ = false;
        // Nothing in the level can have changed the scale while the ad blocked all input.
        pz::Time::timeScale = oncekiOlcek_;
    }
}

void AdPause::onDestroy() {
    // A scene load under the ad leaves the next scene's components to set the scale.
    tutuyor_ = false;
}
