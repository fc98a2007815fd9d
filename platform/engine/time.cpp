#include "platform/engine/time.h"

namespace pz {

float Time::timeScale = 1;
float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::fixedDeltaTime = 0.02f;
double Time::time = 0;
double Time::realtimeSinceStartup = 0;
double Time::tickTime = 0;
double Time::levelLoadTime = 0;
long Time::frameCount = 0;

double Time::timeSinceLevelLoad() { return time - levelLoadTime; }

void Time::reset() {
    timeScale = 1;
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    time = realtimeSinceStartup = tickTime = levelLoadTime = 0;
    frameCount = 0;
}

}  // namespace pz
