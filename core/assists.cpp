#include "core/assists.h"

#include "core/save_keys.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"

namespace assists {
namespace {

const keys::IntKey* key(const std::string& name) {
    if (name == keys::CheckpointRestart.name) return &keys::CheckpointRestart;
    if (name == keys::EasyStart.name) return &keys::EasyStart;
    return nullptr;
}

}  // namespace

bool known(const std::string& name) { return key(name) != nullptr; }

bool on(const std::string& name) {
    const keys::IntKey* k = key(name);
    if (!k) return false;
    // The player's own choice wins over the shipped or given setting.
    if (k->exists()) return k->get() != 0;
    return pz::Settings::getBool(name, false);
}

bool set(const std::string& name, bool value) {
    const keys::IntKey* k = key(name);
    if (!k) return false;
    k->set(value ? 1 : 0);
    pz::log("assist " + name + (value ? " on" : " off"));
    return true;
}

bool checkpointRestart() { return on(std::string(keys::CheckpointRestart.name)); }
bool easyStart() { return on(std::string(keys::EasyStart.name)); }

}  // namespace assists

void AssistSwitch::onStart() {
    if (!assists::known(ayar)) pz::log("AssistSwitch: no assist named \"" + ayar + "\"");
    goster();
}

// Every frame: another panel's switch of the same assist may have changed it.
void AssistSwitch::onFrame() { goster(); }

void AssistSwitch::TurnOn() {
    assists::set(ayar, true);
    goster();
}

void AssistSwitch::TurnOff() {
    assists::set(ayar, false);
    goster();
}

void AssistSwitch::goster() {
    bool acikMi = assists::on(ayar);
    if (pz::Entity* a = acik.get(); a && a->activeSelf() == acikMi) a->setActive(!acikMi);
    if (pz::Entity* k = kapali.get(); k && k->activeSelf() != acikMi) k->setActive(acikMi);
}
