// The text form of a recorded session: writing, and a reader that refuses anything damaged.
#include "engine/InputRecording.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kMagic = "vornel-input";
constexpr int kVersion = 2;
// Version 1 texts are still read, but "app-state" and "outside" are recognised only from version 2
// on. toText() writes kVersion whatever version was read.
constexpr int kOldestVersion = 1;
// Larger values are damage, not a session: a day of frames, a 16k window, a one-second frame.
constexpr unsigned long long kMaxFrames = 60ull * 60 * 60 * 24;
// Bounds the width and the height separately, both inclusive.
constexpr float kMaxFrameSide = 16384.0f;
constexpr float kMaxFrameTime = 1.0f;

// Shortest text that reads back to the same value (locale-independent).
template <class T> std::string number(T value) {
    // The longest 64-bit integer or shortest-form double is well under 64 characters, so the
    // conversion has room.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Succeeds only if the whole word is the number: "12x", an empty word and an out-of-range value
// fail. from_chars also reads "inf" and "nan" as floating-point values, so those are turned away
// by the isfinite test. Callers can therefore range-check with plain comparisons.
template <class T> bool parse(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
    return true;
}

// Ties a touch entry's word to the index touchEvent() switches on. The words have to match those
// eventText() writes, or a written recording would not read back.
struct TouchKind {
    const char* name;
    int index; // the variant alternative
};
constexpr TouchKind kTouchKinds[] = {{"began", 0}, {"moved", 1}, {"ended", 2}, {"cancelled", 3}};

// Gives the part of an entry that follows the frame number. A touch that began with id 1 at (10.5,
// 20) becomes "began 1 10.5 20".
std::string eventText(const InputEvent& event) {
    auto touch = [](const char* name, int id, const Vec2& at) {
        return std::string(name) + " " + number(id) + " " + number(at.x) + " " + number(at.y);
    };
    if (auto* e = std::get_if<TouchBeganInput>(&event)) return touch("began", e->id, e->location);
    if (auto* e = std::get_if<TouchMovedInput>(&event)) return touch("moved", e->id, e->location);
    if (auto* e = std::get_if<TouchEndedInput>(&event)) return touch("ended", e->id, e->location);
    if (auto* e = std::get_if<TouchCancelledInput>(&event)) return touch("cancelled", e->id, e->location);
    if (auto* e = std::get_if<KeyPressedInput>(&event))
        return "key-pressed " + number(static_cast<int>(e->code));
    if (auto* e = std::get_if<KeyReleasedInput>(&event))
        return "key-released " + number(static_cast<int>(e->code));
    if (std::holds_alternative<FocusLostInput>(event)) return "focus-lost";
    if (std::holds_alternative<FocusGainedInput>(event)) return "focus-gained";
    // Whatever no test above caught ends here, so a new kind of event needs its own test before
    // this line and a matching branch in fromText().
    return "quit";
}

// The inverse of the index column in kTouchKinds; an index other than 0, 1 or 2 makes a cancelled
// touch.
InputEvent touchEvent(int index, int id, Vec2 at) {
    switch (index) {
    case 0:
        return TouchBeganInput{id, at};
    case 1:
        return TouchMovedInput{id, at};
    case 2:
        return TouchEndedInput{id, at};
    default:
        return TouchCancelledInput{id, at};
    }
}

// `text` as one word: '%', white space, control bytes and DEL (and with `escapeHigh` every byte
// above DEL too) as %XX.
std::string percentEncode(const std::string& text, bool escapeHigh) {
    static const char* hex = "0123456789ABCDEF";
    std::string word;
    for (const char c : text) {
        // Plain char may be signed: without the cast a byte above 0x7f could be negative, pass the
        // `<= 0x20` test and index `hex` out of bounds.
        const auto byte = static_cast<unsigned char>(c);
        // '%' is escaped too, so a reader can take any '%' as the start of an escape. A space,
        // 0x20, becomes "%20": high half 2, low half 0.
        if (byte <= 0x20 || byte == 0x7f || (escapeHigh && byte > 0x7f) || byte == '%') {
            word += '%';
            word += hex[byte >> 4];
            word += hex[byte & 0xf];
        } else {
            word += c;
        }
    }
    return word;
}

// A stored value as one word.
std::string encodeStored(const std::string& text) {
    return percentEncode(text, false);
}

// Undoes encodeStored(). Bytes above DEL may stand raw, since the writer leaves them so. On
// failure `text` holds what was decoded up to the bad byte.
bool decodeStored(const std::string& word, std::string& text) {
    text.clear();
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            // What the writer escapes never stands raw in a word: a NUL here would be
            // written back as the %00 that no stored value holds.
            const auto byte = static_cast<unsigned char>(word[i]);
            if (byte < 0x20 || byte == 0x7f) return false;
            text += word[i];
            continue;
        }
        unsigned value = 0;
        // Both hex digits must be there: "%4" has size 2, so at i = 0 the test 2 >= 2 refuses it,
        // while "%41" has size 3 and passes.
        if (i + 2 >= word.size()) return false;
        const auto read = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
        // The end pointer is compared because "%4G" converts without an error but stops after one
        // digit.
        if (read.ec != std::errc() || read.ptr != word.data() + i + 3 || value == 0) return false;
        text += static_cast<char>(value);
        // Moves to the second digit; the loop's own ++i then steps past the escape.
        i += 2;
    }
    return true;
}

