/*
 * Lays rows out in one tall list and slides that list behind a fixed box. Every change of scroll
 * position goes through setScroll, which keeps it within the ends, moves content_ and calls
 * refresh to build the rows that came into view and discard those that left. A Press on the box
 * turns touches into row presses or drags, while the wheel and timed glides are separate ways in.
 * Row tops are running sums of the heights, so rowAt can find the row under a finger by binary
 * search.
 */
#include "engine/ui/table_view.h"

#include <algorithm>
#include <cmath>

namespace skidline::engine::ui {

namespace {

// A finger must move this far (content units) before a press becomes a scroll.
constexpr float kDragSlop = 10;
// Content units scrolled per notch of the mouse wheel.
constexpr float kWheelStep = 80;

// The walk starts at the object itself, so an object counts as inside itself.
bool inside(const DisplayObject* object, const DisplayObject* ancestor) {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

// Two steps, because build() needs weak_from_this(), which gives nothing until a shared_ptr owns
// the table.
std::shared_ptr<TableView> TableView::make(Engine& engine, TableViewDef def) {
    auto table = std::make_shared<TableView>(engine, std::move(def));
    table->build();
    return table;
}

TableView::TableView(Engine& engine, TableViewDef def)
    : engine_(engine), def_(std::move(def)), view_(Group::make()), content_(Group::make()) {}

TableView::~TableView() {
    view_->removeSelf();
}

void TableView::build() {
    view_->name = "table view";
    box_ = Rect::make(def_.width, def_.height);
    box_->anchorX = box_->anchorY = 0;
    box_->x = def_.left;
    box_->y = def_.top;
    // A hidden background still takes the touches that scroll the table.
    box_->fill = def_.hideBackground ? Color{0, 0, 0, 0} : def_.backgroundColor;
    view_->insert(box_);
    content_->x = def_.left;
    content_->y = def_.top;
    view_->insert(content_);

    // The table owns the press and the wheel subscription that keep these handlers. A strong
    // pointer in them would form a cycle, and the table would never be destroyed.
    std::weak_ptr<TableView> weak = weak_from_this();
    Press::Handlers handlers;
    handlers.began = [weak](const TouchEvent& e) {
        if (auto self = weak.lock()) self->pressBegan(e);
    };
    handlers.moved = [weak](const TouchEvent& e) {
        if (auto self = weak.lock()) self->pressMoved(e);
    };
    handlers.released = [weak](const TouchEvent& e) {
        auto self = weak.lock();
        if (!self) return;
        // A finger can slide onto a neighbouring row without moving far enough to scroll; that
        // lift counts as cancelled. After a drag pressedRow_ is -1, and pressEnded reports nothing
        // whatever is passed.
        bool onPressedRow = self->rowAt(e.x, e.y) == self->pressedRow_;
        self->pressEnded(onPressedRow);
    };
    handlers.cancelled = [weak] {
        if (auto self = weak.lock()) self->pressEnded(false);
    };
    press_ = std::make_unique<Press>(engine_, box_, std::move(handlers));
    wheel_ = engine_.input().onWheel([weak](float x, float y, float dy) {
        auto self = weak.lock();
        return self && self->wheel(x, y, dy);
    });
}

void TableView::insertRow(RowDef row) {
    // Heights 80, 50 and 60 give tops 0, 80 and 130.
    float top = rows_.empty() ? 0 : rows_.back().top + rows_.back().def.height;
    rows_.push_back({row, top, nullptr, nullptr});
    refresh();
}

void TableView::deleteAllRows() {
    // Cleared before the cancel, so that pressEnded finds no pressed row and onRowTouch gets no
    // Cancelled for a row that is being deleted.
    pressedRow_ = -1;
    press_->cancel();
    for (auto& row : rows_)
        if (row.group) row.group->removeSelf();
    rows_.clear();
    glide_ = {};
    gliding_.reset();
    setScroll(0);
}

// Rows adding up to 1000 in a box 640 high give 360; a list shorter than the box gives 0 and
// cannot scroll.
float TableView::maxScrollY() const {
    if (rows_.empty()) return 0;
    float total = rows_.back().top + rows_.back().def.height;
    return std::max(0.0f, total - def_.height);
}

void TableView::scrollToIndex(int index, double timeMs) {
    if (rows_.empty()) return;
    index = std::clamp(index, 0, numRows() - 1);
    // With ten rows of 80 in a box of 640 the furthest scroll is 160, so asking for row 5, whose
    // top is 400, stops at 160.
    float target = std::clamp(rows_[static_cast<size_t>(index)].top, 0.0f, maxScrollY());
    if (timeMs <= 0) {
        gliding_.reset();
        setScroll(target);
        return;
    }
    // Starts from the current position, so a call made during another glide carries on from where
    // the list is.
    glide_ = {scrollY_, target, engine_.now(), timeMs};
    std::weak_ptr<TableView> weak = weak_from_this();
    gliding_ = engine_.onFrame([weak](const FrameEvent& frame) {
        if (auto self = weak.lock()) self->animate(frame.time);
    });
}

void TableView::scrollBy(float dy) {
    // A glide left running would overwrite this move on its next frame.
    gliding_.reset();
    setScroll(scrollY_ + dy);
}

Group* TableView::rowGroup(int index) const {
    if (index < 0 || index >= numRows()) return nullptr;
    return rows_[static_cast<size_t>(index)].group.get();
}

bool TableView::rowShown(int index) const {
    Group* group = rowGroup(index);
    return group && group->isVisible;
}

void TableView::setScroll(float y) {
    scrollY_ = std::clamp(y, 0.0f, maxScrollY());
    content_->y = def_.top - scrollY_;
    refresh();
}

void TableView::refresh() {
    auto keep = shared_from_this();  // a row's drawing may let go of the table
    float viewTop = scrollY_, viewBottom = scrollY_ + def_.height;
    // By index, and checking the size each time: a row's drawing may change the rows.
    for (size_t i = 0; i < rows_.size(); ++i) {
        float top = rows_[i].top, height = rows_[i].def.height;
        // The height of the overlap between row and box, zero or less when they don't meet. In a
        // view from 0 to 640, a row from 600 to 680 overlaps by 40, just the half it needs to be
        // shown; one from 610 to 690 overlaps by 30 and is rendered but hidden.
        float visible = std::min(top + height, viewBottom) - std::max(top, viewTop);
        if (visible <= 0) {
            if (rows_[i].group) {
                rows_[i].group->removeSelf();
                rows_[i].group = nullptr;
                rows_[i].background = nullptr;
            }
            continue;
        }
        if (!rows_[i].group) renderRow(static_cast<int>(i));
        if (i < rows_.size() && rows_[i].group) rows_[i].group->isVisible = visible >= height / 2;
    }
}

void TableView::renderRow(int index) {
    Row& row = rows_[static_cast<size_t>(index)];
    auto group = Group::make();
    group->name = "row";
    group->y = row.top;
    row.background = Rect::make(def_.width, row.def.height);
    row.background->anchorX = row.background->anchorY = 0;
    group->insert(row.background);
    if (!def_.noLines) {
        auto line = Rect::make(def_.width, def_.lineWidth);
        line->anchorX = 0;
        line->anchorY = 1;
        line->y = row.def.height;
        line->fill = def_.lineColor;
        group->insert(line);
    }
    content_->insert(group);
    // Stored before onRowRender runs, so a refresh set off by the callback finds the row already
    // rendered. Nothing may use `row` after the callback, which can add or delete rows and leave
    // the reference dangling.
    row.group = group;
    paintRow(index);
    if (auto render = def_.onRowRender) render(index, *group, def_.width, row.def.height);
}

// Accepts -1 and rows that aren't rendered, so callers needn't check. The colour depends on
// pressedRow_, which must be updated first.
void TableView::paintRow(int index) {
    if (index < 0 || index >= numRows()) return;
    Row& row = rows_[static_cast<size_t>(index)];
    if (row.background)
        row.background->fill = index == pressedRow_ ? row.def.pressedColor : row.def.color;
}

// Returns -1 outside the box or past the last row. The search finds the first row starting below
// the point, and the row before it is the candidate: with tops 0, 80 and 130, a point at 100 stops
// at 130 and gives row 1.
int TableView::rowAt(float contentX, float contentY) const {
    float lx = 0, ly = 0;
    if (!box_->contentToLocal(contentX, contentY, lx, ly)) return -1;
    if (lx < 0 || lx > def_.width || ly < 0 || ly > def_.height) return -1;
    float listY = ly + scrollY_;
    auto after = std::upper_bound(rows_.begin(), rows_.end(), listY,
                                  [](float y, const Row& row) { return y < row.top; });
    if (after == rows_.begin()) return -1;
    const Row& row = *(after - 1);
    if (listY >= row.top + row.def.height) return -1;
    return static_cast<int>(after - 1 - rows_.begin());
}

void TableView::pressBegan(const TouchEvent& e) {
    gliding_.reset();
    dragging_ = false;
    // Moves are measured from where the touch began, so the scroll position of that moment is the
    // base for the whole drag.
    dragStartScroll_ = scrollY_;
    pressedRow_ = rowAt(e.x, e.y);
    paintRow(pressedRow_);
    auto keep = shared_from_this();
    if (pressedRow_ >= 0 && def_.onRowTouch) def_.onRowTouch(pressedRow_, TouchPhase::Began);
}

// Once a drag has begun it stays one, even if the finger returns to its start. From a scroll of
// 100, moving the finger up by 30 makes dy -30 and the scroll 130. dragging_ is tested again after
// onRowTouch because that callback may delete the rows, which ends the press.
void TableView::pressMoved(const TouchEvent& e) {
    float dy = e.y - e.yStart;
    auto keep = shared_from_this();
    if (!dragging_ && std::fabs(dy) > kDragSlop) {
        dragging_ = true;
        int row = pressedRow_;
        pressedRow_ = -1;
        paintRow(row);
        if (row >= 0 && def_.onRowTouch) def_.onRowTouch(row, TouchPhase::Cancelled);
    }
    // The list follows the finger.
    if (dragging_) setScroll(dragStartScroll_ - dy);
}

// The press state is reset before the callback, which may change the table. A drag has already
// cleared pressedRow_, so its end is not reported a second time.
void TableView::pressEnded(bool released) {
    int row = pressedRow_;
    pressedRow_ = -1;
    dragging_ = false;
    paintRow(row);
    auto keep = shared_from_this();
    if (row >= 0 && def_.onRowTouch)
        def_.onRowTouch(row, released ? TouchPhase::Ended : TouchPhase::Cancelled);
}

// Gliding from 0 to 200 in 400 ms, the list stands at 50 after 100 ms. A late frame can't
// overshoot, since the last step sets the target itself.
void TableView::animate(double now) {
    double progress = glide_.time > 0 ? (now - glide_.start) / glide_.time : 1;
    if (progress >= 1) {
        gliding_.reset();
        setScroll(glide_.to);
        return;
    }
    setScroll(glide_.from + (glide_.to - glide_.from) * static_cast<float>(progress));
}

bool TableView::wheel(float x, float y, float dy) {
    if (!box_->hitTest(x, y)) return false;
    // Only when the table is what a touch here would reach, not something lying over it.
    for (DisplayObject* object : engine_.stage().objectsAt(x, y))
        if (object->hasTouchHandlers()) {
            if (!inside(object, view_.get())) return false;
            break;
        }
    // A dy of 1 scrolls 80 units back towards the first row. The event counts as handled even when
    // the list is already at its end.
    scrollBy(-dy * kWheelStep);
    return true;
}

}  // namespace skidline::engine::ui
