// The table view through a real headless engine: which rows are drawn as the list scrolls by
// finger, wheel and scrollToIndex, and what a touch on a row reports.

#include "engine/ui/table_view.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace skidline::engine::ui {
namespace {

// Thirty rows of 100 in a box 400 wide and 500 tall whose top-left corner is at (100, 100):
// five rows fit, and the list scrolls at most 30 * 100 - 500 = 2500.
class TableViewTest : public UiFixture {
  protected:
    TableViewTest() {
        TableViewDef def;
        def.left = 100;
        def.top = 100;
        def.width = 400;
        def.height = 500;
        def.onRowRender = [this](int index, Group& row, float width, float height) {
            rendered.insert(index);
            ++renderCalls;
            EXPECT_FLOAT_EQ(width, 400);
            EXPECT_FLOAT_EQ(height, 100);
            row.insert(Rect::make(10, 10));
        };
        def.onRowTouch = [this](int index, TouchPhase phase) { touches.push_back({index, phase}); };
        table = TableView::make(*engine, def);
        engine->stage().sceneLayer()->insert(table->view());
        for (int i = 0; i < 30; ++i)
            table->insertRow({.height = 100, .color = normal, .pressedColor = pressed});
    }

    // The rows that exist on screen right now.
    std::set<int> renderedNow() const {
        std::set<int> now;
        for (int i = 0; i < table->numRows(); ++i)
            if (table->rowGroup(i)) now.insert(i);
        return now;
    }

    static std::set<int> range(int first, int last) {
        std::set<int> rows;
        for (int i = first; i <= last; ++i) rows.insert(i);
        return rows;
    }

    Color rowColour(int index) const {
        Group* row = table->rowGroup(index);
        return static_cast<Rect&>(*row->children().front()).fill;
    }

