#pragma once
// The display tree. Objects are owned by their parent group and handed out as shared_ptr.
// Positions are in content units (y down), rotation in degrees clockwise with 0 up the
// screen. The anchor is where (x, y) sits inside the object's own box, 0..1 on each axis.
//
// Transform fields are plain public members so game code reads and writes them directly,
// the way the game's design speaks of them (`car.x`, `car.rotation`). Whoever needs to notice
// a change (the physics binding) compares against what it last saw.

#include "engine/display/color.h"
#include "engine/input/input_events.h"
#include "engine/subscription.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skidline::engine {

class Group;
class Texture;
class Font;

// A 2D affine map: content = [a c tx; b d ty] * local.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine operator*(const Affine& o) const;
    void apply(float x, float y, float& outX, float& outY) const;
    bool invert(Affine& out) const;
};

enum class ObjectKind { Group, Image, Rect, Text };

// An axis-aligned box in an object's own coordinates.
struct Bounds {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// A count shared by objects that someone watches in bulk (the physics world): each of them
// adds one when it is removed or destroyed, so the watcher learns that one went without
// looking at each of them.
struct RemovalTally {
    std::uint64_t count = 0;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    float x = 0, y = 0;
    float rotation = 0;
    float xScale = 1, yScale = 1;
    float alpha = 1;
    float anchorX = 0.5f, anchorY = 0.5f;
    bool isVisible = true;
    std::string name;  // for traces and debugging only

    virtual ObjectKind kind() const = 0;
    // The object's own box before scaling, in content units. A group's box is the union of
    // its children's boxes in the group's coordinates.
    virtual float width() const = 0;
    virtual float height() const = 0;
    // Content width and height after scaling.
    float contentWidth() const { return width() * xScale; }
    float contentHeight() const { return height() * yScale; }
    // The own box in the object's own coordinates: (0, 0, width, height) for everything but
    // groups, whose box sits wherever their children are.
    virtual Bounds localBounds() const { return {0, 0, width(), height()}; }

    Group* parent() const { return parent_; }
    // Detaches the object from its parent and marks it and all its descendants removed.
    // Removed objects lose their tweens and bodies (lazily, before those are next used) and
    // take no more input. Calling it again, or touching a removed object, is harmless.
    void removeSelf();
    bool removed() const { return removed_; }
    // The tally this object adds to when removed or destroyed; one at most, the last given.
    void tallyRemovalIn(std::shared_ptr<RemovalTally> tally) { removalTally_ = std::move(tally); }
    const std::shared_ptr<RemovalTally>& removalTally() const { return removalTally_; }

    void toFront();
    void toBack();

    // Maps between this object's own box (0,0 at its top-left corner) and content units.
    Affine localTransform() const;  // relative to the parent
    Affine contentTransform() const;
    bool contentToLocal(float cx, float cy, float& lx, float& ly) const;
    void localToContent(float lx, float ly, float& cx, float& cy) const;
    // Content position of the anchor point.
    void contentPosition(float& cx, float& cy) const;

    // Hit rule: visible all the way up, alpha above 0 all the way up, point inside the
    // rotated and scaled box.
    bool hitTest(float cx, float cy) const;
    bool effectivelyVisible() const;
    // The box part of the hit rule, for callers that already hold the content transform.
    bool boxContains(const Affine& toContent, float cx, float cy) const;

    // Touch handlers return true when they handled the event; the router then stops.
    Subscription onTouch(std::function<bool(const TouchEvent&)> handler);
    Subscription onTap(std::function<bool(const TapEvent&)> handler);
    bool hasTouchHandlers() const { return !touchHandlers_.empty(); }
    bool hasTapHandlers() const { return !tapHandlers_.empty(); }
    bool dispatchTouch(const TouchEvent& e);
    bool dispatchTap(const TapEvent& e);

  protected:
    DisplayObject() = default;

  private:
    friend class Group;
    void markRemoved();
    Group* parent_ = nullptr;
    bool removed_ = false;
    std::shared_ptr<RemovalTally> removalTally_;
    HandlerList<std::function<bool(const TouchEvent&)>> touchHandlers_;
    HandlerList<std::function<bool(const TapEvent&)>> tapHandlers_;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
  public:
    static std::shared_ptr<Group> make();
    ~Group() override;

    ObjectKind kind() const override { return ObjectKind::Group; }
    float width() const override;
    float height() const override;
    Bounds localBounds() const override;

