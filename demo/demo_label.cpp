#include "demo/demo_label.h"

#include "platform/engine/log.h"

void DemoLabel::SetText(std::string s) {
    if (pz::Text* t = label.get()) t->text = s;
    pz::Log::write("demo: label set to " + s);
}
