#include <emscripten.h>

#include "platform/services/share_text.h"

namespace {

// Both are asynchronous in the browser; a refusal (the player closed the sheet, no permission)
// is only written to the page's console. 1: the text went to the clipboard.
EM_JS(int, pz_share_on_page, (const char* subject, const char* text), {
    var title = UTF8ToString(subject);
    var body = UTF8ToString(text);
    if (navigator.share) {
        navigator.share({title : title, text : body}).catch(function(e) { console.log('share: ' + e); });
        return 0;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(body).catch(function(e) { console.log('share: clipboard: ' + e); });
        return 1;
    }
    return 0;
});

}  // namespace

namespace pz {

bool shareText(const std::string& subject, const std::string& text) {
    return pz_share_on_page(subject.c_str(), text.c_str()) == 1;
}

}  // namespace pz