// An outside event's word: like a stored value, but any byte may stand in it and it may be empty.
std::string encodeWord(const std::string& text) {
    // words() cannot return an empty word, so emptiness needs a mark. "%-" cannot be mistaken for
    // encoded text, where two hex digits follow each '%'.
    if (text.empty()) return "%-";
    return percentEncode(text, true);
}

bool decodeWord(const std::string& word, std::string& text) {
    text.clear();
    if (word == "%-") return true;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto byte = static_cast<unsigned char>(word[i]);
        if (word[i] != '%') {
            // Stricter than decodeStored(): only 0x21 to 0x7e may stand raw, matching the
            // escapeHigh form. In exchange "%00" is accepted below, as an outside word may hold a
            // NUL.
            if (byte <= 0x20 || byte >= 0x7f) return false;
            text += word[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= word.size()) return false;
        const auto read = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
        if (read.ec != std::errc() || read.ptr != word.data() + i + 3) return false;
        text += static_cast<char>(value);
        i += 2;
    }
    return true;
}

// Takes bare hex digits of either case and need not see all 16. A "0x" prefix fails, because
// reading stops at the 'x', and so does a value over 64 bits.
bool parseHexState(const std::string& text, uint64_t& state) {
    const char* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, state, 16);
    return read.ec == std::errc() && read.ptr == end;
}

std::string hexState(uint64_t value) {
    // Sixteen digits, zero-padded, and the closing NUL.
    char state[17];
    std::snprintf(state, sizeof state, "%016llx", static_cast<unsigned long long>(value));
    return state;
}

// Splits at runs of white space, so the result has no empty words and a blank line gives an empty
// list.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

} // namespace

// The list holds changes, not one entry per frame: the last change at or before `frame` counts.
// With changes at frames 0 and 10, frame 9 gets the first time and frame 10 the second. The early
// break relies on ascending frames.
float InputRecording::frameTimeAt(unsigned long long frame) const {
    float frameTime = kDefaultFrameTime;
    for (const FrameTimeChange& change : frameTimes) {
        if (change.frame > frame) break;
        frameTime = change.frameTime;
    }
    return frameTime;
}

void InputRecording::addFrameTime(unsigned long long frame, float frameTime) {
    // A second time for the same frame replaces the first; either way no change may repeat
    // the time before it, or the text would not read back to the same list.
    if (!frameTimes.empty() && frameTimes.back().frame == frame) frameTimes.pop_back();
    // For example, with 0.016 from frame 0 and 0.02 from frame 5, setting frame 5 to 0.016 first
    // drops the 0.02 entry, then finds 0.016 already in force and adds nothing.
    if (!frameTimes.empty() && frameTimes.back().frameTime == frameTime) return;
    frameTimes.push_back({frame, frameTime});
}

// Appends without sorting: callers must pass frames that never decrease, because toText() merges
// by the front entries and fromText() refuses entries out of order.
void InputRecording::addEvent(unsigned long long frame, const InputEvent& event) {
    events.push_back({frame, event});
}

