#pragma once
// A harness with the test-ad network in its loop: the runtime's own service when it has one,
// else one added for the test.
#include <memory>

#include "platform/adservice/ad_service.h"
#include "tests/support/harness.h"

namespace pz::test {

class AdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        svc = AdService::current();
        if (!svc) {
            own = std::make_unique<AdService>(AdService::Config{});
            h.engine().addSystem(own.get());
            svc = own.get();
        }
        // Fills at once, rewards at once: tests set what they need.
        svc->config() = AdService::Config{};
        svc->setFillDelay(0);
        svc->setFillRate(1);
        svc->config().rewardSeconds = 0;
        svc->config().interstitialGap = 0;
    }
    void TearDown() override {
        if (own) h.engine().removeSystem(own.get());
    }

    Harness h;
    AdService* svc = nullptr;
    std::unique_ptr<AdService> own;
};

}  // namespace pz::test
