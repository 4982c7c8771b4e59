// The stored values a run starts from: taken from the shared store, put back, absent ones removed.
#include "gameplay/RunStoredValues.h"

#include <gtest/gtest.h>

#include "persistence/DataEncrypt.h"

namespace {

TEST(RunStoredValues, CaptureAndApplyTheCharacterPresentOrNot) {
    DataEncrypt* store = DataEncrypt::share();
    store->createNewData();
    store->setStringForKey("other", "kept");
    using Stored = engine::InputRecording::StoredValue;
    EXPECT_EQ(captureRunStoredValues(), (std::vector<Stored>{{"PLAYER_CHRACTER_ID_KEY", false, ""}}));

    applyRunStoredValues({{"PLAYER_CHRACTER_ID_KEY", true, "3"}});
    EXPECT_EQ(store->getIntegerForKey("PLAYER_CHRACTER_ID_KEY", 0), 3);
    EXPECT_EQ(captureRunStoredValues(), (std::vector<Stored>{{"PLAYER_CHRACTER_ID_KEY", true, "3"}}));

    applyRunStoredValues({{"PLAYER_CHRACTER_ID_KEY", false, ""}});
    EXPECT_EQ(store->getCStringForKey("PLAYER_CHRACTER_ID_KEY"), nullptr);
    EXPECT_STREQ(store->getCStringForKey("other"), "kept");
    store->createNewData();
}

} // namespace
