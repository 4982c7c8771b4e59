// The stored values a run starts from: taken from the shared store and the settings, put back,
// absent ones removed.
#include "gameplay/RunStoredValues.h"

#include <gtest/gtest.h>

#include "engine/UserDefault.h"
#include "persistence/DataEncrypt.h"

namespace {

// Takes the two stored values through a full round: captured while absent, applied as present,
// captured again, then applied as absent. The character id lives in the DataEncrypt store and the
// first-install value in the user settings, both shared by the whole process, so the test clears
// them before it starts.
TEST(RunStoredValues, CaptureAndApplyTheCharacterAndTheFirstInstallPresentOrNot) {
    DataEncrypt* store = DataEncrypt::share();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    store->createNewData();
    settings->deleteValueForKey("FIRST_INSTALL");
    // A key outside the captured list, there to show that applying an absent value removes that
    // key alone.
    store->setStringForKey("other", "kept");
    using Stored = engine::InputRecording::StoredValue;
    EXPECT_EQ(captureRunStoredValues(),
              (std::vector<Stored>{{"PLAYER_CHRACTER_ID_KEY", false, ""}, {"FIRST_INSTALL", false, ""}}));

    applyRunStoredValues({{"PLAYER_CHRACTER_ID_KEY", true, "3"}, {"FIRST_INSTALL", true, "1"}});
    EXPECT_EQ(store->getIntegerForKey("PLAYER_CHRACTER_ID_KEY", 0), 3);
    EXPECT_EQ(settings->getIntegerForKey("FIRST_INSTALL", 0), 1);
    EXPECT_EQ(store->getCStringForKey("FIRST_INSTALL"), nullptr) << "a setting stays out of the store";
    EXPECT_EQ(captureRunStoredValues(),
              (std::vector<Stored>{{"PLAYER_CHRACTER_ID_KEY", true, "3"}, {"FIRST_INSTALL", true, "1"}}));

    applyRunStoredValues({{"PLAYER_CHRACTER_ID_KEY", false, ""}, {"FIRST_INSTALL", false, ""}});
    EXPECT_EQ(store->getCStringForKey("PLAYER_CHRACTER_ID_KEY"), nullptr);
    // It read 1 before, so falling back to the default of 0 shows the value was removed.
    EXPECT_EQ(settings->getIntegerForKey("FIRST_INSTALL", 0), 0);
    EXPECT_STREQ(store->getCStringForKey("other"), "kept");
    store->createNewData();
}

} // namespace
