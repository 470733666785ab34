// A handler list changed by its own handlers while it dispatches: removed ones are skipped
// from then on, added ones wait for the next dispatch, a dispatch inside a dispatch sees the
// same list, and a list dropped by its owner mid-dispatch calls nothing more.

#include "engine/subscription.h"

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skidline::engine {
namespace {

using ::testing::ElementsAre;

using Handlers = HandlerList<std::function<void()>>;

void dispatchAll(Handlers& list) {
    list.dispatch([](auto& handler) {
        handler();
        return false;
    });
}

TEST(HandlerListTest, RemovedHandlersAreSkippedAndAddedOnesWaitForTheNextDispatch) {
    Handlers list;
    std::vector<std::string> said;
    Subscription a, b, c, late;
    a = list.add([&] {
        said.push_back("a");
        if (!late.active()) late = list.add([&] { said.push_back("late"); });
        b.reset();  // later in this very dispatch
        a.reset();  // itself, while it runs
    });
    b = list.add([&] { said.push_back("b"); });
    c = list.add([&] {
        said.push_back("c");
        EXPECT_EQ(list.size(), 2u) << "c and late";
    });
    dispatchAll(list);
    EXPECT_THAT(said, ElementsAre("a", "c"));
    said.clear();
    dispatchAll(list);
    EXPECT_THAT(said, ElementsAre("c", "late"));
    EXPECT_EQ(list.size(), 2u);
    c.reset();
    late.reset();
    EXPECT_TRUE(list.empty());
}

TEST(HandlerListTest, ADispatchInsideADispatchSeesTheSameList) {
    Handlers list;
    std::vector<std::string> said;
    Subscription outer, inner, gone;
    bool nested = false;
    outer = list.add([&] {
        said.push_back("outer");
        if (nested) return;
        nested = true;
        gone.reset();
        dispatchAll(list);  // the removal holds inside too
    });
    gone = list.add([&] { said.push_back("gone"); });
    inner = list.add([&] { said.push_back("inner"); });
    dispatchAll(list);
    EXPECT_THAT(said, ElementsAre("outer", "outer", "inner", "inner"));
    EXPECT_EQ(list.size(), 2u);
}

TEST(HandlerListTest, AListDroppedMidDispatchCallsNothingMore) {
    struct Case {
        const char* how;
        std::function<void(std::optional<Handlers>&)> drop;
    };
    for (const Case& c :
         {Case{"emptied", [](std::optional<Handlers>& list) { *list = Handlers(); }},
          Case{"destroyed", [](std::optional<Handlers>& list) { list.reset(); }}}) {
        std::optional<Handlers> list(std::in_place);
        std::vector<std::string> said;
        Subscription first = list->add([&] {
            said.push_back("first");
            c.drop(list);
        });
        Subscription second = list->add([&] { said.push_back("second"); });
        // The dispatch goes through a reference the handler invalidates.
        Handlers& held = *list;
        dispatchAll(held);
        EXPECT_THAT(said, ElementsAre("first")) << c.how;
        first.reset();  // a cancel after the list let go is harmless
        second.reset();
    }
}

TEST(HandlerListTest, AStoppedDispatchSaysSo) {
    HandlerList<std::function<bool()>> list;
    std::vector<int> called;
    Subscription one = list.add([&] { return called.push_back(1), false; });
    Subscription two = list.add([&] { return called.push_back(2), true; });
    Subscription three = list.add([&] { return called.push_back(3), false; });
    EXPECT_TRUE(list.dispatch([](auto& handler) { return handler(); }));
    EXPECT_THAT(called, ElementsAre(1, 2));
    HandlerList<std::function<bool()>> none;
    EXPECT_FALSE(none.dispatch([](auto& handler) { return handler(); }));
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace skidline::engine
