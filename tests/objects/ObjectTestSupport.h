// A headless engine with named sprite frames made from plain pictures, for the object tests.
// Strict resources: a frame or picture name that is not there fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "EngineHarness.h"
#include "EngineMatchers.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "persistence/DataEncrypt.h"

class ObjectTest : public testing::Test {
protected:
    void SetUp() override { DataEncrypt::share()->createNewData(); }

    // A sprite frame of the given size under `name`, drawn from a picture of its own.
    void addFrame(const std::string& name, int width, int height) {
        const std::string file = harness.writePicture("frames/" + name, width, height);
        engine::SpriteFrame* frame = engine::SpriteFrame::create(file, engine::Rect(0, 0, width, height));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }

    engine::testing::EngineHarness harness{engine::testing::strictResources({1136.0f, 640.0f})};
};
