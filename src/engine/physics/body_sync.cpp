#include "engine/physics/body_sync.h"

#include "engine/display/display_object.h"
#include "engine/physics/units.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace skidline::engine::physics {

namespace {

// Content units. Moving a float position by the camera's offset rounds differently for each
// object (about 1e-3 units far from the origin); anything closer than this to the shared move
// followed it. Far below Box2D's slop (0.15 units), so no contact can tell.
constexpr double kFollowTolerance = 0.01;
// A body closer than this to its object after the step leaves the object's values alone, so
// positions set by game code are not blurred by float round trips.
constexpr double kWriteBackTolerance = 0.002;
constexpr float kTurnTolerance = 1e-5f;  // radians
constexpr float kRadiansPerDegree = b2_pi / 180;
// Box2D caps a body's travel per step; a move beyond this is a jump, not a drive.
constexpr float kMaxDriveTravel = 0.99f * b2_maxTranslation;
constexpr float kMaxDriveTurn = 0.99f * b2_maxRotation;

bool isNear(const Offset& a, const Offset& b) {
    return std::abs(a.x - b.x) <= kFollowTolerance && std::abs(a.y - b.y) <= kFollowTolerance;
}

// Turns a body to follow its object's rotation change (radians, the short way round).
float turnOf(float rotation, float syncedRotation) {
    float turn = (rotation - syncedRotation) * kRadiansPerDegree;
    return std::remainder(turn, 2 * b2_pi);
}

void jump(BodyRecord& record, b2Vec2 target, float angle) {
    record.body->SetTransform(target, angle);
    record.body->SetLinearVelocity(b2Vec2_zero);
    record.body->SetAngularVelocity(0);
    // An asleep body would not notice what it landed on.
    record.body->SetAwake(true);
}

void drive(BodyRecord& record, b2Vec2 target, float turn) {
    b2Body& body = *record.body;
    float angle = body.GetAngle() + turn;
    record.driven = true;
    record.angleBefore = angle;
    // Game code owns the heading of what it drives: contacts may push the body but not turn
    // it. (Pushed at a new velocity every frame, a car touching off-centre would otherwise
    // spin further each frame and slide round whatever it meets.) Continuous collision against
    // other moving bodies too, so two driven cars meet. Both stay while the body is driven
    // frame after frame: a change of fixed rotation makes Box2D work out the mass again.
    if (!record.hasDriveFlags) {
        body.SetFixedRotation(true);
        body.SetBullet(true);
        record.hasDriveFlags = true;
    }
    if ((target - body.GetPosition()).LengthSquared() > kMaxDriveTravel * kMaxDriveTravel ||
        std::abs(turn) > kMaxDriveTurn) {
        jump(record, target, angle);
        return;
    }
    // Box2D moves the centre of mass, which swings round the body's origin as it turns.
    b2Vec2 centreTarget = target + b2Mul(b2Rot(angle), body.GetLocalCenter());
    b2Vec2 velocity = (1 / kStepSeconds) * (centreTarget - body.GetWorldCenter());
    // The step first adds gravity and then damps; undo both beforehand so the body arrives.
    const float h = kStepSeconds;
    b2Vec2 gravity = body.GetGravityScale() * body.GetWorld()->GetGravity();
    body.SetLinearVelocity((1 + h * body.GetLinearDamping()) * velocity - h * gravity);
    body.SetAngularVelocity((1 + h * body.GetAngularDamping()) * turn / h);
    body.SetAwake(true);
}

// The move the static bodies made together. Usually every one followed the camera to within
// float rounding: when all lie within the tolerance of each other, any of them would pick all
// of them, so their mean is what the vote would give, found in one pass.
Offset sharedStaticMove(const std::vector<Offset>& offsets) {
    if (offsets.empty()) return {};
    Offset low = offsets.front(), high = low, sum;
    for (const Offset& offset : offsets) {
        low = {std::min(low.x, offset.x), std::min(low.y, offset.y)};
        high = {std::max(high.x, offset.x), std::max(high.y, offset.y)};
        sum = {sum.x + offset.x, sum.y + offset.y};
    }
    if (high.x - low.x > kFollowTolerance || high.y - low.y > kFollowTolerance)
        return sharedTranslation(offsets, kFollowTolerance).value_or(Offset{});
    const double n = static_cast<double>(offsets.size());
    return {sum.x / n, sum.y / n};
}

}  // namespace

b2Vec2 Origin::toPhysics(float contentX, float contentY) const {
    return {static_cast<float>((contentX - x) / kUnitsPerMetre),
            static_cast<float>((contentY - y) / kUnitsPerMetre)};
}

