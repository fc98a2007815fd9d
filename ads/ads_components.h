#pragma once
// Registers this folder's components under the names scene and template files use;
// renamed classes keep their old names as aliases, so older files still load.
namespace pz {
class Registry;
}

void registerAdsComponents(pz::Registry& reg);
