// Weak handles to scene objects and components.
//
// Anything kept across frames is held as a Ref<T>: it reads as empty once the object or
// component it points at has been freed (at the end of the frame it was destroyed in).
// `if (ref)` is the "still live" test used throughout the game.
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// Shared flag that outlives its owner so handles can tell the owner is gone.
struct Liveness {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Trackable {
  public:
    Trackable() : life_(std::make_shared<Liveness>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { life_->alive = false; }

    const std::shared_ptr<Liveness>& liveness() const { return life_; }

  private:
    std::shared_ptr<Liveness> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? static_cast<const Trackable*>(p)->liveness() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    // True while the target has not been freed.
    explicit operator bool() const { return life_ && life_->alive; }
    T* get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Identity comparison; two empty handles compare equal.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

// Checked downcast of a handle: empty when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
