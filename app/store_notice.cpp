#include "app/store_notice.h"

#include "core/text_table.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/scene/loader.h"
#include "platform/ui/text.h"

namespace pz {
namespace {

const char* key(Store::Problem p) {
    switch (p) {
    case Store::Problem::readOnly:
        return "readOnly";
    case Store::Problem::cannotOpen:
        return "cannotOpen";
    case Store::Problem::cannotWrite:
        return "cannotWrite";
    case Store::Problem::none:
        break;
    }
    return "";
}

}  // namespace

std::string showStoreNotice(Engine& engine, Store::Problem problem) {
    if (problem == Store::Problem::none) return "";
    return showNotice(engine, key(problem));
}

std::string showNotice(Engine& engine, const std::string& key) {
    std::string text;
    try {
        text = metin::secili("store_notice", key);  // in the language the player chose
        Entity& notice = instantiate(Templates::get("StoreNotice"), {0, 0});
        Entity* message = notice.findPath("Panel/Message");
        if (Text* t = message ? message->getComponent<Text>() : nullptr) t->text = text;
        engine.destroy(notice, kStoreNoticeSeconds);
    } catch (const std::exception& e) {
        Log::write(std::string("store notice: cannot show it: ") + e.what());
    }
    Log::write("store notice: " + key + (text.empty() ? "" : ": " + text));
    return text;
}

}  // namespace pz
