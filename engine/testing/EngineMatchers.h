// Matchers and handlers shared by the gtest suites that use the engine: points and rectangles
// compared within a tolerance, with the values printed when they differ, and strict resources
// that fail the running test at the name that is missing.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "EngineHarness.h"
#include "engine/Types.h"

namespace engine::testing {

MATCHER_P2(NearVec2, expected, epsilon,
           "is within " + ::testing::PrintToString(epsilon) + " of (" + ::testing::PrintToString(expected.x) +
               ", " + ::testing::PrintToString(expected.y) + ")") {
    *result_listener << "(" << arg.x << ", " << arg.y << ")";
    return arg.equals(expected, epsilon);
}

MATCHER_P2(NearRect, expected, epsilon,
           "is within " + ::testing::PrintToString(epsilon) + " of (" +
               ::testing::PrintToString(expected.origin.x) + ", " +
               ::testing::PrintToString(expected.origin.y) + ", " +
               ::testing::PrintToString(expected.size.width) + " x " +
               ::testing::PrintToString(expected.size.height) + ")") {
    *result_listener << "(" << arg.origin.x << ", " << arg.origin.y << ", " << arg.size.width << " x "
                     << arg.size.height << ")";
    return arg.equals(expected, epsilon);
}

// For EngineHarness::Options::onMissingResource: each name the engine cannot find fails the test.
inline void failTestOnMissingResource(const std::string& kind, const std::string& name) {
    ADD_FAILURE() << "missing " << kind << " \"" << name << "\"";
}

// Harness options with strict resources that fail the test.
inline EngineHarness::Options strictResources(const Size& frameSize = {1136.0f, 640.0f}) {
    EngineHarness::Options options;
    options.frameSize = frameSize;
    options.strictResources = true;
    options.onMissingResource = failTestOnMissingResource;
    return options;
}

} // namespace engine::testing
