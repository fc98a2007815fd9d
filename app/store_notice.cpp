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

std::string showStoreNotice(Engine& engine, Store::Recovery recovery, Store::Problem problem, const std::string& file) {
    std::string keys;
    for (const char* k : {key(recovery), key(problem)}) {
        if (*k) keys += (keys.empty() ? "" : ", ") + std::string(k);
    }
    if (keys.empty()) return "";
    std::string text;
    try {
        for (const char* k : {key(recovery), key(problem)}) {
            if (*k) text += (text.empty() ? "" : " ") + metin::secili("store_notice", k);
        }
        Entity& notice = instantiate(Templates::get("StoreNotice"), {0, 0});
        Entity* message = notice.findPath("Panel/Message");
        if (Text* t = message ? message->getComponent<Text>() : nullptr) t->text = text;
        engine.destroy(notice, kStoreNoticeSeconds);
    } catch (const std::exception& e) {
        Log::write(std::string("store notice: cannot show it: ") + e.what());
    }
    Log::write("store notice: " + keys + (text.empty() ? "" : ": " + text) +
               (file.empty() ? "" : " (set aside: " + file + ")"));
    return text;
}

}  // namespace pz
