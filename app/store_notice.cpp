#include "app/store_notice.h"

#include <functional>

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
    case Store::Problem::diskFull:
        return "diskFull";
    case Store::Problem::none:
        break;
    }
    return "";
}

const char* key(Store::Recovery r) {
    switch (r) {
    case Store::Recovery::restored:
        return "restored";
    case Store::Recovery::lostRecent:
        return "lostRecent";
    case Store::Recovery::startedEmpty:
        return "startedEmpty";
    case Store::Recovery::none:
        break;
    }
    return "";
}

}  // namespace

namespace {

// The band with `text` over the top of the screen for a few seconds; the log line says
// which keys it showed and anything else worth knowing (`more`).
std::string showBand(Engine& engine, const std::string& keys, const std::function<std::string()>& words,
                     const std::string& more) {
    std::string text;
    try {
        text = words();  // in the language the player chose
        Entity& notice = instantiate(Templates::get("StoreNotice"), {0, 0});
        Entity* message = notice.findPath("Panel/Message");
        if (Text* t = message ? message->getComponent<Text>() : nullptr) t->text = text;
        engine.destroy(notice, kStoreNoticeSeconds);
    } catch (const std::exception& e) {
        Log::write(std::string("store notice: cannot show it: ") + e.what());
    }
    Log::write("store notice: " + keys + (text.empty() ? "" : ": " + text) + more);
    return text;
}

}  // namespace

std::string showStoreNotice(Engine& engine, Store::Recovery recovery, Store::Problem problem, const std::string& file) {
    std::string keys;
    for (const char* k : {key(recovery), key(problem)}) {
        if (*k) keys += (keys.empty() ? "" : ", ") + std::string(k);
    }
    if (keys.empty()) return "";
    return showBand(
        engine, keys,
        [&] {
            std::string text;
            for (const char* k : {key(recovery), key(problem)}) {
                if (*k) text += (text.empty() ? "" : " ") + texts::secili("store_notice", k);
            }
            return text;
        },
        file.empty() ? "" : " (set aside: " + file + ")");
}

std::string showNotice(Engine& engine, const std::string& key) {
    return showBand(
        engine, key, [&] { return texts::secili("store_notice", key); }, "");
}

}  // namespace pz
