#include "progress/check_internet.h"

#include <memory>

#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/scene/scene_manager.h"
#include "platform/web/web_request.h"

namespace {
template <class T>
void show(const pz::Ref<T>& r, bool on) {
    if (T* c = r.get()) c->entity().setActive(on);
}
}  // namespace

void CheckInternet::onStart() { startRoutine(CheckInternetConnect()); }

pz::Routine CheckInternet::CheckInternetConnect() {
    // No time limit of our own: the web client's time-outs end a probe that never answers.
    std::shared_ptr<pz::WebRequest> request = pz::WebRequest::get(pz::Settings::getString("internetProbeURL"));
    co_await *request;
    show(loadingtext, false);
    if (!request->error().empty()) {
        pz::log("CheckInternet: no connection: " + request->error());
        show(connectionErrortext, true);
        show(tryAgainBtn, true);
    } else {
        show(playBtn, true);
        show(MarketBtn, true);
        show(LeaderboardBtn, true);
    }
}

void CheckInternet::TryAgain() {
    if (pz::SceneManager* sm = pz::SceneManager::current()) sm->loadScene(sm->activeName());
}

void CheckInternet::Play(int SceneID) {
    if (pz::SceneManager* sm = pz::SceneManager::current()) sm->loadScene(SceneID);
}
