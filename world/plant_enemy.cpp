#include "world/plant_enemy.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/scene/loader.h"

void PlantEnemy::describe(pz::Describe<PlantEnemy>& d) {
    d.field("waitedTime", &PlantEnemy::waitedTime)
        .field("waitedTimeToAttack", &PlantEnemy::waitedTimeToAttack)
        .field("animator", &PlantEnemy::animator, pz::animatorWith({"Attack"}))
        .field("bulletTemplate", &PlantEnemy::bulletTemplate)
        .field("launhSpawnPoint", &PlantEnemy::launhSpawnPoint)
        .op("LaunchBullet", &PlantEnemy::LaunchBullet);
}

void PlantEnemy::onStart() { waitedTime = waitedTimeToAttack; }

void PlantEnemy::onFrame() {
    if (waitedTime <= 0) {
        waitedTime = waitedTimeToAttack;
        if (animator) animator->Play("Attack");
        invoke(&PlantEnemy::LaunchBullet, 0.5f);
    } else {
        waitedTime -= pz::Time::deltaTime;
    }
}

void PlantEnemy::LaunchBullet() {
    if (!bulletTemplate) {
        pz::log("PlantEnemy: bulletTemplate is not set; no shot");
        return;
    }
    const pz::Transform& at = launhSpawnPoint ? launhSpawnPoint->transform : transform();
    pz::instantiate(bulletTemplate, at.position(), at.rotation());
}

void BulletPlant::describe(pz::Describe<BulletPlant>& d) {
    d.field("speed", &BulletPlant::speed).field("lifeTime", &BulletPlant::lifeTime).field("left", &BulletPlant::left);
}

void BulletPlant::onStart() { pz::Engine::get().destroy(entity(), lifeTime); }

void BulletPlant::onFrame() {
    pz::Vec2 axis = pz::rotate({left ? -1.f : 1.f, 0}, transform().rotation());
    transform().translate(axis * (speed * pz::Time::deltaTime));
}