void BodySync::add(BodyRecord& record) {
    Watch& watch = watches_.emplace_back();
    watch.object = record.object;
    watch.owner = record.owner;
    watch.record = &record;
    watch.body = record.body;
    watch.isStatic = record.isStatic;
    watch.standX = double(record.place.x) * kUnitsPerMetre;
    watch.standY = double(record.place.y) * kUnitsPerMetre;
    watch.rotation = record.object->rotation;
    if (!watch.isStatic) dynamics_.push_back(watches_.size() - 1);
    const auto& tally = record.object->removalTally();
    if (!tally)
        record.object->tallyRemovalIn(tally_);
    else if (tally != tally_ &&
             std::find(otherTallies_.begin(), otherTallies_.end(), tally) == otherTallies_.end())
        otherTallies_.push_back(tally);
}

bool BodySync::anyWentSinceLastLook() {
    std::uint64_t sum = tally_->count;
    for (const auto& tally : otherTallies_) sum += tally->count;
    const bool went = sum != tallied_;
    tallied_ = sum;
    return went;
}

void BodySync::remove(const BodyRecord& record) {
    std::erase_if(watches_, [&record](const Watch& watch) { return watch.record == &record; });
    dynamics_.clear();
    for (size_t i = 0; i < watches_.size(); ++i)
        if (!watches_[i].isStatic) dynamics_.push_back(i);
}

bool BodySync::isGone(const Watch& watch) const {
    return watch.owner.expired() || watch.object->removed();
}

Offset BodySync::offsetOf(const Watch& watch, const Origin& origin) const {
    double standX = watch.standX, standY = watch.standY;
    if (!watch.isStatic) {
        const b2Vec2& place = watch.body->GetPosition();
        standX = double(place.x) * kUnitsPerMetre;
        standY = double(place.y) * kUnitsPerMetre;
    }
    return {watch.object->x - (standX + origin.x), watch.object->y - (standY + origin.y)};
}

std::optional<Offset> BodySync::quickSharedMove(const Origin& origin) {
    if (leader_ >= watches_.size() || !watches_[leader_].isStatic) {
        auto found = std::find_if(watches_.begin(), watches_.end(),
                                  [](const Watch& watch) { return watch.isStatic; });
        leader_ = static_cast<size_t>(found - watches_.begin());
    }
    if (leader_ == watches_.size()) {
        // No static body: every body needs its closer look, and there is no shared move.
        exceptionCount_ = 0;
        for (size_t i = 0; i < watches_.size(); ++i)
            exceptions_[exceptionCount_++] = {i, offsetOf(watches_[i], origin)};
        return Offset{};
    }
    if (auto move = everyStaticNearTheirMean(origin)) return move;
    const Offset candidate = offsetOf(watches_[leader_], origin);
    Offset sum, low = candidate, high = candidate;
    size_t statics = 0, followers = 0;
    // Nothing in this loop calls out, so what it adds up stays in registers.
    Exception* exception = exceptions_.data();
    for (size_t i = 0; i < watches_.size(); ++i) {
        const Watch& watch = watches_[i];
        const Offset offset = offsetOf(watch, origin);
        if (watch.isStatic) {
            ++statics;
            if (isNear(offset, candidate)) {
                ++followers;
                sum = {sum.x + offset.x, sum.y + offset.y};
                low = {std::min(low.x, offset.x), std::min(low.y, offset.y)};
                high = {std::max(high.x, offset.x), std::max(high.y, offset.y)};
                // Most of a level: nothing to do, and nothing more to read.
                if (watch.object->rotation == watch.rotation) continue;
            }
        }
        *exception++ = {i, offset};
    }
    exceptionCount_ = static_cast<size_t>(exception - exceptions_.data());
    if (followers * 2 <= statics) return std::nullopt;
    const double n = static_cast<double>(followers);
    const Offset mean{sum.x / n, sum.y / n};
    // The vote would pick these followers too when every one of them lies within the
    // tolerance of their mean.
    if (!isNear(low, mean) || !isNear(high, mean)) return std::nullopt;
    return mean;
}

std::optional<Offset> BodySync::everyStaticNearTheirMean(const Origin& origin) {
    Offset sum;
    Offset low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Offset high{-low.x, -low.y};
    Exception* exception = exceptions_.data();
    for (size_t i = 0; i < watches_.size(); ++i) {
        const Watch& watch = watches_[i];
        const Offset offset = offsetOf(watch, origin);
        if (watch.isStatic) {
            sum = {sum.x + offset.x, sum.y + offset.y};
            low = {std::min(low.x, offset.x), std::min(low.y, offset.y)};
            high = {std::max(high.x, offset.x), std::max(high.y, offset.y)};
            if (watch.object->rotation == watch.rotation) continue;
        }
        *exception++ = {i, offset};
    }
    const double n = static_cast<double>(watches_.size() - dynamics_.size());
    const Offset mean{sum.x / n, sum.y / n};
    // Every static body lies within the tolerance of the mean (which takes a NaN as no): the
    // closer look would take each as a follower of that move.
    if (!isNear(low, mean) || !isNear(high, mean)) return std::nullopt;
    exceptionCount_ = static_cast<size_t>(exception - exceptions_.data());
    return mean;
}

