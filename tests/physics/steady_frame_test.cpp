// A steady physics step allocates nothing: the sweep, the pair lists and the bounds reuse
// what earlier steps grew.
// The counting operator new below pairs malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The library's sorts ask for memory without exceptions; it must come from the same place.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

class SteadyFrameTest : public EngineFixture {};

TEST_F(SteadyFrameTest, PhysicsStepAllocatesNothingOnceWarm) {
    std::vector<SceneObject*> movers;
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = SceneManager::Active().CreateObject("Body");
        o->transform.setLocalPosition({float(i % 20) * 1.5f, 0.0f, float(i / 20) * 1.5f});
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = 1.0f;  // neighbours overlap: many lasting contacts
        c->isTrigger = i % 3 == 0;
        if (i % 7 == 0) movers.push_back(o);
    }
    Frames(5);
    ASSERT_GT(Physics::ContactCount(), 100u);
    const size_t contacts = Physics::ContactCount();

    g_allocations = 0;
    for (int f = 0; f < 20; ++f) {
        // Small wobbles keep the sweep order changing without changing who touches whom.
        for (SceneObject* m : movers) {
            glm::vec3 at = m->transform.localPosition();
            at.y = (f % 2) ? 0.01f : -0.01f;
            m->transform.setLocalPosition(at);
        }
        g_counting = true;
        Physics::Step();
        g_counting = false;
    }
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(Physics::ContactCount(), contacts);
}
