/*
 * Keeps one entry per scene name, makes the scene from its factory on the first visit and swaps
 * which view is visible. Changes and removals all pass through runOrQueue, so one asked for inside
 * a scene handler waits until the running action ends. A discarded scene leaves its entry and
 * factory behind, so its name can be entered again.
 */
#include "engine/scene/scene.h"

#include "engine/display/stage.h"
#include "engine/system/log.h"

namespace skidline::engine {

SceneManager::SceneManager(Stage& stage, Log& log) : stage_(stage), log_(log) {}

SceneManager::~SceneManager() {
    for (auto& [name, entry] : entries_)
        if (entry.scene && entry.scene->view_) entry.scene->view_->removeSelf();
}

void SceneManager::add(const std::string& name, std::function<std::unique_ptr<Scene>()> factory) {
    // Adding a name again replaces only the factory; a scene already made stays until it is
    // destroyed.
    entries_[name].factory = std::move(factory);
}

bool SceneManager::has(const std::string& name) const {
    return entries_.count(name) > 0;
}

bool SceneManager::gotoScene(const std::string& name) {
    if (!has(name)) {
        log_.say("no scene named \"{}\"", name);
        return false;
    }
    runOrQueue([this, name] { change(name); });
    // True means the name is known: the change may still be queued, or its factory may make
    // nothing.
    return true;
}

std::string SceneManager::currentName() const {
    return current_ ? currentName_ : "";
}

Scene* SceneManager::find(const std::string& name) const {
    auto entry = entries_.find(name);
    return entry == entries_.end() ? nullptr : entry->second.scene.get();
}

void SceneManager::removeHidden() {
    runOrQueue([this] {
        for (auto& [name, entry] : entries_)
            if (entry.scene && entry.scene.get() != current_) destroyEntry(entry);
    });
}

void SceneManager::removeScene(const std::string& name) {
    runOrQueue([this, name] {
        // Looked up when the action runs, since actions queued earlier may have changed which
        // scene is current.
        auto entry = entries_.find(name);
        if (entry == entries_.end() || !entry->second.scene) return;
        if (entry->second.scene.get() == current_) {
            log_.say("scene \"{}\" is showing and cannot be removed", name);
            return;
        }
        destroyEntry(entry->second);
    });
}

void SceneManager::shutdown() {
    runOrQueue([this] {
        if (current_) {
            current_->hide(Phase::Will);
            current_->view_->isVisible = false;
            current_->hide(Phase::Did);
        }
        // Cleared only after both hide phases, so handlers still see the scene as current during
        // them.
        current_ = nullptr;
        currentName_.clear();
        for (auto& [name, entry] : entries_)
            if (entry.scene) destroyEntry(entry);
    });
}

void SceneManager::destroyEntry(Entry& entry) {
    entry.scene->destroy();
    entry.scene->view_->removeSelf();
    // Last, because the view is reached through the scene.
    entry.scene.reset();
}

void SceneManager::change(const std::string& name) {
    if (current_ && name == currentName_) return;
    // Cannot throw: gotoScene checked the name and entries are never erased.
    auto& entry = entries_.at(name);
    if (!entry.scene) {
        auto made = entry.factory ? entry.factory() : nullptr;
        if (!made) {
            log_.say("scene \"{}\" could not be made", name);
            return;
        }
        made->name_ = name;
        made->view_ = Group::make();
        made->view_->name = name;
        made->view_->isVisible = false;
        stage_.sceneLayer()->insert(made->view_);
        // Stored before create runs, so find already returns the scene inside its own create.
        entry.scene = std::move(made);
        entry.scene->create();
    }
    Scene* old = current_;
    Scene* next = entry.scene.get();
    if (old) old->hide(Phase::Will);
    next->show(Phase::Will);
    if (old) old->view_->isVisible = false;
    next->view_->isVisible = true;
    next->view_->toFront();
    // Both Will phases ran with the old scene as current; both Did phases see the new one.
    current_ = next;
    currentName_ = name;
    if (old) old->hide(Phase::Did);
    next->show(Phase::Did);
}

void SceneManager::runOrQueue(std::function<void()> action) {
    if (changing_) {
        queued_.push_back(std::move(action));
        return;
    }
    changing_ = true;
    action();
    // Each queued action may queue more; they run in the order they were asked for.
    for (size_t i = 0; i < queued_.size(); ++i) {
        // Moved out first, because the action may append to queued_ and make the vector
        // reallocate. If the only queued action adds another, the size goes from 1 to 2 and the
        // loop reaches it at i = 1.
        auto next = std::move(queued_[i]);
        next();
    }
    queued_.clear();
    changing_ = false;
}

}  // namespace skidline::engine