    // A group's anchor is its own origin: (x, y) is where its children's (0, 0) lands, and
    // anchorX/anchorY are ignored.
    void insert(const ObjectPtr& child);                // on top
    void insert(size_t index, const ObjectPtr& child);  // at a stacking index
    void remove(const ObjectPtr& child);
    void clear();  // removes every child
    const std::vector<ObjectPtr>& children() const { return children_; }
    size_t numChildren() const { return children_.size(); }

    // Keeps one child above all its siblings: inserts and toFront() stop just below it.
    void keepOnTop(const ObjectPtr& child);
    // Brings a row of children to the front in its own order, as toFront() on each in turn
    // would; a row standing together moves in one go.
    template <typename Row>
    void rowToFront(const Row& row) {
        if (!rowTogetherToFront(row.data(), row.size()))
            for (const auto& object : row) object->toFront();
    }

    // Whether any text object lies in this group or below it, so a search for shown texts
    // can pass over a whole world of images.
    bool holdsText() const { return texts_ > 0; }

  private:
    friend class DisplayObject;
    size_t topLimit() const;  // the highest index a newcomer or toFront() may take
    // Moves the row to the front when it stands together in order below the limit; false
    // (nothing moved) when it does not.
    template <typename Object>
    bool rowTogetherToFront(const std::shared_ptr<Object>* row, size_t count);
    // Adds `delta` to the text count of this group and every group above it.
    void countTexts(long delta);
    static long textsIn(const DisplayObject& object);
    std::vector<ObjectPtr> children_;
    long texts_ = 0;  // text objects in this subtree
    const DisplayObject* keptOnTop_ = nullptr;
};

using GroupPtr = std::shared_ptr<Group>;

template <typename Object>
bool Group::rowTogetherToFront(const std::shared_ptr<Object>* row, size_t count) {
    if (count == 0) return true;
    const auto first = std::find(children_.begin(), children_.end(), row[0]);
    if (first == children_.end() || first->get() == keptOnTop_) return false;
    const auto front = children_.begin() + static_cast<long>(topLimit());
    if (first > front || front - first < static_cast<long>(count)) return false;
    for (size_t i = 1; i < count; ++i)
        if (first[static_cast<long>(i)] != row[i]) return false;
    std::rotate(first, first + static_cast<long>(count), front);
    return true;
}

class Image : public DisplayObject {
  public:
    // Shown at the texture's natural size unless a size is given.
    static std::shared_ptr<Image> make(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Image> make(std::shared_ptr<Texture> texture, float width, float height);

    ObjectKind kind() const override { return ObjectKind::Image; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    void setSize(float w, float h) {
        width_ = w;
        height_ = h;
    }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Shows another texture, at its natural size.
    void setTexture(std::shared_ptr<Texture> texture);
    // Multiplies the image's colours.
    Color tint;
    // A hint that this image's rotation never changes once shown (track pieces, obstacles),
    // so a renderer without fast rotation may draw it from a rotated copy made once.
    bool staticRotation = false;

  private:
    std::shared_ptr<Texture> texture_;
    float width_ = 0, height_ = 0;
};

class Rect : public DisplayObject {
  public:
    static std::shared_ptr<Rect> make(float width, float height, float cornerRadius = 0);

    ObjectKind kind() const override { return ObjectKind::Rect; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    void setSize(float w, float h) {
        width_ = w;
        height_ = h;
    }

    float cornerRadius = 0;
    Color fill{1, 1, 1, 1};
    Color stroke{0, 0, 0, 0};
    float strokeWidth = 0;

  private:
    float width_ = 0, height_ = 0;
};

class Text : public DisplayObject {
  public:
    static std::shared_ptr<Text> make(std::shared_ptr<Font> font, std::string text);

    ObjectKind kind() const override { return ObjectKind::Text; }
    // Measured size of the text in content units.
    float width() const override;
    float height() const override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::shared_ptr<Font>& font() const { return font_; }
    Color color{1, 1, 1, 1};
    // Bumped whenever the text changes, so a renderer knows to rebuild its cache.
    unsigned revision() const { return revision_; }

  private:
    void measure();
    std::shared_ptr<Font> font_;
    std::string text_;
    unsigned revision_ = 0;
    float width_ = 0, height_ = 0;  // measured when the text changes
};

}  // namespace skidline::engine
