// The run's stored values, read from and written to the shared store and the settings.
#include "gameplay/RunStoredValues.h"

#include <algorithm>

#include "engine/UserDefault.h"
#include "persistence/DataEncrypt.h"

namespace {

// Kept in the settings rather than the store: whether Play opens the tutorial.
const std::vector<std::string> kSettingsKeys = {"FIRST_INSTALL"};

// Capture and apply both choose the place of a key by this test, so a value is put back where it
// was read.
bool inSettings(const std::string& key) {
    return std::find(kSettingsKeys.begin(), kSettingsKeys.end(), key) != kSettingsKeys.end();
}

} // namespace

// Built on the first call and shared afterwards. A key added here is looked up in the store unless
// kSettingsKeys names it too.
const std::vector<std::string>& runStoredKeys() {
    static const std::vector<std::string> keys = {"PLAYER_CHRACTER_ID_KEY", "FIRST_INSTALL"};
    return keys;
}

std::vector<engine::InputRecording::StoredValue> captureRunStoredValues() {
    std::vector<engine::InputRecording::StoredValue> values;
    DataEncrypt* store = DataEncrypt::share();
    for (const std::string& key : runStoredKeys()) {
        std::string text;
        if (inSettings(key)) {
            text = engine::UserDefault::getInstance()->getStringForKey(key.c_str());
        } else if (const char* stored = store->getCStringForKey(key.c_str())) {
            // A null from the store leaves the text empty, which the next step counts as absent.
            text = stored;
        }
        // Empty and missing are not told apart: a key holding an empty text is recorded as absent,
        // and applying that removes it.
        const bool present = !text.empty();
        values.push_back({key, present, text});
    }
    return values;
}

void applyRunStoredValues(const std::vector<engine::InputRecording::StoredValue>& values) {
    DataEncrypt* store = DataEncrypt::share();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    for (const engine::InputRecording::StoredValue& value : values) {
        if (inSettings(value.key)) {
            if (value.present)
                settings->setStringForKey(value.key.c_str(), value.text);
            else
                settings->deleteValueForKey(value.key.c_str());
        } else if (value.present) {
            store->setStringForKey(value.key.c_str(), value.text);
        } else {
            // Without the removal, a value already in this store would steer the replay.
            store->removeValueForKey(value.key.c_str());
        }
    }
}
