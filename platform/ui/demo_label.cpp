#include "platform/ui/demo_label.h"

#include "platform/engine/log.h"

namespace pz {

void DemoLabel::SetText(std::string s) {
    if (Text* t = label.get()) t->text = s;
    Log::write("demo: label set to " + s);
}

}  // namespace pz
