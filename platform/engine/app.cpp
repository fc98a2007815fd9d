#include "platform/engine/app.h"

namespace pz {
int App::sleepTimeout = App::SystemSetting;
bool App::quitRequested = false;
bool App::focused = true;
bool App::fullscreen = false;
}  // namespace pz
