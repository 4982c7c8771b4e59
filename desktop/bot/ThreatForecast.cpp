// Stepping what is on screen frame by frame, and the best plan of jumps through it.
#include "ThreatForecast.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace desktop {

ThreatForecast::ThreatForecast(std::vector<float> jumpRise, float frameTime, float airTimeScale,
                               float worldWidth)
    : _jumpRise(std::move(jumpRise)), _frameTime(frameTime), _airTimeScale(airTimeScale),
      _worldWidth(worldWidth) {}

void ThreatForecast::clear(const PlayerState& player) {
    _player = player;
    _bodies.clear();
}

void ThreatForecast::add(const Body& body) {
    _bodies.push_back(body);
}

namespace {

bool overlap(const ThreatForecast::Body& a, const ThreatForecast::Body& b) {
    return std::fabs(a.x - b.x) < a.halfWidth + b.halfWidth &&
           std::fabs(a.y - b.y) < a.halfHeight + b.halfHeight;
}

} // namespace

void ThreatForecast::run(float margin, float bulletMargin) {
    _column.assign(kHorizon, {});
    std::vector<Body> bodies = _bodies;
    std::vector<bool> alive(bodies.size(), true);
    for (int step = 1; step <= kHorizon; ++step) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (!alive[i]) continue;
            Body& body = bodies[i];
            if (body.kind == Kind::OwnBullet) {
                body.x += body.direction * body.speed;
                const float edge = body.direction < 0.0f ? 0.0f : _worldWidth;
                if ((body.x - edge) * body.direction >= 0.0f) {
                    if (body.bounced) {
                        alive[i] = false; // at its far edge: the flight is over
                        continue;
                    }
                    // Its near edge: it turns and crosses the whole field.
                    body.x = 2.0f * edge - body.x;
                    body.direction = -body.direction;
                    body.bounced = true;
                }
            } else {
                body.x += body.vx;
                body.vy += body.ay;
                body.y = std::max(body.y + body.vy, body.floorY);
            }
        }
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (!alive[i] || bodies[i].kind != Kind::Wall) continue;
            for (std::size_t j = 0; j < bodies.size(); ++j)
                if (alive[j] && bodies[j].stopsAtWall && overlap(bodies[i], bodies[j])) {
                    bodies[j].vx = bodies[j].vy = bodies[j].ay = 0.0f;
                    bodies[j].stopsAtWall = false;
                }
        }
        // A bullet bursts on the first thing it meets, which takes the hit; a raised shield
        // turns a bullet on its way out back once.
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (!alive[i] || bodies[i].kind != Kind::OwnBullet) continue;
            Body& bullet = bodies[i];
            for (std::size_t j = 0; j < bodies.size(); ++j) {
                if (!alive[j] || bodies[j].kind == Kind::OwnBullet || !overlap(bullet, bodies[j])) continue;
                Body& target = bodies[j];
                // Only what was seen keeping its height is sure to be met where it is foreseen:
                // against anything rising or falling the bullet is taken to fly on and the target
                // to take no hit, the worse of both for the player.
                if (!target.steadyHeight) continue;
                const bool shield = target.shieldPhase >= 0
                                        ? target.hits > 1 && shieldUpAt(target.shieldPhase + step)
                                        : target.turnsBullets;
                if (shield) {
                    if (!bullet.bounced) {
                        bullet.direction = -bullet.direction;
                        bullet.bounced = true;
                    }
                    break;
                }
                alive[i] = false;
                if (target.hits != INT_MAX && --target.hits <= 0) alive[j] = false;
                break;
            }
        }
        auto& column = _column[static_cast<std::size_t>(step - 1)];
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (!alive[i] || bodies[i].kind == Kind::Wall) continue;
            const Body& body = bodies[i];
            const bool ownBullet = body.kind == Kind::OwnBullet;
            const float room = ownBullet ? bulletMargin : margin;
            if (std::fabs(body.x - _player.x) >= body.halfWidth + _player.halfWidth + room) continue;
            column.push_back({body.y - body.halfHeight - room, body.y + body.halfHeight + room, ownBullet});
        }
    }
}

bool ThreatForecast::hits(int frame, float y, bool enemiesOnly) const {
    const float low = y - _player.halfHeight, high = y + _player.halfHeight;
    for (const Band& band : _column[static_cast<std::size_t>(frame - 1)]) {
        if (enemiesOnly && band.ownBullet) continue;
        if (band.maxY > low && band.minY < high) return true;
    }
    return false;
}

ThreatForecast::Choice ThreatForecast::choose(bool enemiesOnly) const {
    // best[frame][state]: the last frame the player stays clear to from that state at that
    // frame, over the best plan of jumps after it. State 0 is the ground, state s the s-th frame
    // of a jump; the frame after the last one of a jump is on the ground again, from where the
    // next jump can start.
    const int air = static_cast<int>(_jumpRise.size());
    const int states = air + 1;
    std::vector<int> best(static_cast<std::size_t>((kHorizon + 2) * states), kHorizon);
    auto at = [&](int frame, int state) -> int& {
        return best[(static_cast<std::size_t>(frame) * static_cast<std::size_t>(states)) +
                    static_cast<std::size_t>(state)];
    };
    for (int frame = kHorizon; frame >= 1; --frame) {
        for (int state = 0; state < states; ++state) {
            const float y =
                _player.groundY + (state == 0 ? 0.0f : _jumpRise[static_cast<std::size_t>(state - 1)]);
            if (hits(frame, y, enemiesOnly)) {
                at(frame, state) = frame - 1;
                continue;
            }
            if (state == 0)
                at(frame, state) = std::max(at(frame + 1, 0), air > 0 ? at(frame + 1, 1) : 0);
            else
                at(frame, state) = at(frame + 1, state < air ? state + 1 : 0);
        }
    }
    Choice choice;
    if (_player.onGround) {
        const int stay = at(1, 0);
        const int jump = air > 0 ? at(1, 1) : 0;
        choice.jumpNow = jump > stay;
        choice.clearFrames = std::max(stay, jump);
        choice.stayClear = stay >= kHorizon;
        choice.jumpNowClear = jump >= kHorizon;
        return choice;
    }
    // Airborne: the rest of this jump is as the player's update makes it, then the plan.
    const float t = _airTimeScale * _frameTime;
    float y = _player.y, v = _player.velocityY;
    for (int frame = 1; frame <= kHorizon; ++frame) {
        v += _player.accelerationY * t;
        y += v * 0.5f * t;
        if (v < 0.0f && _player.groundY > y) {
            choice.clearFrames = at(frame, 0);
            break;
        }
        if (hits(frame, y, enemiesOnly)) {
            choice.clearFrames = frame - 1;
            break;
        }
        choice.clearFrames = frame;
    }
    choice.stayClear = choice.clearFrames >= kHorizon;
    return choice;
}

} // namespace desktop
