// The display tree: where objects land and what a point hits, stacking, and removal.

#include "engine/display/stage.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace skidline::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

struct Placement {
    float x = 0, y = 0, rotation = 0, xScale = 1, yScale = 1;
};

void place(DisplayObject& o, const Placement& p) {
    o.x = p.x;
    o.y = p.y;
    o.rotation = p.rotation;
    o.xScale = p.xScale;
    o.yScale = p.yScale;
}

TEST(DisplayHitTest, RotatedAndScaledBoxesCoverTheRightPoints) {
    struct Case {
        const char* what;
        Placement group, rect;
        float width, height, anchorX, anchorY;
        float px, py;
        bool hit;
    };
    // Boxes worked out by hand from the placements.
    const Case cases[] = {
        // 100 x 50 turned a quarter: 50 wide, 100 tall around (200, 200).
        {"quarter turn, inside the long side",
         {},
         {200, 200, 90},
         100,
         50,
         .5f,
         .5f,
         200,
         240,
         true},
        {"quarter turn, where it was unturned",
         {},
         {200, 200, 90},
         100,
         50,
         .5f,
         .5f,
         240,
         200,
         false},
        {"twice as wide", {}, {200, 200, 0, 2}, 100, 50, .5f, .5f, 290, 200, true},
        {"twice as wide, not taller", {}, {200, 200, 0, 2}, 100, 50, .5f, .5f, 200, 230, false},
        // A 100 x 100 square at 45 degrees is a diamond reaching 70.7 from its centre.
        {"diamond tip", {}, {0, 0, 45}, 100, 100, .5f, .5f, 0, -65, true},
        {"diamond, cut corner", {}, {0, 0, 45}, 100, 100, .5f, .5f, 45, -45, false},
        {"top-left anchor", {}, {200, 200}, 100, 50, 0, 0, 210, 210, true},
        {"top-left anchor, above-left", {}, {200, 200}, 100, 50, 0, 0, 190, 190, false},
        // A group at (1000, 500) turned half round puts a child at (100, 0) on (900, 500).
        {"in a turned group", {1000, 500, 180}, {100, 0}, 100, 50, .5f, .5f, 930, 520, true},
        {"in a turned group, unturned spot",
         {1000, 500, 180},
         {100, 0},
         100,
         50,
         .5f,
         .5f,
         1100,
         500,
         false},
        // A half-scale group puts a 100 square at (400, 400) on 175..225.
        {"in a half-size group",
         {0, 0, 0, .5f, .5f},
         {400, 400},
         100,
         100,
         .5f,
         .5f,
         220,
         220,
         true},
        {"in a half-size group, outside",
         {0, 0, 0, .5f, .5f},
         {400, 400},
         100,
         100,
         .5f,
         .5f,
         240,
         240,
         false},
        {"squashed flat", {}, {200, 200, 0, 0}, 100, 50, .5f, .5f, 200, 200, false},
    };
    for (const Case& c : cases) {
        Stage stage;
        auto group = Group::make();
        place(*group, c.group);
        stage.insert(group);
        auto rect = Rect::make(c.width, c.height);
        place(*rect, c.rect);
        rect->anchorX = c.anchorX;
        rect->anchorY = c.anchorY;
        group->insert(rect);
        EXPECT_EQ(rect->hitTest(c.px, c.py), c.hit) << c.what;
        auto under = stage.objectsAt(c.px, c.py);
        EXPECT_EQ(std::count(under.begin(), under.end(), rect.get()), c.hit ? 1 : 0) << c.what;
    }
}

TEST(DisplayTransform, ChildPositionFollowsItsGroup) {
    auto group = Group::make();
    place(*group, {1000, 500, 90, 2, 2});
    auto child = Rect::make(10, 10);
    child->x = 50;  // 50 to the right, turned a quarter clockwise and doubled: 100 down
    group->insert(child);
    float cx, cy;
    child->contentPosition(cx, cy);
    EXPECT_THAT(cx, FloatNear(1000, 1e-3));
    EXPECT_THAT(cy, FloatNear(600, 1e-3));
    float lx, ly;
    ASSERT_TRUE(child->contentToLocal(1000, 600, lx, ly));
    EXPECT_THAT(lx, FloatNear(5, 1e-3));  // the middle of its own 10 x 10 box
    EXPECT_THAT(ly, FloatNear(5, 1e-3));
}

TEST(DisplayTransform, GroupBoxIsTheUnionOfItsChildren) {
    Stage stage;
    auto group = Group::make();
    stage.insert(group);
    auto wide = Rect::make(100, 50);  // -50..50 x -25..25
    auto small = Rect::make(20, 20);
    small->x = 200;
    small->y = 100;  // 190..210 x 90..110
    group->insert(wide);
    group->insert(small);
    EXPECT_EQ(group->width(), 260);
    EXPECT_EQ(group->height(), 135);
    // Between the children: only the group is there.
    EXPECT_THAT(stage.objectsAt(100, 50), ElementsAre(group.get()));
}

