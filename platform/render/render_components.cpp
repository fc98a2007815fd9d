/*
 * Binds each component class to a string name in the passed Registry, so changing a string here
 * breaks whatever looks the component up by its old name.
 */
#include "platform/render/render_components.h"

#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/registry.h"

namespace pz {

void registerRenderComponents(Registry& reg) {
    reg.add<Camera>("Camera");
    reg.add<FollowCamera>("FollowCamera");
    reg.add<ParticleSystem>("ParticleSystem");
    reg.add<SpriteRenderer>("SpriteRenderer");
    reg.add<WorldText>("WorldText");
}

}  // namespace pz
