#include "engine/physics/body_sync.h"

#include "engine/display/display_object.h"
#include "engine/physics/units.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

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

// Where the body stands (metres): a static one where its fixtures were built.
b2Vec2 placeOf(const BodyRecord& record) {
    return record.isStatic ? record.place : record.body->GetPosition();
}

Offset offsetOf(const BodyRecord& record, const Origin& origin) {
    const b2Vec2 place = placeOf(record);
    return {record.object->x - (double(place.x) * kUnitsPerMetre + origin.x),
            record.object->y - (double(place.y) * kUnitsPerMetre + origin.y)};
}

// Turns a body to follow its object's rotation change (radians, the short way round).
float turnOf(const BodyRecord& record) {
    float turn = (record.object->rotation - record.syncedRotation) * kRadiansPerDegree;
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
    // spin further each frame and slide round whatever it meets.)
    body.SetFixedRotation(true);
    // Continuous collision against other moving bodies too, so two driven cars meet.
    body.SetBullet(true);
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

void BodySync::beforeStep(const std::vector<std::unique_ptr<BodyRecord>>& bodies, Origin& origin,
                          std::vector<const DisplayObject*>& gone) {
    looks_.clear();
    staticOffsets_.clear();
    movedStatics_.clear();
    // One look at each object: is it still there, how far did it move, did it turn.
    for (const auto& record : bodies) {
        Look& look = looks_.emplace_back();
        look.isStatic = record->isStatic;
        if (record->owner.expired() || record->object->removed()) {
            gone.push_back(record->object);
            look.isGone = true;
            continue;
        }
        look.offset = offsetOf(*record, origin);
        look.isTurned = record->object->rotation != record->syncedRotation;
        if (record->isStatic) staticOffsets_.push_back(look.offset);
    }
    Offset shared = sharedStaticMove(staticOffsets_);
    origin.x += shared.x;
    origin.y += shared.y;

    for (size_t i = 0; i < bodies.size(); ++i) {
        const Look& look = looks_[i];
        if (look.isGone) continue;
        bool followed = std::abs(look.offset.x - shared.x) <= kFollowTolerance &&
                        std::abs(look.offset.y - shared.y) <= kFollowTolerance;
        // Most of a level: nothing to do, and nothing more to read.
        if (look.isStatic && followed && !look.isTurned) continue;

        BodyRecord& record = *bodies[i];
        if (!record.isStatic) {
            record.driven = false;
            record.rotationBefore = record.object->rotation;
            record.angleBefore = record.body->GetAngle();
        }
        if (followed && !look.isTurned) continue;

        b2Vec2 target = origin.toPhysics(record.object->x, record.object->y);
        float turn = look.isTurned ? turnOf(record) : 0;
        if (record.isStatic) {
            movedStatics_.push_back({&record, target, record.angle + turn});
        } else {
            drive(record, target, turn);
        }
        record.syncedRotation = record.object->rotation;
    }
}

void BodySync::afterStep(const std::vector<std::unique_ptr<BodyRecord>>& bodies,
                         const Origin& origin) {
    for (const auto& held : bodies) {
        BodyRecord& record = *held;
        b2Body& body = *record.body;
        if (record.isStatic || (!record.driven && !body.IsAwake())) continue;

        DisplayObject& object = *record.object;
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
        record.syncedRotation = object.rotation;

        if (record.driven || record.isMovedByPosition) {
            body.SetLinearVelocity(b2Vec2_zero);
            body.SetAngularVelocity(0);
        }
        if (record.driven) {
            body.SetBullet(record.isBullet);
            body.SetFixedRotation(record.isFixedRotation);
        }
    }
}

}  // namespace skidline::engine::physics
