#pragma once
// Scenes: screens entered by name. A scene gets create once (until destroyed), show and hide
// in two phases each, and destroy when discarded. Its view is a group in the stage's scene
// layer; everything the scene shows goes into it.

#include "engine/display/display_object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skidline::engine {

class Log;
class Stage;

enum class Phase { Will, Did };

class Scene {
  public:
    virtual ~Scene() = default;
    virtual void create() {}
    virtual void show(Phase) {}
    virtual void hide(Phase) {}
    virtual void destroy() {}
    // The Back key, passed on by the app while this scene is current: each scene answers it in
    // its own way. Nothing by default.
    virtual void onBack() {}

    const GroupPtr& view() const { return view_; }
    const std::string& sceneName() const { return name_; }

  private:
    friend class SceneManager;
    GroupPtr view_;
    std::string name_;
};

class SceneManager {
  public:
    SceneManager(Stage& stage, Log& log);
    ~SceneManager();

    // A factory runs each time the scene must be created afresh (first visit, or after it was
    // discarded).
    void add(const std::string& name, std::function<std::unique_ptr<Scene>()> factory);
    bool has(const std::string& name) const;

    // Changes at once. Order: new scene create (if needed), old hide(Will), new show(Will),
    // old view hidden and new view shown (and put on top), old hide(Did), new show(Did).
    // Going to the current scene does nothing. An unknown name is an error: false, one
    // console line, no change.
    // Called from inside a scene handler (while a change or a destroy is running), a change
    // or removal is queued and runs as soon as the running one has finished, in call order.
    bool gotoScene(const std::string& name);
    // The current scene's name, "" before the first.
    std::string currentName() const;
    Scene* current() const { return current_; }
    Scene* find(const std::string& name) const;

    // Destroys every scene that is not the current one (runs destroy, removes its view).
    void removeHidden();
    // Destroys one hidden scene by name.
    void removeScene(const std::string& name);
    // Destroys everything, current scene included (hide phases first). Used at shutdown.
    // Destroying the manager without it runs no scene handlers, only the scenes' destructors.
    void shutdown();

  private:
    struct Entry {
        std::function<std::unique_ptr<Scene>()> factory;
        std::unique_ptr<Scene> scene;
    };
    void destroyEntry(Entry& entry);
    void change(const std::string& name);
    // Runs `action` now, or after the running change when called from a scene handler.
    void runOrQueue(std::function<void()> action);
    Stage& stage_;
    Log& log_;
    std::map<std::string, Entry> entries_;
    Scene* current_ = nullptr;
    std::string currentName_;
    bool changing_ = false;
    std::vector<std::function<void()>> queued_;
};

}  // namespace skidline::engine
