/*
 * Keeps the display tree consistent and maps points between an object's own box and content units.
 * A group owns its children through children_ while they point back with a raw parent_, so insert,
 * removeSelf and the group's destructor have to keep both sides in step, and the first two also
 * adjust the text counts of the groups above. Transforms are not stored: they are built from the
 * public fields on every call, multiplied up to the root, and inverted for hit tests. Removal is
 * final, as a removed object refuses insertion, new handlers and events.
 */
#include "engine/display/display_object.h"

#include "engine/display/resources.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skidline::engine {

// The product applies `o` first and this map second, so a parent stands to the left of its child.
// With a parent of scale 2 at tx 100 and a child at tx 10, tx becomes 2 * 10 + 100 = 120.
Affine Affine::operator*(const Affine& o) const {
    Affine m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
}

void Affine::apply(float x, float y, float& outX, float& outY) const {
    outX = a * x + c * y + tx;
    outY = b * x + d * y + ty;
}

// `out` must not be this same object, because out.a is written before a is read for out.d. On
// false, `out` is left as it was.
bool Affine::invert(Affine& out) const {
    float det = a * d - b * c;
    // A zero scale squashes the box to a line or a point; nothing maps back onto it.
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1 / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    // The shift is undone through the already inverted a to d. Scale 2 with tx 10 gives out.a =
    // 0.5 and out.tx = -5, which takes 10 back to 0.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

// ---- DisplayObject -------------------------------------------------------------------------

long Group::textsIn(const DisplayObject& object) {
    if (object.kind() == ObjectKind::Text) return 1;
    // A group already holds the total for its subtree, so moving a large branch needs no walk
    // through it.
    if (object.kind() == ObjectKind::Group) return static_cast<const Group&>(object).texts_;
    return 0;
}

void Group::countTexts(long delta) {
    if (delta == 0) return;
    for (Group* group = this; group; group = group->parent_) group->texts_ += delta;
}

DisplayObject::~DisplayObject() {
    // An object removed earlier counts again here, so a change in the tally says that something
    // went, not how many objects did.
    if (removalTally_) ++removalTally_->count;
}

void DisplayObject::removeSelf() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto self = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const ObjectPtr& c) { return c.get() == this; });
        // Must come before parent_ is cleared, since the count is taken off through that link.
        if (self != siblings.end()) parent_->countTexts(-Group::textsIn(*this));
        parent_ = nullptr;
        if (self != siblings.end()) {
            // Keep this object alive until the marking is done: the parent may hold its last
            // reference.
            ObjectPtr keep = *self;
            siblings.erase(self);
            markRemoved();
            return;
        }
    }
    markRemoved();
}

// Descendants stay in their group's children_ and keep their parent links; removeSelf detaches
// only the object it was called on.
void DisplayObject::markRemoved() {
    removed_ = true;
    if (removalTally_) ++removalTally_->count;
    // Dropping the handlers also breaks any cycle of a handler holding its own object.
    touchHandlers_ = {};
    tapHandlers_ = {};
    if (kind() == ObjectKind::Group)
        for (auto& child : static_cast<Group*>(this)->children_) child->markRemoved();
}

void DisplayObject::toFront() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto self = std::find_if(siblings.begin(), siblings.end(),
                             [this](const ObjectPtr& c) { return c.get() == this; });
    if (self == siblings.end()) return;
    // The limit is the index of the child kept on top, or the end when there is none. With [A, B,
    // C, K] and K kept, B moves to just below K: [A, C, B, K].
    auto front = this == parent_->keptOnTop_
                     ? siblings.end()
                     : siblings.begin() + static_cast<long>(parent_->topLimit());
    if (self < front) std::rotate(self, self + 1, front);
}

void DisplayObject::toBack() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto self = std::find_if(siblings.begin(), siblings.end(),
                             [this](const ObjectPtr& c) { return c.get() == this; });
    // The siblings that were below move up one and keep their order: sending C back in [A, B, C]
    // gives [C, A, B].
    if (self != siblings.end()) std::rotate(siblings.begin(), self, self + 1);
}