TEST(DisplayStacking, ObjectsAtListsTopmostFirstAndFollowsRestacking) {
    Stage stage;
    auto a = Rect::make(100, 100), b = Rect::make(100, 100), c = Rect::make(100, 100);
    stage.insert(a);
    stage.insert(b);
    stage.insert(c);
    EXPECT_THAT(stage.objectsAt(0, 0), ElementsAre(c.get(), b.get(), a.get()));
    c->toBack();
    a->toFront();
    EXPECT_THAT(stage.objectsAt(0, 0), ElementsAre(a.get(), b.get(), c.get()));
    auto d = Rect::make(100, 100);
    stage.root().insert(0, d);  // under the scene layer, the bottom of everything
    EXPECT_EQ(stage.objectsAt(0, 0).back(), d.get());
    // The dialogs' layer stays above whatever the game puts on the stage.
    EXPECT_EQ(stage.root().children().back(), stage.overlayLayer());
}

// A row brought to the front stacks as toFront() on each of its members in turn stacks it,
// together or scattered, below a child kept on top or without one.
TEST(DisplayStacking, ARowComesToTheFrontAsEachOfItsMembersWould) {
    struct Case {
        const char* how;
        std::vector<int> row;  // indexes of the children, in the row's order
        bool keptOnTop;
    };
    for (const Case& c :
         {Case{"together", {1, 2, 3}, true}, Case{"together", {1, 2, 3}, false},
          Case{"already in front", {3, 4}, true}, Case{"already in front", {4, 5}, false},
          Case{"scattered", {0, 2, 4}, true}, Case{"out of order", {2, 1}, true},
          Case{"the kept one among them", {4, 5}, true}}) {
        auto made = [&c](std::vector<ObjectPtr>& children) {
            auto group = Group::make();
            for (int i = 0; i < 6; ++i) {
                children.push_back(Rect::make(1, 1));
                children.back()->name = std::to_string(i);
                group->insert(children.back());
            }
            if (c.keptOnTop) group->keepOnTop(children[5]);
            return group;
        };
        std::vector<ObjectPtr> each, together;
        auto byEach = made(each), byRow = made(together);
        std::vector<ObjectPtr> row;
        for (int i : c.row) {
            each[static_cast<size_t>(i)]->toFront();
            row.push_back(together[static_cast<size_t>(i)]);
        }
        byRow->rowToFront(row);
        auto names = [](const Group& group) {
            std::string order;
            for (const auto& child : group.children()) order += child->name;
            return order;
        };
        EXPECT_EQ(names(*byRow), names(*byEach)) << c.how << (c.keptOnTop ? ", kept on top" : "");
    }
}

TEST(DisplayRemoval, RemovingIsHarmlessTwiceAndReachesEveryDescendant) {
    Stage stage;
    auto outer = Group::make(), inner = Group::make();
    auto leaf = Rect::make(100, 100);
    stage.insert(outer);
    outer->insert(inner);
    inner->insert(leaf);
    int touches = 0;
    auto sub = leaf->onTouch([&](const TouchEvent&) { return ++touches > 0; });

    outer->removeSelf();
    outer->removeSelf();
    leaf->removeSelf();
    EXPECT_TRUE(inner->removed());
    EXPECT_TRUE(leaf->removed());
    EXPECT_FALSE(leaf->hitTest(0, 0));
    EXPECT_TRUE(stage.objectsAt(0, 0).empty());
    EXPECT_FALSE(leaf->dispatchTouch({}));
    EXPECT_EQ(touches, 0);
    EXPECT_FALSE(leaf->onTap([](const TapEvent&) { return true; }).active());
}

TEST(DisplayRemoval, ChildOutlivingItsGroupIsStillSafeToUse) {
    std::shared_ptr<Rect> kept = Rect::make(10, 10);
    {
        auto group = Group::make();
        group->x = 100;
        group->insert(kept);
    }
    EXPECT_EQ(kept->parent(), nullptr);
    float cx, cy;
    kept->contentPosition(cx, cy);
    EXPECT_EQ(cx, 0);
    kept->removeSelf();
    EXPECT_TRUE(kept->removed());
}

TEST(DisplayTree, InsertingMovesAnObjectAndRefusesLoops) {
    auto first = Group::make(), second = Group::make();
    auto item = Rect::make(10, 10);
    first->insert(item);
    second->insert(item);
    EXPECT_EQ(first->numChildren(), 0u);
    EXPECT_EQ(item->parent(), second.get());

    first->insert(second);
    second->insert(first);  // would hang first inside itself
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), first.get());
}

// A search for shown texts passes over groups that hold none; every way a text comes and
// goes must keep that answer true.
TEST(DisplayTree, GroupsKnowWhetherATextLiesBelowThem) {
    auto root = Group::make(), world = Group::make(), hud = Group::make();
    root->insert(world);
    root->insert(hud);
    world->insert(Rect::make(10, 10));
    EXPECT_FALSE(root->holdsText());

    auto label = Text::make(nullptr, "lap 1");
    auto panel = Group::make();
    panel->insert(label);  // filled before it is hung in the tree
    hud->insert(panel);
    EXPECT_TRUE(root->holdsText());
    EXPECT_TRUE(hud->holdsText());
    EXPECT_FALSE(world->holdsText());

    world->insert(panel);  // moved across
    EXPECT_FALSE(hud->holdsText());
    EXPECT_TRUE(world->holdsText());
    EXPECT_TRUE(root->holdsText());

    auto second = Text::make(nullptr, "lap 2");
    panel->insert(second);
    label->removeSelf();
    EXPECT_TRUE(root->holdsText()) << "one text is still there";
    panel->remove(second);
    EXPECT_FALSE(panel->holdsText());
    EXPECT_FALSE(root->holdsText());

    hud->insert(second);
    hud->clear();
    EXPECT_FALSE(root->holdsText());
}

}  // namespace
}  // namespace skidline::engine
