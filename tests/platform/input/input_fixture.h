#pragma once
// An engine with the input system and nothing else, stepped at a fixed frame time.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"

namespace pz::test {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setQuiet(true);
        Log::clear();
        Input::reset();
        InputRecorder::stop();
        InputScript::setClickHandler(nullptr);
        InputScript::setTypeHandler(nullptr);
        engine.addSystem(&input);
    }
    void TearDown() override {
        InputRecorder::stop();
        Input::reset();
    }
    void frame() { engine.frame(dt); }

    static constexpr float dt = 0.02f;
    Engine engine;
    InputSystem input;
};

}  // namespace pz::test
