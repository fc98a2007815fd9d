/*
 * Binds each UI component class to a string name in the given registry. The strings are separate
 * from the C++ class names: a class can be renamed freely, but a changed string no longer matches
 * files that use the old one.
 */
#include "platform/ui/ui_components.h"

#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/on_screen_controls.h"
#include "platform/ui/on_screen_joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_page.h"

namespace pz {

void registerUiComponents(Registry& reg) {
    reg.add<Button>("Button");
    reg.add<Canvas>("Canvas");
    reg.add<Image>("Image");
    reg.add<InputField>("InputField");
    reg.add<OnScreenControl>("OnScreenControl");
    reg.add<OnScreenLayer>("OnScreenLayer");
    reg.add<OnScreenJoystick>("OnScreenJoystick");
    reg.add<RectTransform>("RectTransform");
    reg.add<Text>("Text");
    reg.add<TextPage>("TextPage");
}

}  // namespace pz
