// The run's stored values, read from and written to the shared store.
#include "gameplay/RunStoredValues.h"

#include "persistence/DataEncrypt.h"

const std::vector<std::string>& runStoredKeys() {
    static const std::vector<std::string> keys = {"PLAYER_CHRACTER_ID_KEY"};
    return keys;
}

std::vector<engine::InputRecording::StoredValue> captureRunStoredValues() {
    std::vector<engine::InputRecording::StoredValue> values;
    DataEncrypt* store = DataEncrypt::share();
    for (const std::string& key : runStoredKeys()) {
        const char* text = store->getCStringForKey(key.c_str());
        const bool present = text && *text;
        values.push_back({key, present, present ? text : ""});
    }
    return values;
}

void applyRunStoredValues(const std::vector<engine::InputRecording::StoredValue>& values) {
    DataEncrypt* store = DataEncrypt::share();
    for (const engine::InputRecording::StoredValue& value : values) {
        if (value.present)
            store->setStringForKey(value.key.c_str(), value.text);
        else
            store->removeValueForKey(value.key.c_str());
    }
}