std::string InputRecording::toText() const {
    std::string text = std::string(kMagic) + " " + number(kVersion) + "\n";
    text += "frame-size " + number(frameSize.width) + " " + number(frameSize.height) + "\n";
    text += "clock " + number(clockStart) + "\n";
    for (const StoredValue& value : storedValues) {
        // The key is written as it stands, so it has to be a single word without '%' to be read
        // back.
        text += "stored " + value.key;
        // An absent value and an empty one are written alike, as the key alone.
        if (value.present && !value.text.empty()) text += " " + encodeStored(value.text);
        text += "\n";
    }
    // Frame times, input and outside events merged in frame order; a frame's time comes before
    // its input, its input before what came from outside.
    std::size_t t = 0, e = 0, o = 0;
    // The largest value stands for a list that has run out, so it loses to any real frame number.
    // The loop condition ensures at least one list still has an entry.
    constexpr auto kNone = ~0ull;
    while (t < frameTimes.size() || e < events.size() || o < outside.size()) {
        const unsigned long long tf = t < frameTimes.size() ? frameTimes[t].frame : kNone;
        const unsigned long long ef = e < events.size() ? events[e].frame : kNone;
        const unsigned long long of = o < outside.size() ? outside[o].frame : kNone;
        // The `<=` tests settle ties. With a time, an input and an outside event all at frame 0
        // and another input at frame 3, the order is time, input, outside event, then the input at
        // 3.
        if (tf <= ef && tf <= of) {
            text += number(frameTimes[t].frame) + " dt " + number(frameTimes[t].frameTime) + "\n";
            ++t;
        } else if (ef <= of) {
            text += number(events[e].frame) + " " + eventText(events[e].event) + "\n";
            ++e;
        } else {
            text += number(outside[o].frame) + " outside " + encodeWord(outside[o].event.kind);
            for (const std::string& word : outside[o].event.words) text += " " + encodeWord(word);
            text += "\n";
            ++o;
        }
    }
    // The state lines carry no frame number; the reader takes them anywhere between the header and
    // the end line.
    if (hasRunState) text += "run-state " + hexState(runState) + "\n";
    if (hasAppState) text += "app-state " + hexState(appState) + "\n";
    // This is the number of frames, not the index of the last one. It must come last, as the
    // reader takes its absence for a recording cut short.
    text += number(frameCount) + " end\n";
    return text;
}