Affine DisplayObject::localTransform() const {
    float radians = rotation * std::numbers::pi_v<float> / 180;
    float cosine = std::cos(radians), sine = std::sin(radians);
    // y grows downward, so this matrix turns clockwise on screen for positive angles.
    Affine placed{cosine * xScale, sine * xScale, -sine * yScale, cosine * yScale, x, y};
    if (kind() == ObjectKind::Group) return placed;
    // The anchor shift is applied before scale and rotation, so the object turns and grows about
    // its anchor. A 100 by 50 box with anchor 0.5 shifts by (-50, -25), which puts its centre on
    // (x, y).
    Affine toAnchor{1, 0, 0, 1, -anchorX * width(), -anchorY * height()};
    return placed * toAnchor;
}

// Climbs to the root on each call, so the result reflects the fields as they are now. A caller
// testing several points can fetch it once and use boxContains.
Affine DisplayObject::contentTransform() const {
    Affine local = localTransform();
    return parent_ ? parent_->contentTransform() * local : local;
}

bool DisplayObject::contentToLocal(float cx, float cy, float& lx, float& ly) const {
    Affine inverse;
    // With a zero scale here or in a group above there is no answer, and lx and ly are not
    // written.
    if (!contentTransform().invert(inverse)) return false;
    inverse.apply(cx, cy, lx, ly);
    return true;
}

void DisplayObject::localToContent(float lx, float ly, float& cx, float& cy) const {
    contentTransform().apply(lx, ly, cx, cy);
}

void DisplayObject::contentPosition(float& cx, float& cy) const {
    if (kind() == ObjectKind::Group)
        localToContent(0, 0, cx, cy);
    else
        localToContent(anchorX * width(), anchorY * height(), cx, cy);
}

bool DisplayObject::effectivelyVisible() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (o->removed_ || !o->isVisible || o->alpha <= 0) return false;
    return true;
}

bool DisplayObject::boxContains(const Affine& toContent, float cx, float cy) const {
    Affine inverse;
    if (!toContent.invert(inverse)) return false;
    float lx, ly;
    inverse.apply(cx, cy, lx, ly);
    Bounds box = localBounds();
    // All four edges count as inside, so a point on the shared edge of two touching boxes hits
    // both.
    return lx >= box.left && lx <= box.right && ly >= box.top && ly <= box.bottom;
}

bool DisplayObject::hitTest(float cx, float cy) const {
    return effectivelyVisible() && boxContains(contentTransform(), cx, cy);
}

Subscription DisplayObject::onTouch(std::function<bool(const TouchEvent&)> handler) {
    // A handler added now would outlive the clearing done in markRemoved and could bring back a
    // cycle that keeps the object alive.
    if (removed_) return {};
    return touchHandlers_.add(std::move(handler));
}

Subscription DisplayObject::onTap(std::function<bool(const TapEvent&)> handler) {
    if (removed_) return {};
    return tapHandlers_.add(std::move(handler));
}

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
    if (removed_) return false;
    // A handler may remove this object (and drop the list) mid-dispatch: the dispatch holds
    // the list's block and ends once the list has let it go.
    return touchHandlers_.dispatch([&](auto& handler) { return !removed_ && handler(e); });
}

bool DisplayObject::dispatchTap(const TapEvent& e) {
    if (removed_) return false;
    return tapHandlers_.dispatch([&](auto& handler) { return !removed_ && handler(e); });
}

// ---- Group ---------------------------------------------------------------------------------

GroupPtr Group::make() {
    return std::make_shared<Group>();
}

Group::~Group() {
    // Children someone else still holds must not point back at a dead group.
    for (auto& child : children_) child->parent_ = nullptr;
}

// Carries the four corners of each child's box into group coordinates and takes their extremes,
// hidden children included. A 40 by 20 child centred at (100, 50) and turned 90 degrees gives (90,
// 30) to (110, 70). A group without children gives a zero box at its origin.
Bounds Group::localBounds() const {
    bool any = false;
    Bounds box;
    for (auto& child : children_) {
        Bounds own = child->localBounds();
        Affine toGroup = child->localTransform();
        float corners[4][2] = {{own.left, own.top},
                               {own.right, own.top},
                               {own.left, own.bottom},
                               {own.right, own.bottom}};
        for (auto& corner : corners) {
            float gx, gy;
            toGroup.apply(corner[0], corner[1], gx, gy);
            // The first corner starts the box; starting from zeros would stretch it to the group's
            // origin.
            if (!any) {
                box = {gx, gy, gx, gy};
                any = true;
            }
            box.left = std::min(box.left, gx);
            box.top = std::min(box.top, gy);
            box.right = std::max(box.right, gx);
            box.bottom = std::max(box.bottom, gy);
        }
    }
    return box;
}

