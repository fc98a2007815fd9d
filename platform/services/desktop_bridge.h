#pragma once
// The desktop stand-in for the Android bridge: it records every call, models just enough of
// an Intent to see a text share through, and for a text share chooser started on the activity
// copies the text to the clipboard (when video is up) so the player can paste it anywhere.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/android_bridge.h"

namespace pz {

class DesktopBridge : public AndroidBridge {
  public:
    struct Share {
        std::string subject, text, chooserTitle;
    };

    AndroidObject findClass(const std::string& className) override;
    AndroidObject newObject(const std::string& className, const AndroidArgs& args = {}) override;
    std::string getStaticString(AndroidObject cls, const std::string& field) override;
    AndroidObject getStaticObject(AndroidObject cls, const std::string& field) override;
    AndroidObject call(AndroidObject obj, const std::string& method, const AndroidArgs& args = {}) override;
    AndroidObject callStatic(AndroidObject cls, const std::string& method, const AndroidArgs& args = {}) override;
    std::string hostActivityClass() const override { return "org.libsdl.app.SDLActivity"; }

    /// Every call, one readable line each, e.g. `call android.content.Intent#2.setType("text/plain")`.
    const std::vector<std::string>& calls() const { return calls_; }
    /// Text share choosers started, oldest first.
    const std::vector<Share>& shares() const { return shares_; }
    void clear();

    /// The process-wide desktop bridge (the one get() gives when none is set).
    static DesktopBridge& desktop();
    /// Called after a text share was handled, `copied` when the clipboard took the text; the
    /// program shows the player a short notice from here.
    std::function<void(const Share&, bool copied)> onShared;

  private:
    struct Obj {
        std::string className;
        bool isClass = false;
        std::string action, type, title;
        std::map<std::string, std::string> extras;
        int target = 0;  // a chooser's intent
    };
    AndroidObject make(Obj o);
    const Obj* find(AndroidObject h) const;
    std::string describe(AndroidObject h) const;
    std::string describe(const AndroidArgs& args) const;
    static std::string text(const AndroidArgs& args, size_t i);
    static AndroidObject object(const AndroidArgs& args, size_t i);

    std::map<int, Obj> objects_;
    int nextId_ = 1;
    std::vector<std::string> calls_;
    std::vector<Share> shares_;
};

}  // namespace pz
