// Scene changes: the order of create, show and hide phases and destroy, kept and discarded
// scenes, and changes asked for from inside a scene's own handlers.

#include "headless_fixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace skidline::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<scene> <handler>" for each handler run, and can run an action in any of them.
class Recorder : public Scene {
  public:
    // Both arguments are kept by reference, so the recorders of different scenes write into one
    // shared list, and a hook added after a scene was made is still found.
    Recorder(std::vector<std::string>& said, std::map<std::string, std::function<void()>>& hooks)
        : said_(said), hooks_(hooks) {}
    void create() override { note("create"); }
    void show(Phase p) override { note(p == Phase::Will ? "show will" : "show did"); }
    void hide(Phase p) override { note(p == Phase::Will ? "hide will" : "hide did"); }
    void destroy() override { note("destroy"); }

  private:
    // The entry is stored before its hook runs, so anything the hook adds or sets off comes after
    // it in the list. The hook's key is the whole entry, such as "garage show will".
    void note(const std::string& what) {
        std::string entry = sceneName() + " " + what;
        said_.push_back(entry);
        if (auto hook = hooks_.find(entry); hook != hooks_.end()) hook->second();
    }
    std::vector<std::string>& said_;
    std::map<std::string, std::function<void()>>& hooks_;
};

// Registers three scenes by name and gives the tests one list of handler runs and one table of
// hooks. A scene is built when it is first gone to, which is why "garage create" shows up in the
// middle of a change.
class SceneTest : public HeadlessFixture {
  protected:
    void SetUp() override {
        for (const char* name : {"menu", "garage", "play"})
            scenes().add(name, [this] { return std::make_unique<Recorder>(said, hooks); });
    }
    SceneManager& scenes() { return engine->scenes(); }
    // Handing the list over also empties it, so a check sees just the handlers run since the last
    // call. Tests call it bare to drop entries from their preparation.
    std::vector<std::string> taken() { return std::exchange(said, {}); }

    std::vector<std::string> said;
    std::map<std::string, std::function<void()>> hooks;
};

// Both "will" phases run before both "did" phases, and the views are swapped in between. The two
// hooks look at the state on either side of that swap.
TEST_F(SceneTest, ChangesRunPhasesInOrderAndSwapViewsBetweenThem) {
    std::vector<std::string> seen;
    hooks["garage show will"] = [&] {
        seen.push_back(scenes().find("garage")->view()->isVisible ? "garage shown"
                                                                  : "garage hidden");
    };
    // By now the old view is hidden and the current name is already the new scene's.
    hooks["menu hide did"] = [&] {
        seen.push_back(scenes().find("menu")->view()->isVisible ? "menu shown" : "menu hidden");
        seen.push_back(scenes().currentName());
    };

    EXPECT_TRUE(scenes().gotoScene("menu"));
    EXPECT_THAT(taken(), ElementsAre("menu create", "menu show will", "menu show did"));
    EXPECT_TRUE(scenes().gotoScene("garage"));
    EXPECT_THAT(taken(), ElementsAre("garage create", "menu hide will", "garage show will",
                                     "menu hide did", "garage show did"));
    EXPECT_THAT(seen, ElementsAre("garage hidden", "menu hidden", "garage"));
    // Going to the scene that is already current counts as success but runs no handler.
    EXPECT_TRUE(scenes().gotoScene("garage"));
    EXPECT_THAT(taken(), IsEmpty());
    // The new view is on top of the scene layer.
    EXPECT_EQ(engine->stage().sceneLayer()->children().back(), scenes().current()->view());
}

TEST_F(SceneTest, HiddenScenesAreKeptUntilDiscarded) {
    scenes().gotoScene("menu");
    scenes().gotoScene("garage");
    scenes().gotoScene("menu");
    // The view is fetched before the removal, because find gives nullptr for the scene afterwards.
    auto garageView = scenes().find("garage")->view();
    taken();

    scenes().removeHidden();
    EXPECT_THAT(taken(), ElementsAre("garage destroy"));
    EXPECT_TRUE(garageView->removed());
    EXPECT_EQ(scenes().find("garage"), nullptr);

    // A discarded scene is built anew, so create runs again.
    scenes().gotoScene("garage");
    EXPECT_THAT(taken(), ElementsAre("garage create", "menu hide will", "garage show will",
                                     "menu hide did", "garage show did"));
    // Shutdown takes the current scene through both hide phases before destroying it, then
    // destroys the kept hidden one, which gets no second hide.
    scenes().shutdown();
    EXPECT_THAT(taken(), ElementsAre("garage hide will", "garage hide did", "garage destroy",
                                     "menu destroy"));
    EXPECT_EQ(scenes().currentName(), "");
}

TEST_F(SceneTest, UnknownNameChangesNothingAndSaysSoOnce) {
    scenes().gotoScene("menu");
    taken();
    size_t before = log.lines().size();
    EXPECT_FALSE(scenes().gotoScene("credits"));
    ASSERT_EQ(log.lines().size(), before + 1);
    EXPECT_THAT(log.lines().back(), ::testing::HasSubstr("credits"));
    EXPECT_EQ(scenes().currentName(), "menu");
    EXPECT_THAT(taken(), IsEmpty());
}

// The inner change waits until the menu change is complete, yet it is done before the outer
// gotoScene returns, so a single taken() sees both. The removal asked for in "garage show did"
// likewise comes last, as "menu destroy".
TEST_F(SceneTest, ChangeAskedForInsideAHandlerRunsRightAfterTheCurrentOne) {
    // The title moves on as soon as it is shown; the next screen discards the title.
    hooks["menu show did"] = [&] { scenes().gotoScene("garage"); };
    hooks["garage show did"] = [&] { scenes().removeHidden(); };
    hooks["menu hide will"] = [&] { said.push_back("still changing"); };

    scenes().gotoScene("menu");
    EXPECT_THAT(taken(),
                ElementsAre("menu create", "menu show will", "menu show did", "garage create",
                            "menu hide will", "still changing", "garage show will", "menu hide did",
                            "garage show did", "menu destroy"));
    EXPECT_EQ(scenes().currentName(), "garage");
}

}  // namespace
}  // namespace skidline::engine