Offset BodySync::votedSharedMove(const Origin& origin, std::vector<const DisplayObject*>& gone) {
    exceptionCount_ = 0;
    staticOffsets_.clear();
    for (size_t i = 0; i < watches_.size(); ++i) {
        const Watch& watch = watches_[i];
        if (isGone(watch)) {
            gone.push_back(watch.object);
            continue;
        }
        const Offset offset = offsetOf(watch, origin);
        exceptions_[exceptionCount_++] = {i, offset};
        if (watch.isStatic) staticOffsets_.push_back(offset);
    }
    return sharedStaticMove(staticOffsets_);
}

void BodySync::beforeStep(Origin& origin, std::vector<const DisplayObject*>& gone) {
    movedStatics_.clear();
    // One look at each object: is it still there, how far did it move, did it turn. Usually
    // the static bodies all followed one move (the race's camera), and only the dynamic ones
    // and the few that did not follow need a closer look.
    exceptions_.resize(watches_.size());
    std::optional<Offset> quick;
    if (!anyWentSinceLastLook()) quick = quickSharedMove(origin);
    const Offset shared = quick ? *quick : votedSharedMove(origin, gone);
    origin.x += shared.x;
    origin.y += shared.y;

    bool needsLeader = !quick;
    for (size_t k = 0; k < exceptionCount_; ++k) {
        const Exception& exception = exceptions_[k];
        Watch& watch = watches_[exception.index];
        DisplayObject& object = *watch.object;
        const bool followed = isNear(exception.offset, shared);
        const bool turned = object.rotation != watch.rotation;
        if (watch.isStatic && followed) {
            if (needsLeader) {
                leader_ = exception.index;
                needsLeader = false;
            }
            if (!turned) continue;
        }

        // A sleeping body that followed keeps what the last step left it (many of a level's
        // dynamic bodies are asleep).
        if (!watch.isStatic && followed && !turned && !watch.body->IsAwake()) continue;
        BodyRecord& record = *watch.record;
        if (!watch.isStatic) {
            record.driven = false;
            record.rotationBefore = object.rotation;
            record.angleBefore = watch.body->GetAngle();
            if (followed && !turned) dropDriveFlags(record);
        }
        if (followed && !turned) continue;

        b2Vec2 target = origin.toPhysics(object.x, object.y);
        float turn = turned ? turnOf(object.rotation, watch.rotation) : 0;
        if (watch.isStatic) {
            movedStatics_.push_back({&record, target, record.angle + turn});
            watch.standX = double(target.x) * kUnitsPerMetre;
            watch.standY = double(target.y) * kUnitsPerMetre;
        } else {
            drive(record, target, turn);
        }
        watch.rotation = object.rotation;
    }
}

void BodySync::afterStep(const Origin& origin) {
    fellAsleep_.clear();
    for (size_t index : dynamics_) {
        Watch& watch = watches_[index];
        BodyRecord& record = *watch.record;
        b2Body& body = *watch.body;
        if (record.mayRest && !body.IsAwake()) fellAsleep_.push_back(&record);
        if (!record.driven && !body.IsAwake()) continue;

        DisplayObject& object = *watch.object;
        const b2Vec2& place = body.GetPosition();
        double x = double(place.x) * kUnitsPerMetre + origin.x;
        double y = double(place.y) * kUnitsPerMetre + origin.y;
        if (std::abs(x - object.x) > kWriteBackTolerance ||
            std::abs(y - object.y) > kWriteBackTolerance) {
            object.x = static_cast<float>(x);
            object.y = static_cast<float>(y);
        }
        float turned = body.GetAngle() - record.angleBefore;
        if (std::abs(turned) > kTurnTolerance)
            object.rotation = record.rotationBefore + turned / kRadiansPerDegree;
        watch.rotation = object.rotation;
        // What the next step starts from, should the body sleep until then.
        record.rotationBefore = object.rotation;
        record.angleBefore = body.GetAngle();

        if (record.driven || record.isMovedByPosition) {
            body.SetLinearVelocity(b2Vec2_zero);
            body.SetAngularVelocity(0);
        }
    }
}

void BodySync::dropDriveFlags(BodyRecord& record) {
    if (!record.hasDriveFlags) return;
    record.body->SetBullet(record.isBullet);
    record.body->SetFixedRotation(record.isFixedRotation);
    record.hasDriveFlags = false;
}

}  // namespace skidline::engine::physics