    const Color normal{0.2f, 0.2f, 0.2f, 1}, pressed{0.9f, 0.8f, 0.2f, 1};
    std::shared_ptr<TableView> table;
    std::set<int> rendered;
    int renderCalls = 0;
    std::vector<std::pair<int, TouchPhase>> touches;
};

TEST_F(TableViewTest, OnlyRowsInViewAreRendered) {
    EXPECT_EQ(rendered, range(0, 4));
    EXPECT_EQ(renderedNow(), range(0, 4));
}

TEST_F(TableViewTest, DraggingScrollsAndRendersTheRowsComingIntoView) {
    // Up by 250: rows 2 (its lower half) to 7 (its upper half) are in the box.
    drag({{300, 500}, {300, 400}, {300, 250}});
    EXPECT_FLOAT_EQ(table->scrollY(), 250);
    EXPECT_EQ(renderedNow(), range(2, 7));
    EXPECT_EQ(rendered, range(0, 7));
    EXPECT_TRUE(table->rowShown(2));
    EXPECT_TRUE(table->rowShown(7));

    // A little further: row 2 keeps less than half of itself inside and is hidden.
    drag({{300, 300}, {300, 280}});
    EXPECT_FLOAT_EQ(table->scrollY(), 270);
    EXPECT_FALSE(table->rowShown(2));
    EXPECT_TRUE(table->rowShown(3));
    // Rows that left the view are drawn afresh when they come back.
    int before = renderCalls;
    drag({{300, 200}, {300, 500}});
    EXPECT_EQ(table->scrollY(), 0);
    EXPECT_EQ(renderedNow(), range(0, 4));
    EXPECT_EQ(renderCalls - before, 2);  // rows 0 and 1; row 2 never left
}

TEST_F(TableViewTest, ScrollingStopsAtBothEnds) {
    drag({{300, 200}, {300, 580}});
    EXPECT_EQ(table->scrollY(), 0);
    drag({{300, 580}, {300, 150}});
    drag({{300, 580}, {300, 150}});
    for (int i = 0; i < 10; ++i) drag({{300, 580}, {300, 110}});
    EXPECT_FLOAT_EQ(table->scrollY(), 2500);
    EXPECT_EQ(renderedNow(), range(25, 29));
}

TEST_F(TableViewTest, ScrollToIndexBringsTheRowIn) {
    table->scrollToIndex(20, 0);
    EXPECT_FLOAT_EQ(table->scrollY(), 2000);
    EXPECT_TRUE(table->rowShown(20));
    EXPECT_EQ(renderedNow(), range(20, 24));

    // The last rows cannot reach the top: the list stops at its end, the row in view.
    table->scrollToIndex(28, 0);
    EXPECT_FLOAT_EQ(table->scrollY(), 2500);
    EXPECT_TRUE(table->rowShown(28));

    // Over time, the list glides there and stops.
    table->scrollToIndex(3, 400);
    runFrames(1);
    EXPECT_GT(table->scrollY(), 300);
    EXPECT_LT(table->scrollY(), 2500);
    runFor(450);
    EXPECT_FLOAT_EQ(table->scrollY(), 300);
    EXPECT_TRUE(table->rowShown(3));
}

TEST_F(TableViewTest, ATapOnARowPressesAndReleasesIt) {
    // Row 2 spans y 300..400 on screen.
    touch(TouchPhase::Began, 1, 300, 350);
    EXPECT_EQ(rowColour(2), pressed);
    EXPECT_EQ(rowColour(1), normal);
    touch(TouchPhase::Ended, 1, 300, 350);
    EXPECT_EQ(rowColour(2), normal);
    using P = std::pair<int, TouchPhase>;
    EXPECT_EQ(touches, (std::vector<P>{{2, TouchPhase::Began}, {2, TouchPhase::Ended}}));
}

TEST_F(TableViewTest, APressThatScrollsIsCancelled) {
    drag({{300, 250}, {300, 240}, {300, 150}});
    using P = std::pair<int, TouchPhase>;
    EXPECT_EQ(touches, (std::vector<P>{{1, TouchPhase::Began}, {1, TouchPhase::Cancelled}}));
    EXPECT_EQ(rowColour(1), normal);
}

TEST_F(TableViewTest, TheWheelScrollsOnlyTheTableUnderIt) {
    engine->input().wheel(300, 300, -1);  // towards the player: further down the list
    float down = table->scrollY();
    EXPECT_GT(down, 0);
    engine->input().wheel(300, 300, 1);
    EXPECT_EQ(table->scrollY(), 0);
    engine->input().wheel(900, 300, -1);  // beside the table
    EXPECT_EQ(table->scrollY(), 0);

    // Under an alert the table is out of reach.
    dialogs->showAlert("error", "", {"OK"}, [](AlertAnswer) {});
    EXPECT_FALSE(engine->input().wheel(300, 300, -1));
    EXPECT_EQ(table->scrollY(), 0);
}

TEST_F(TableViewTest, ATapOnTheTableDoesNotReachTheSceneBehindIt) {
    auto under = spyAt(300, 350, 400, 400);
    under->rect->toBack();
    tap(300, 350);
    EXPECT_EQ(under->touches, 0);
    EXPECT_EQ(under->taps, 0);
}

TEST_F(TableViewTest, ARowTouchMayDestroyTheTable) {
    auto def = TableViewDef{};
    def.onRowTouch = [this](int, TouchPhase phase) {
        if (phase == TouchPhase::Ended) table.reset();
    };
    table = TableView::make(*engine, def);
    engine->stage().sceneLayer()->insert(table->view());
    table->insertRow({});
    tap(20, 20);
    runFrames(1);
    EXPECT_EQ(table, nullptr);
}

TEST_F(TableViewTest, DeletingAllRowsEmptiesTheView) {
    table->scrollToIndex(10, 0);
    table->deleteAllRows();
    EXPECT_EQ(table->numRows(), 0);
    EXPECT_EQ(table->scrollY(), 0);
    EXPECT_TRUE(renderedNow().empty());
    table->insertRow({.height = 100});
    EXPECT_EQ(renderedNow(), range(0, 0));
}

}  // namespace
}  // namespace skidline::engine::ui
