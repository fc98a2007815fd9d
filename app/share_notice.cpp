#include "app/share_notice.h"

#include "core/notice.h"
#include "core/text_table.h"

namespace pz {

std::string showShareNotice(Engine&, bool copied) {
    std::string text = texts::secili("social", copied ? "share_copied" : "share_not_copied");
    return ::Notice::show(text, kShareNoticeSeconds) ? text : "";
}

}  // namespace pz