// Builds into a local result and moves it to `out` only after the last check, so a failure leaves
// `out` untouched and describes itself in `error`. After the header, settings lines may stand in
// any order, while numbered entries must follow frame order.
bool InputRecording::fromText(const std::string& text, InputRecording& out, std::string& error) {
    InputRecording result;
    // Frames before the first time change last the default time; starting from it also drops a
    // change to the default itself, so a recording reads the same once written again.
    result.frameTimes = {{0, kDefaultFrameTime}};
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool sawHeader = false, sawSize = false, sawClock = false, sawEnd = false;
    unsigned long long lastFrame = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };

    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = words(line);
        // The empty test has to come first, since w[0] does not exist on a blank line. Skipped
        // lines still count towards the line number in errors, and they are allowed after the end
        // line.
        if (w.empty() || w[0][0] == '#') continue;
        if (sawEnd) return fail("text after the end line");
        if (!sawHeader) {
            int version = 0;
            // The header must be the first line that is not skipped, because the version decides
            // which entries are recognised below.
            if (w.size() != 2 || w[0] != kMagic || !parse(w[1], version))
                return fail("not an input recording");
            if (version < kOldestVersion || version > kVersion)
                return fail("unknown version " + w[1] + " (this build reads versions " +
                            number(kOldestVersion) + " to " + number(kVersion) + ")");
            result.version = version;
            sawHeader = true;
            continue;
        }
        if (w[0] == "frame-size") {
            float width = 0, height = 0;
            if (w.size() != 3 || !parse(w[1], width) || !parse(w[2], height) || width < 1 || height < 1 ||
                width > kMaxFrameSide || height > kMaxFrameSide)
                return fail("bad frame size");
            result.frameSize = {width, height};
            sawSize = true;
            continue;
        }
        if (w[0] == "run-state") {
            uint64_t state = 0;
            if (w.size() != 2 || !parseHexState(w[1], state)) return fail("bad run state");
            result.runState = state;
            result.hasRunState = true;
            continue;
        }
        // In a version 1 text this word falls through to the frame-number test and fails there.
        if (w[0] == "app-state" && result.version >= 2) {
            uint64_t state = 0;
            if (w.size() != 2 || !parseHexState(w[1], state)) return fail("bad app state");
            result.appState = state;
            result.hasAppState = true;
            continue;
        }
        if (w[0] == "stored") {
            // Keys are the store's element names: one word, never a number.
            StoredValue value;
            // Two words are a key without a value, three a key with one.
            if (w.size() < 2 || w.size() > 3 || w[1].find('%') != std::string::npos)
                return fail("bad stored value");
            value.key = w[1];
            if (w.size() == 3) {
                if (!decodeStored(w[2], value.text)) return fail("bad stored value");
                value.present = !value.text.empty();
            }
            result.storedValues.push_back(std::move(value));
            continue;
        }
        if (w[0] == "clock") {
            double clock = 0;
            if (w.size() != 2 || !parse(w[1], clock) || clock < 0) return fail("bad clock");
            result.clockStart = clock;
            sawClock = true;
            continue;
        }

        unsigned long long frame = 0;
        // Any word not matched above ends up here, so a misspelt setting is reported as a missing
        // frame number.
        if (w.size() < 2 || !parse(w[0], frame)) return fail("expected a frame number and an entry");
        // The limit is 60 * 60 * 60 * 24 = 5,184,000 and holds for the end line's count as well.
        if (frame > kMaxFrames) return fail("frame number out of range");
        // Equal numbers pass, since one frame may have several entries. The order kept here is
        // what frameTimeAt(), toText() and InputReplayer's forward-only positions depend on.
        if (frame < lastFrame) return fail("frames out of order");
        lastFrame = frame;
        const std::string& kind = w[1];
        // Cannot wrap around: fewer than two words were refused above.
        const std::size_t args = w.size() - 2;

        if (kind == "outside" && result.version >= 2) {
            if (args < 1) return fail("an outside event without a kind");
            TimedOutsideEvent timed;
            timed.frame = frame;
            // "%-" decodes to an empty string, which is refused as a kind but accepted among the
            // words that follow.
            if (!decodeWord(w[2], timed.event.kind) || timed.event.kind.empty())
                return fail("bad outside event");
            for (std::size_t i = 3; i < w.size(); ++i) {
                std::string word;
                if (!decodeWord(w[i], word)) return fail("bad outside event");
                timed.event.words.push_back(std::move(word));
            }
            result.outside.push_back(std::move(timed));
        } else if (kind == "end") {
            if (args != 0) return fail("bad end line");
            result.frameCount = frame;
            sawEnd = true;
        } else if (kind == "dt") {
            float dt = 0;
            if (args != 1 || !parse(w[2], dt) || dt <= 0 || dt > kMaxFrameTime) return fail("bad frame time");
            // At frame 0 this replaces the default entry put in at the start.
            result.addFrameTime(frame, dt);
        } else if (kind == "key-pressed" || kind == "key-released") {
            int code = 0;
            // The range is checked on the int, before it is cast to a key code.
            if (args != 1 || !parse(w[2], code) || code < 0 || code > 255) return fail("bad key code");
            const auto key = static_cast<EventKeyboard::KeyCode>(code);
            if (kind == "key-pressed")
                result.addEvent(frame, KeyPressedInput{key});
            else
                result.addEvent(frame, KeyReleasedInput{key});
        } else if (kind == "focus-lost" || kind == "focus-gained" || kind == "quit") {
            if (args != 0) return fail("unexpected values after " + kind);
            if (kind == "focus-lost")
                result.addEvent(frame, FocusLostInput{});
            else if (kind == "focus-gained")
                result.addEvent(frame, FocusGainedInput{});
            else
                result.addEvent(frame, QuitInput{});
        } else {
            const TouchKind* touch = nullptr;
            for (const TouchKind& k : kTouchKinds)
                if (kind == k.name) touch = &k;
            // Also where "outside" ends up in a version 1 text.
            if (!touch) return fail("unknown entry \"" + kind + "\"");
            int id = 0;
            float x = 0, y = 0;
            if (args != 3 || !parse(w[2], id) || !parse(w[3], x) || !parse(w[4], y)) return fail("bad touch");
            result.addEvent(frame, touchEvent(touch->index, id, {x, y}));
        }
    }
    if (!sawHeader) {
        error = "empty: not an input recording";
        return false;
    }
    if (!sawSize || !sawClock) return fail("the frame size or the clock is missing");
    if (!sawEnd) return fail("no end line (the recording was cut short)");
    // Frames run from 0 to frameCount - 1: with "3 end", input at frame 2 passes and input at
    // frame 3 fails. Checking the last event is enough because frames never decrease.
    if (!result.events.empty() && result.events.back().frame >= result.frameCount)
        return fail("input after the last frame");
    if (!result.outside.empty() && result.outside.back().frame >= result.frameCount)
        return fail("an outside event after the last frame");
    out = std::move(result);
    return true;
}

bool InputRecording::save(const std::string& path) const {
    return FileUtils::getInstance()->writeStringToFile(toText(), path);
}

// Paths are the user's (relative to the working directory), not resource names.
bool InputRecording::load(const std::string& path, InputRecording& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    // An empty file leaves `text` empty, and fromText() then reports it as such.
    text << file.rdbuf();
    return fromText(text.str(), out, error);
}

} // namespace engine
