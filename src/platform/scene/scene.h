#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/routine_runner.h"
#include "platform/scene/game_object.h"
#include "platform/scene/viewport.h"

namespace vn {

class AudioSystem;
class Behaviour;
class FrameLoop;
class GameSystems;
class IGlyphProvider;
class Input;
class Physics2D;
class TweenEngine;

/// The scene tree and the lifecycle of everything in it.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The game this thread runs: a scene is bound to the thread that made it, and again by its frame loop
  /// at the start of each frame. Only for what the game names as one of a kind (see GameSlot); everything
  /// else reaches its game through its own object. Null where no scene lives on this thread.
  static Scene* OfThisThread();
  void BindToThisThread();
  /// Entry `index` of this game's table of one-of-a-kind objects (see GameSlot).
  Ref<Object>& Slot(size_t index) {
    if (index >= slots_.size()) slots_.resize(index + 1);
    return slots_[index];
  }

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// Deep copy of `original` under `parent` (null: a root). References inside the copied tree are remapped
  /// into the copy; the copy then runs its lifecycle like any new object. Without `worldPositionStays` the
  /// copy keeps the template's local values under its new parent.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);
  /// Takes a detached tree as a new root.
  GameObject* AdoptRoot(std::unique_ptr<GameObject> root);

  /// Deferred to the end of the frame; destroying twice is harmless.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  /// Frees at once (tests, shutdown). Not for use inside a callback of the object itself.
  void DestroyImmediate(GameObject* object);
  /// Frees every object now, newest root first: all of them get OnDisable, then all OnDestroy, and only then
  /// is anything freed, so no callback meets a neighbour that is already gone. Objects made during those
  /// callbacks go too. Pending deferred destroys are dropped. Not for use inside a callback of the scene.
  void Clear();
  void FlushDestroyed() {
    if (!destroyQueue_.empty()) FlushDestroyQueue();
  }

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// First active object with that name anywhere in the tree.
  GameObject* Find(const std::string& name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& r : roots_) {
      auto part = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

  // Frame phases, called by the frame loop in this order.
  void RunFixedUpdate();
  void RunStarts() {
    if (!startQueue_.empty()) RunStartQueue();
  }
  void RunUpdate();
  void RunLateUpdate();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();

  RoutineRunner& routines() { return routines_; }
  /// Clock the routines read; the frame loop keeps it current.
  RoutineRunner::Clock routineClock;

  /// Called for every object and component just before it is freed (tweens drop their owners here).
  int AddDestroyListener(std::function<void(const Object&)> listener);
  void RemoveDestroyListener(int id);

  size_t LiveBehaviourCount() const { return liveCount_; }

  // The systems of the game this scene belongs to. Each system sets itself here while it lives on this
  // scene's loop, so an object reaches its own game's systems and never another's. Null when the game has
  // none (a test that builds only the system it is about).
  FrameLoop* loop() const { return loop_; }
  TweenEngine* tweens() const { return tweens_; }
  Physics2D* physics() const { return physics_; }
  AudioSystem* audio() const { return audio_; }
  Input* input() const { return input_; }
  IGlyphProvider* glyphs() const { return glyphs_; }
  /// The screen this game shows on, with its cameras and canvases.
  Viewport& viewport() { return viewport_; }
  const Viewport& viewport() const { return viewport_; }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class FrameLoop;
  friend class TweenEngine;
  friend class Physics2D;
  friend class AudioSystem;
  friend class GameSystems;

  // Activation of one object's components after its activeInHierarchy became true / false.
  void ActivateComponents(GameObject& object);
  void DeactivateComponents(GameObject& object);
  void RefreshActive(GameObject& object);
  void ComponentAdded(GameObject& object, Component& component);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void AwakeBehaviour(Behaviour& b);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void NotifyDestroyed(const Object& object);
  void CallOnDestroy(GameObject& object);
  void CompactLive();
  void FlushDestroyQueue();
  void RunStartQueue();
  // Indices into live_ of the behaviours one frame pass calls; rebuilt after live_ grows or is compacted.
  struct PassView {
    std::vector<uint32_t> indices;
    bool dirty = true;
  };
  // Calls asked for by RequestUpdate / RequestLateUpdate, served by the pass of the same kind.
  struct Requests {
    uint8_t bit;                      // in Behaviour::requested_
    void (Behaviour::*call)();        // OnUpdateRequest or OnLateUpdateRequest
    const char* method;
    std::vector<Behaviour*> asked;    // not yet taken into a pass
    std::vector<Behaviour*> serving;  // taken into the pass running, by live index
    size_t served = 0;                // serving before this were served
    bool active = false;              // something is asked for or being served
  };
  // The callback is a template argument: a plain virtual call per behaviour, not one through a member
  // pointer read at run time.
  template <void (Behaviour::*call)()>
  void RunPass(PassView& view, uint8_t flag, const char* method, Requests* requests);
  void Request(Requests& r, Behaviour& b);
  void DropRequests(Behaviour& b);
  /// Takes the requests made so far whose place (live index) is after `position` into the sorted list
  /// being served.
  void TakeRequests(Requests& r, int position);
  /// Serves the requests placed before `limit`; `position` follows the pass.
  void ServeRequests(Requests& r, int limit, int& position);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Behaviour*> live_;  // enabled behaviours in active hierarchies, in enable order; null = removed
  size_t liveCount_ = 0;
  size_t liveHoles_ = 0;
  PassView passViews_[3];  // FixedUpdate, Update, LateUpdate
  Requests updateRequests_;
  Requests lateRequests_;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<ObjectId> destroyQueue_;
  RoutineRunner routines_;
  std::vector<std::pair<int, std::function<void(const Object&)>>> destroyListeners_;
  int nextListenerId_ = 1;
  int iterating_ = 0;
  FrameLoop* loop_ = nullptr;
  TweenEngine* tweens_ = nullptr;
  Physics2D* physics_ = nullptr;
  AudioSystem* audio_ = nullptr;
  Input* input_ = nullptr;
  IGlyphProvider* glyphs_ = nullptr;
  std::vector<Ref<Object>> slots_;
  Viewport viewport_;
};

/// Instantiate into the parent's scene, or for a root into the template's.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace vn
