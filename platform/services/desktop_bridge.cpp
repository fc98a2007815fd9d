#include "platform/services/desktop_bridge.h"

#include "platform/engine/log.h"
#include "platform/services/share_text.h"

namespace pz {
namespace {
AndroidBridge* g_bridge = nullptr;
const char* kIntent = "android.content.Intent";

// The values Android gives these constants, so recorded calls read as on a phone.
std::string intentConstant(const std::string& field) {
    if (field == "ACTION_SEND") return "android.intent.action.SEND";
    if (field == "EXTRA_SUBJECT") return "android.intent.extra.SUBJECT";
    if (field == "EXTRA_TEXT") return "android.intent.extra.TEXT";
    return "";
}
}  // namespace

DesktopBridge& DesktopBridge::desktop() {
    static DesktopBridge bridge;
    return bridge;
}

AndroidBridge& AndroidBridge::get() { return g_bridge ? *g_bridge : DesktopBridge::desktop(); }

void AndroidBridge::set(AndroidBridge* bridge) { g_bridge = bridge; }

AndroidObject DesktopBridge::make(Obj o) {
    int id = nextId_++;
    objects_[id] = std::move(o);
    return AndroidObject{id};
}

const DesktopBridge::Obj* DesktopBridge::find(AndroidObject h) const {
    auto it = objects_.find(h.id);
    return it == objects_.end() ? nullptr : &it->second;
}

std::string DesktopBridge::text(const AndroidArgs& args, size_t i) {
    if (i < args.size())
        if (auto* s = std::get_if<std::string>(&args[i])) return *s;
    return {};
}

AndroidObject DesktopBridge::object(const AndroidArgs& args, size_t i) {
    if (i < args.size())
        if (auto* o = std::get_if<AndroidObject>(&args[i])) return *o;
    return {};
}

std::string DesktopBridge::describe(AndroidObject h) const {
    const Obj* o = find(h);
    if (!o) return "null";
    return o->isClass ? o->className : o->className + "#" + std::to_string(h.id);
}

std::string DesktopBridge::describe(const AndroidArgs& args) const {
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        if (auto* s = std::get_if<std::string>(&args[i]))
            out += "\"" + *s + "\"";
        else
            out += describe(std::get<AndroidObject>(args[i]));
    }
    return out + ")";
}

AndroidObject DesktopBridge::findClass(const std::string& className) {
    calls_.push_back("findClass " + className);
    Obj o;
    o.className = className;
    o.isClass = true;
    return make(std::move(o));
}

AndroidObject DesktopBridge::newObject(const std::string& className, const AndroidArgs& args) {
    Obj o;
    o.className = className;
    AndroidObject h = make(std::move(o));
    calls_.push_back("new " + describe(h) + describe(args));
    return h;
}

std::string DesktopBridge::getStaticString(AndroidObject cls, const std::string& field) {
    calls_.push_back("getStatic " + describe(cls) + "." + field);
    const Obj* c = find(cls);
    return c && c->className == kIntent ? intentConstant(field) : "";
}

AndroidObject DesktopBridge::getStaticObject(AndroidObject cls, const std::string& field) {
    calls_.push_back("getStatic " + describe(cls) + "." + field);
    const Obj* c = find(cls);
    if (!c || c->className != hostActivityClass() || field != "currentActivity") return {};
    Obj activity;
    activity.className = hostActivityClass();
    return make(std::move(activity));
}

AndroidObject DesktopBridge::call(AndroidObject obj, const std::string& method, const AndroidArgs& args) {
    calls_.push_back("call " + describe(obj) + "." + method + describe(args));
    auto it = objects_.find(obj.id);
    if (it == objects_.end()) return {};
    Obj& o = it->second;
    if (o.className == kIntent) {
        if (method == "setAction")
            o.action = text(args, 0);
        else if (method == "setType")
            o.type = text(args, 0);
        else if (method == "putExtra")
            o.extras[text(args, 0)] = text(args, 1);
        return obj;  // Intent's setters return the intent itself
    }
    if (o.className == hostActivityClass() && method == "startActivity") {
        const Obj* chooser = find(object(args, 0));
        const Obj* intent = chooser ? find(AndroidObject{chooser->target}) : nullptr;
        if (!intent || intent->action != intentConstant("ACTION_SEND") || intent->type != "text/plain") return {};
        auto extra = [&](const char* key) {
            auto e = intent->extras.find(intentConstant(key));
            return e == intent->extras.end() ? std::string() : e->second;
        };
        Share s{extra("EXTRA_SUBJECT"), extra("EXTRA_TEXT"), chooser->title};
        bool copied = shareText(s.subject, s.text);
        log("share: \"" + s.chooserTitle + "\" chooser for \"" + s.subject + "\"" +
            (copied ? ", text copied to the clipboard" : ""));
        shares_.push_back(std::move(s));
        if (onShared) onShared(shares_.back(), copied);
    }
    return {};
}

AndroidObject DesktopBridge::callStatic(AndroidObject cls, const std::string& method, const AndroidArgs& args) {
    calls_.push_back("callStatic " + describe(cls) + "." + method + describe(args));
    const Obj* c = find(cls);
    if (!c || c->className != kIntent || method != "createChooser") return {};
    Obj chooser;
    chooser.className = kIntent;
    chooser.target = object(args, 0).id;
    chooser.title = text(args, 1);
    return make(std::move(chooser));
}

void DesktopBridge::clear() {
    objects_.clear();
    calls_.clear();
    shares_.clear();
}

}  // namespace pz
