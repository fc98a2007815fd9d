#include "app/share_notice.h"

#include "core/text_table.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/scene/loader.h"
#include "platform/ui/text.h"

namespace pz {

std::string showShareNotice(Engine& engine, bool copied) {
    std::string text = metin::yazi("social", copied ? "share_copied" : "share_not_copied");
    try {
        Entity& notice = instantiate(Templates::get("ShareNotice"), {0, 0});
        Entity* message = notice.findPath("Panel/Message");
        if (Text* t = message ? message->getComponent<Text>() : nullptr) t->text = text;
        engine.destroy(notice, kShareNoticeSeconds);
    } catch (const std::exception& e) {
        Log::write(std::string("share notice: cannot show it: ") + e.what());
        return "";
    }
    return text;
}

}  // namespace pz