// Width and height each go through the whole subtree, so a caller needing both does better with
// one localBounds().
float Group::width() const {
    Bounds box = localBounds();
    return box.right - box.left;
}

float Group::height() const {
    Bounds box = localBounds();
    return box.bottom - box.top;
}

void Group::insert(const ObjectPtr& child) {
    insert(children_.size(), child);
}

void Group::insert(size_t index, const ObjectPtr& child) {
    // A removed object cannot come back, since its handlers are already gone.
    if (!child || child->removed_ || child.get() == this) return;
    // Putting an ancestor inside its own descendant would make the tree a loop.
    for (const DisplayObject* up = parent_; up; up = up->parent_)
        if (up == child.get()) return;
    ObjectPtr keep = child;
    const long texts = textsIn(*child);
    // A move within the same group also passes through here, so `index` counts positions after the
    // child has been taken out.
    if (Group* old = child->parent_) {
        auto& siblings = old->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), child));
        old->countTexts(-texts);
    }
    child->parent_ = this;
    countTexts(texts);
    // Worked out after the erase, which may have shortened this very list. With [A, B, K] and K
    // kept, inserting C at 3 is cut to 2 and gives [A, B, C, K]. An index past the end is cut the
    // same way.
    size_t limit = child.get() == keptOnTop_ ? children_.size() : topLimit();
    children_.insert(children_.begin() + static_cast<long>(std::min(index, limit)), keep);
}

// The child may be named before it is inserted; insert then lets it go above the limit. Null lifts
// the rule and moves nothing.
void Group::keepOnTop(const ObjectPtr& child) {
    keptOnTop_ = child.get();
    if (child && child->parent_ == this) child->toFront();
}

size_t Group::topLimit() const {
    // Most groups keep nothing on top: no need to look through every child for it.
    if (!keptOnTop_) return children_.size();
    // When the kept object is not among the children, the search ends at the end and the limit is
    // the full size.
    auto kept = std::find_if(children_.begin(), children_.end(),
                             [this](const ObjectPtr& c) { return c.get() == keptOnTop_; });
    return static_cast<size_t>(kept - children_.begin());
}

void Group::remove(const ObjectPtr& child) {
    if (child && child->parent_ == this) child->removeSelf();
}

void Group::clear() {
    // Works on a copy, because each removeSelf erases from children_ during the loop.
    auto all = children_;
    for (auto& child : all) child->removeSelf();
}

// ---- Image, Rect, Text ---------------------------------------------------------------------

std::shared_ptr<Image> Image::make(std::shared_ptr<Texture> texture) {
    // The size is read before the texture is moved away. No texture gives a 0 by 0 image.
    float w = texture ? static_cast<float>(texture->width()) : 0;
    float h = texture ? static_cast<float>(texture->height()) : 0;
    return make(std::move(texture), w, h);
}

std::shared_ptr<Image> Image::make(std::shared_ptr<Texture> texture, float width, float height) {
    auto image = std::make_shared<Image>();
    image->texture_ = std::move(texture);
    image->setSize(width, height);
    return image;
}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    const float w = texture ? static_cast<float>(texture->width()) : 0;
    const float h = texture ? static_cast<float>(texture->height()) : 0;
    texture_ = std::move(texture);
    // Replaces any size set earlier, so a custom size has to be set again after the texture
    // changes.
    setSize(w, h);
}

std::shared_ptr<Rect> Rect::make(float width, float height, float cornerRadius) {
    auto rect = std::make_shared<Rect>();
    rect->setSize(width, height);
    rect->cornerRadius = cornerRadius;
    return rect;
}

std::shared_ptr<Text> Text::make(std::shared_ptr<Font> font, std::string text) {
    auto shown = std::make_shared<Text>();
    shown->font_ = std::move(font);
    shown->text_ = std::move(text);
    shown->measure();
    return shown;
}

float Text::width() const {
    return width_;
}
float Text::height() const {
    return height_;
}

void Text::setText(std::string text) {
    // Setting the same text again leaves the revision alone, so text set on every frame causes no
    // rebuilding.
    if (text == text_) return;
    text_ = std::move(text);
    ++revision_;
    measure();
}

// Without a font the size stays 0 by 0.
void Text::measure() {
    width_ = height_ = 0;
    if (font_) font_->measure(text_, width_, height_);
}

}  // namespace skidline::engine
