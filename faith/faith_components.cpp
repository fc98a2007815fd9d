#include "faith/faith_components.h"

#include "faith/namaz_hocasi.h"
#include "faith/sure_metinleri.h"
#include "faith/zikirmatik.h"
#include "platform/scene/registry.h"

void registerFaithComponents(pz::Registry& reg) {
    reg.add<::NamazHocasi>("NamazHocasi");
    reg.add<::SureMetinleri>("SureMetinleri");
    reg.add<::Zikirmatik>("Zikirmatik");
}
