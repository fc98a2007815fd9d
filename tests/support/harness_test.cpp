// The harness's own promises that tests lean on.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/text.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

TEST(Harness, GetFailsTheTestAndEndsItWhenTheEntityOrComponentIsMissing) {
    Harness h;
    h.engine().createEntity("Plain");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(h.get<Text>("Plain"), std::runtime_error), "no pz::Text on Plain");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(h.get<Text>("Nowhere"), std::runtime_error), "no entity at Nowhere");
    h.at("Plain").addComponent<Text>().text = "here";
    EXPECT_EQ(h.get<Text>("Plain").text, "here");
}

}  // namespace
}  // namespace pz::test
