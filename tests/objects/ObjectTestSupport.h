// A headless engine with named sprite frames made from plain pictures, for the object tests.
// Strict resources: a frame or picture name that is not there fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "EngineHarness.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "persistence/DataEncrypt.h"

class ObjectTest : public testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::setMissingResourceHandler([](const std::string& kind, const std::string& name) {
            ADD_FAILURE() << "missing " << kind << ": " << name;
        });
        engine::FileUtils::setStrictResources(true);
        DataEncrypt::share()->createNewData();
    }

    void TearDown() override {
        engine::FileUtils::setStrictResources(false);
        engine::FileUtils::setMissingResourceHandler(nullptr);
    }

    // A sprite frame of the given size under `name`, drawn from a picture of its own.
    void addFrame(const std::string& name, int width, int height) {
        const std::string file = harness.writePicture("frames/" + name, width, height);
        engine::SpriteFrame* frame = engine::SpriteFrame::create(file, engine::Rect(0, 0, width, height));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }

    engine::testing::EngineHarness harness{engine::Size(1136, 640)};
};
