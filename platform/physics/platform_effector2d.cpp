#include "platform/physics/platform_effector2d.h"

#include <cmath>

#include "platform/physics/internal/physics_internal.h"
#include "platform/scene/registry.h"

namespace pz {
namespace {
// A body rising faster than this against the surface comes from the wrong side, whatever the
// contact normal says (it touched the platform's edge on its way up).
constexpr float kRisingSpeed = 0.05f;
}  // namespace

PlatformEffector2D::PlatformEffector2D() { ++physicsLinksGeneration(); }
PlatformEffector2D::~PlatformEffector2D() { ++physicsLinksGeneration(); }

void PlatformEffector2D::describe(Describe<PlatformEffector2D>& d) {
    d.field("useOneWay", &PlatformEffector2D::useOneWay)
        .field("rotationalOffset", &PlatformEffector2D::rotationalOffset)
        .field("surfaceArc", &PlatformEffector2D::surfaceArc);
}

float PlatformEffector2D::surfaceAngle() const { return transform().rotation() + rotationalOffset; }

bool PlatformEffector2D::accepts(Vec2 normal, Vec2 relativeVelocity) const {
    if (!useOneWay) return true;
    Vec2 up = rotate({0, 1}, surfaceAngle());
    float halfArc = clampf(surfaceArc, 0, 360) * 0.5f;
    if (Vec2::dot(normal, up) < std::cos(halfArc * kDegToRad) - 1e-4f) return false;
    return Vec2::dot(relativeVelocity, up) <= kRisingSpeed;
}

}  // namespace pz
