// Subscriber lists: order, removal by object and method, changes while raising, dead owners,
// and handlers that throw.
#include "platform/scene/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/log.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"

using namespace engine;

namespace {
// Handlers append text to this list, and each test compares the whole list with the expected
// calls, which checks order, absence and repeats at once. The list is global so that lambdas
// without captures can write to it too; the fixture empties it before each test, and tests that
// raise twice and compare both rounds empty it in between. The raiser is passed to Invoke as the
// source of the raise and is not itself subscribed.
std::vector<std::string> g_calls;

class Listener : public Component {
  public:
    std::string id;
    // Read only by RemovesItself, which dereferences it, so a test must set it before subscribing
    // that method.
    Signal<int>* source = nullptr;
    void OnA(int v) { g_calls.push_back(id + ".A" + std::to_string(v)); }
    void OnB(int v) { g_calls.push_back(id + ".B" + std::to_string(v)); }
    void RemovesItself(int) {
        g_calls.push_back(id + ".self");
        source->Remove(this, &Listener::RemovesItself);
    }
};

class SignalTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
        raiser = SceneManager::Active().CreateObject("Raiser")->AddComponent<Listener>();
        a = SceneManager::Active().CreateObject("A")->AddComponent<Listener>();
        a->id = "a";
        b = SceneManager::Active().CreateObject("B")->AddComponent<Listener>();
        b->id = "b";
    }
    Signal<int> sig;
    Listener *raiser = nullptr, *a = nullptr, *b = nullptr;
};

TEST_F(SignalTest, RaisesInOrderAndRemovesByObjectAndMethod) {
    sig.Add(a, &Listener::OnA);
    sig.Add(b, &Listener::OnA);
    sig.Add(a, &Listener::OnB);
    sig.Add([](int v) { g_calls.push_back("fn" + std::to_string(v)); });
    sig.Invoke(*raiser, "test", 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A1", "b.A1", "a.B1", "fn1"}));
    g_calls.clear();
    sig.Remove(a, &Listener::OnA);  // same object, other method stays
    // A removal must match both object and method: b is subscribed, but with OnA, so b.A2 still
    // comes.
    sig.Remove(b, &Listener::OnB);  // not subscribed: nothing happens
    sig.Invoke(*raiser, "test", 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.A2", "a.B2", "fn2"}));
    EXPECT_EQ(sig.size(), 3u);
}

TEST_F(SignalTest, ARaiseCompletesOverTheListItStartedWith) {
    a->source = &sig;
    sig.Add(a, &Listener::RemovesItself);
    sig.Add(b, &Listener::OnA);
    // On the second raise the list is this lambda and then a's OnB. The lambda adds OnB again, but
    // that addition also waits for a later raise, so a.B2 appears once.
    sig.Add([&](int) {
        sig.Remove(b, &Listener::OnA);  // already called in this raise
        sig.Add(a, &Listener::OnB);     // joins from the next raise
    });
    sig.Invoke(*raiser, "test", 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.self", "b.A1"}));
    g_calls.clear();
    sig.Invoke(*raiser, "test", 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.B2"}));
}

TEST_F(SignalTest, ARemovalDuringARaiseStillCallsTheRemovedOneThisTime) {
    // Placed before b, so the removal happens while b's turn is still to come; b is called anyway
    // and is gone from the second raise.
    sig.Add([&](int) { sig.Remove(b, &Listener::OnA); });
    sig.Add(b, &Listener::OnA);
    sig.Invoke(*raiser, "test", 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.A1"}));
    g_calls.clear();
    sig.Invoke(*raiser, "test", 2);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SignalTest, HandlersOfFreedComponentsAreDropped) {
    sig.Add(a, &Listener::OnA);
    // The second argument ties a plain function to b's lifetime, so it goes when b does, like the
    // method handler of a.
    sig.Add([](int) { g_calls.push_back("owned"); }, b);
    Destroy(&a->object());
    Destroy(&b->object());
    // Destroyed objects are checked only after a frame has passed.
    Frame();
    sig.Invoke(*raiser, "test", 1);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(sig.size(), 0u);
}

TEST_F(SignalTest, AThrowingHandlerIsLoggedAndTheOthersRun) {
    sig.Add([](int) { throw std::runtime_error("boom"); });
    sig.Add(b, &Listener::OnA);
    sig.Invoke(*raiser, "click handler", 7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.A7"}));
    // "Listener" and "Raiser" are the type and object name of the source given to Invoke; b, the
    // handler that did run, sits on an object named "B".
    EXPECT_THAT(Log::Recent(),
                testing::Contains(LineWith("click handler", "Listener", "Raiser", "boom")));
}

TEST_F(SignalTest, RemoveById) {
    // A lambda has no object and method to match on, so the id returned by Add is how it is
    // removed.
    const uint64_t id = sig.Add([](int) { g_calls.push_back("x"); });
    sig.Add([](int) { g_calls.push_back("y"); });
    sig.Remove(id);
    sig.Invoke(*raiser, "test", 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"y"}));
}

TEST_F(SignalTest, AHandlerThatFreesTheSignalEndsTheRaise) {
    auto owned = std::make_unique<Signal<int>>();
    int captured = 7;
    owned->Add([&, captured](int) {
        owned.reset();  // frees the signal and this very handler's list
        // captured is held by value inside the closure, so reading it after the reset works only
        // if Invoke keeps the running handler alive. The second handler must not run, since its
        // list went with the signal.
        g_calls.push_back(std::to_string(captured));  // the handler itself must stay intact
    });
    owned->Add([](int) { g_calls.push_back("after"); });
    owned->Invoke("source", "test", 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"7"}));
}
}  // namespace
