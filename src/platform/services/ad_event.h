// Events of the simulated ad services: a list of handlers called in subscription order.
//
// Raising calls a copy of the list, so a handler may subscribe, unsubscribe or even destroy
// the ad object whose event is being raised. An exception from a handler is logged in one
// line and does not stop the other handlers or the frame.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/device/log.h"

namespace engine {

template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Unsubscribe.
    int Subscribe(Handler h) {
        handlers_.emplace_back(++lastId_, std::move(h));
        return lastId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    void Raise(const char* what, Args... args) const {
        auto copy = handlers_;
        for (auto& [id, h] : copy) {
            try {
                h(args...);
            } catch (const std::exception& e) {
                Log::Errorf("ad event {}: handler failed: {}", what, e.what());
            } catch (...) {
                Log::Errorf("ad event {}: handler failed", what);
            }
        }
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

// Gives a listener object a token the services watch, so events for a listener that no
// longer exists are dropped instead of reaching freed memory. Copies get their own token.
class ListenerToken {
  public:
    ListenerToken() : token_(std::make_shared<char>(0)) {}
    ListenerToken(const ListenerToken&) : ListenerToken() {}
    ListenerToken& operator=(const ListenerToken&) { return *this; }
    std::weak_ptr<char> watch() const { return token_; }

  private:
    std::shared_ptr<char> token_;
};

}  // namespace engine
