#pragma once
// Share, rate and video buttons. Share gives the phone's share sheet a subject and the store
// link as text, through the Android bridge; the desktop bridge answers it
// by copying the text to the clipboard. The other buttons open addresses from settings.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/scene/registry.h"

class PaylasLink : public pz::Component {
  public:
    std::string subject = "Pilot Zarvok Game";
    std::string body = magazaSayfasi();

    void OnAndroidTextSharingClick();
    void OniOSTextSharingClick();
    void GPlayStoreYorum();
    void RateUs();
    void GooglePlayLinkNinja();

    /// Where the links lead: this game in the store, the maker's apps there ("TR"), the video; the hosts and
    /// the video's id are settings ("storeHost", "videoHost", "videoId").
    static std::string magazaSayfasi();
    static std::string magazaListesi();
    static std::string videoSayfasi();

    static void describe(pz::Describe<PaylasLink>& d);

  private:
    pz::Routine ShareAndroidText();
    static void ac(const std::string& url);
};
