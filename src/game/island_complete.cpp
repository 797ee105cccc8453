/*
 * Throws a burst of confetti with a jingle and closes itself when its time is up. Enabling makes
 * the pieces and gives each a starting velocity; the first-frame step starts the sequence that
 * moves them frame by frame. The piece list is the only state the two share, so it has to be
 * filled before the sequence runs.
 */
#include "game/island_complete.h"

#include <random>

#include "game/ui_manager.h"
#include "game/window_parent.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shell/game_sounds.h"

TALKISLE_COMPONENT(IslandComplete);

namespace {
constexpr const char* kKey = "UI/IslandComplete";
constexpr const char* kPieceKey = "UI/Confetti";
constexpr float kGravity = -2600.0f;  // canvas units per second squared
constexpr engine::Color kColours[] = {
    {1.0f, 0.31f, 0.48f, 1.0f}, {1.0f, 0.78f, 0.2f, 1.0f}, {0.3f, 0.75f, 0.95f, 1.0f},
    {0.45f, 0.85f, 0.4f, 1.0f}, {0.7f, 0.5f, 0.95f, 1.0f},
};
}  // namespace

IslandComplete* IslandComplete::OnCreate() {
    engine::SceneObject* parent =
        interview::FindWindowParent(UiManager::Inst()->tmPopup(), "Popup", "", kKey);
    return parent ? CopyWindow(kKey, parent) : nullptr;
}

void IslandComplete::StepEnable() {
    TQUIBase<IslandComplete>::StepEnable();
    // Forgets the pieces of an earlier enabling, which the sequence would otherwise go on moving.
    _pieces.clear();
    engine::SceneObject* confetti = object().FindChild("Confetti");
    if (!confetti) return;
    // Its own generator: the celebration must not move the game's random draws.
    std::minstd_rand rng(7u);
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    for (int i = 0; i < kPieces; ++i) {
        engine::SceneObject* copy = engine::TemplateStore::Copy(kPieceKey, confetti);
        engine::Image* image = copy ? copy->GetComponent<engine::Image>() : nullptr;
        // A failed copy ends the loop; the celebration then runs with the pieces made so far, or
        // none.
        if (!image) break;
        // The colours repeat in turn: with five of them, piece 7 takes the one at index 2.
        image->color = kColours[static_cast<size_t>(i) % std::size(kColours)];
        // Two bursts, from the lower corners, up and inwards.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        auto* rt = image->rectTransform();
        // Both anchors sit on one point at a quarter of the parent's height: the left edge for
        // even pieces, the right edge for odd ones.
        rt->anchorMin = rt->anchorMax = {side < 0 ? 0.0f : 1.0f, 0.25f};
        rt->anchoredPosition = {0.0f, 0.0f};
        // The minus sign turns each burst inwards: left pieces fly right at 150 to 850 units per
        // second, right ones the other way, and both rise at 1700 to 2700. The fixed seed gives
        // the same spread each time.
        const glm::vec2 velocity{-side * (500.0f + 350.0f * spread(rng)),
                                 2200.0f + 500.0f * spread(rng)};
        _pieces.push_back({engine::Ref<engine::Image>(image), velocity});
    }
}

void IslandComplete::StepFirstFrame() {
    GameSounds::Effect("jingle");
    StartSequence(OnCelebrate());
}

engine::Sequence IslandComplete::OnCelebrate() {
    float elapsed = 0.0f;
    while (elapsed < kDuration) {
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        for (Piece& piece : _pieces) {
            if (!piece.image) continue;
            // Velocity changes before position. A piece starting at 2200 upwards slows to a stop
            // after about 0.85 s, some 930 units up, and is falling again when the window closes
            // at 1.4 s.
            piece.velocity.y += kGravity * dt;
            piece.image->rectTransform()->anchoredPosition += piece.velocity * dt;
        }
        co_await engine::NextFrame{};
    }
    OnClose();
}
