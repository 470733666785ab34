#pragma once
// A vertically scrolling list of rows. Each row is a group of its own height with a row
// colour (another while pressed) and, unless switched off, a separator line along its bottom;
// what a row shows is drawn by onRowRender each time the row comes into view, and thrown away
// when it leaves. Drag a finger (or turn the mouse wheel) over the table to scroll; scrolling
// stops at either end and stops when the finger lifts.
//
// The display tree has no clipping, so rows are shown by a simple rule instead: a row is
// rendered while any of it is inside the table's box, and shown only while at least half of it
// is. A row may therefore stick out of the box by up to half its height; a caller that needs
// clean edges covers the strips above and below the table.
//
// Row indices are 0-based. Callbacks may change or destroy the table.

#include "engine/engine.h"
#include "engine/ui/press.h"

#include <functional>
#include <memory>
#include <vector>

namespace skidline::engine::ui {

struct TableViewDef {
    // The box in the coordinates of the group the view is put in (content units).
    float left = 0, top = 0, width = 480, height = 640;
    bool hideBackground = false;
    Color backgroundColor{1, 1, 1, 1};
    bool noLines = false;
    Color lineColor{0.78f, 0.78f, 0.8f, 1};
    float lineWidth = 1;

    // Draws row `index` into `row`, whose (0, 0) is the row's top-left corner.
    std::function<void(int index, Group& row, float width, float height)> onRowRender;
    // Began when a finger goes down on a row; Ended when it lifts there without having
    // scrolled; Cancelled when the press turned into a scroll or lifted elsewhere.
    std::function<void(int index, TouchPhase phase)> onRowTouch;
};

struct RowDef {
    float height = 80;
    Color color{1, 1, 1, 1};
    Color pressedColor{0.82f, 0.86f, 0.95f, 1};
};

class TableView : public std::enable_shared_from_this<TableView> {
  public:
    static std::shared_ptr<TableView> make(Engine& engine, TableViewDef def);
    ~TableView();

    // Put it into a group; its origin is that group's origin.
    const GroupPtr& view() const { return view_; }

    void insertRow(RowDef row);
    void deleteAllRows();
    int numRows() const { return static_cast<int>(rows_.size()); }

    // How far the list is scrolled: 0 shows the first row at the top.
    float scrollY() const { return scrollY_; }
    float maxScrollY() const;
    // Scrolls so row `index` stands at the top (or as near as the ends allow), linearly over
    // `timeMs` (0: at once).
    void scrollToIndex(int index, double timeMs);
    // Scrolls by `dy` content units (positive shows rows further down), within the ends.
    void scrollBy(float dy);

    // The group of a rendered row, or nullptr while the row is out of view.
    Group* rowGroup(int index) const;
    bool rowShown(int index) const;

    // Use make().
    TableView(Engine& engine, TableViewDef def);

  private:
    struct Row {
        RowDef def;
        float top = 0;
        GroupPtr group;  // while rendered
        std::shared_ptr<Rect> background;
    };

    void build();
    void setScroll(float y);
    void refresh();
    void renderRow(int index);
    void paintRow(int index);
    int rowAt(float contentX, float contentY) const;
    void pressBegan(const TouchEvent& e);
    void pressMoved(const TouchEvent& e);
    void pressEnded(bool released);
    void animate(double now);
    bool wheel(float x, float y, float dy);

    Engine& engine_;
    TableViewDef def_;
    GroupPtr view_, content_;
    std::shared_ptr<Rect> box_;
    std::vector<Row> rows_;
    float scrollY_ = 0;

    std::unique_ptr<Press> press_;
    int pressedRow_ = -1;
    bool dragging_ = false;
    float dragStartScroll_ = 0;

    struct Glide {
        float from = 0, to = 0;
        double start = 0, time = 0;
    };
    Glide glide_;
    Subscription gliding_, wheel_;
};

}  // namespace skidline::engine::ui
