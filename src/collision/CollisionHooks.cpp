// The process-wide log sink and debug drawer of the collision library.
#include "collision/CollisionHooks.h"

#include <cstdarg>
#include <cstdio>

namespace {

CollisionLogSink& logSink() {
    // Built on the first call, so logging or setting a sink during static initialization finds it
    // ready.
    static CollisionLogSink sink;
    return sink;
}

CollisionDebugDraw* debugDraw = nullptr;

} // namespace

void setCollisionLogSink(CollisionLogSink sink) {
    logSink() = std::move(sink);
}

void collisionLog(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 511 characters plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (logSink()) {
        logSink()(buffer);
    } else {
        std::fprintf(stderr, "%s\n", buffer);
    }
}

void setCollisionDebugDraw(CollisionDebugDraw* draw) {
    // Only the pointer is kept, so set null or another drawer before destroying this one.
    debugDraw = draw;
}

CollisionDebugDraw* collisionDebugDraw() {
    return debugDraw;
}
