#include "game/island_progress.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "core/user_manager.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/npc.h"
#include "game/player.h"
#include "game/ui_manager.h"
#include "game/window_parent.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_store.h"
#include "platform/camera/camera.h"
#include "platform/device/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/free_area.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

TALKISLE_COMPONENT(IslandProgress);

namespace {
constexpr const char* kKey = "UI/IslandProgress";
constexpr const char* kFaceKey = "UI/ProgressFace";
constexpr const char* kArrowKey = "UI/EdgeArrow";
constexpr engine::Color kFaceWaiting{0.17f, 0.18f, 0.26f, 0.25f};
constexpr engine::Color kFaceMet{1.0f, 0.78f, 0.2f, 1.0f};
// The arrows keep this far (screen pixels) inside the free area's edge.
constexpr float kArrowInset = 60.0f;
// Head height of a person, where the arrow points.
constexpr float kHeadHeight = 1.6f;
// A person's body as seen from the camera: feet, waist and head, each at both shoulders.
constexpr float kBodyHeights[] = {0.1f, 0.85f, kHeadHeight};
constexpr float kBodyHalfWidth = 0.35f;

// How far inside the free area's edge (a share of the screen's height) a point of the body
// must be to count as shown: a sliver of hair above a banner is not a person in view.
constexpr float kInViewMargin = 0.015f;

// Any part of the person shows in the area: they need no arrow, which would sit over them.
bool PartlyInView(const engine::Camera& cam, const engine::Rect& free, glm::vec3 feet) {
    const glm::vec2 margin(kInViewMargin * static_cast<float>(engine::Screen::height()));
    const engine::Rect area = engine::Rect::MinMax(free.min() + margin, free.max() - margin);
    const glm::vec3 side = cam.object().transform.right() * kBodyHalfWidth;
    for (float height : kBodyHeights)
        for (float across : {-1.0f, 0.0f, 1.0f}) {
            const glm::vec3 p =
                cam.WorldToScreenPoint(feet + glm::vec3(0.0f, height, 0.0f) + side * across);
            if (p.z > 0.0f && area.Contains(glm::vec2(p))) return true;
        }
    return false;
}
}  // namespace

IslandProgress* IslandProgress::OnCreate() {
    engine::SceneObject* parent =
        interview::FindWindowParent(UiManager::Inst()->tmHud(), "HUD", "Progress", kKey);
    return parent ? CopyWindow(kKey, parent) : nullptr;
}

std::string IslandProgress::LeftText(int left, int total) {
    if (left <= 0) return "Everyone met!";
    return fmt::format("{} of {} left", left, total);
}

void IslandProgress::StepEnable() {
    TQUIBase<IslandProgress>::StepEnable();
    if (engine::SceneObject* o = object().FindChild("Island"))
        _textIsland = o->GetComponent<engine::Label>();
    if (engine::SceneObject* o = object().FindChild("Left"))
        _textLeft = o->GetComponent<engine::Label>();
    _faces = object().FindChild("Faces");
    // No real count is negative, so the first Refresh sees a change in the counts and writes the
    // text.
    _left = _total = _island = -1;
}

void IslandProgress::StepFirstFrame() {
    StartSequence(Follow());
}

engine::Sequence IslandProgress::Follow() {
    for (;;) {
        Refresh();
        co_await engine::NextFrame{};
    }
}

// Hidden arrows stay in the list for reuse, so its size would not answer this.
int IslandProgress::arrowsShown() const {
    return static_cast<int>(std::count_if(_arrowList.begin(), _arrowList.end(), [](const auto& a) {
        return a && a->object().activeSelf();
    }));
}

void IslandProgress::Refresh() {
    GameManager* game = GameManager::Inst();
    ::Level* level = game->Level();
    const int total = level ? level->NpcCount() : 0;
    // The level's count grows while people are still spawning, so the interview count is capped by
    // it. With 2 people and a count of 3, this gives 2, and the number left is 0 rather than -1.
    const int interviewed = std::min(game->interviewCnt(), total);
    const int island = UserManager::Inst()->Level();
    if (island != _island && _textIsland) _textIsland->setText(fmt::format("Island {}", island));
    if ((total - interviewed != _left || total != _total) && _textLeft)
        _textLeft->setText(LeftText(total - interviewed, total));
    RefreshFaces(interviewed, total);
    // Stored only after the comparisons above, which need the old values.
    _island = island;
    _left = total - interviewed;
    _total = total;
    RefreshArrows();
}

void IslandProgress::RefreshFaces(int interviewed, int total) {
    if (!_faces) return;
    // The row only ever grows. After a level of 5 people, one of 3 reuses the first three faces
    // and hides the other two. If a copy fails, the row is left as it is and the next frame tries
    // again.
    while (static_cast<int>(_faceList.size()) < total) {
        engine::SceneObject* copy = engine::TemplateStore::Copy(kFaceKey, _faces.get());
        engine::Image* face = copy ? copy->GetComponent<engine::Image>() : nullptr;
        if (!face) return;
        _faceList.emplace_back(face);
    }
    for (size_t i = 0; i < _faceList.size(); ++i) {
        engine::Image* face = _faceList[i].get();
        if (!face) continue;
        const int n = static_cast<int>(i);
        face->object().SetActive(n < total);
        // Faces fill from the front by number: a filled face says how many were met, not which
        // person.
        face->color = n < interviewed ? kFaceMet : kFaceWaiting;
    }
}

// Makes arrows up to index i on first need and then reuses them. Null means that the copy failed
// or that the arrow is gone.
engine::Image* IslandProgress::Arrow(size_t i) {
    while (_arrowList.size() <= i) {
        engine::SceneObject* copy =
            engine::TemplateStore::Copy(kArrowKey, UiManager::Inst()->tmHud());
        engine::Image* arrow = copy ? copy->GetComponent<engine::Image>() : nullptr;
        if (!arrow) return nullptr;
        _arrowList.emplace_back(arrow);
    }
    return _arrowList[i].get();
}

// Each waiting person wholly off screen gets an arrow on the free area's edge, on the line from the
// screen's centre towards them. None while an interview is on: the player is busy.
void IslandProgress::RefreshArrows() {
    GameManager* game = GameManager::Inst();
    ::Level* level = game->Level();
    engine::Camera* cam = game->mainCam();
    engine::SceneObject* hud = UiManager::Inst()->tmHud();
    auto* hudRect = hud ? hud->GetComponent<engine::RectTransform>() : nullptr;
    size_t used = 0;
    const bool interviewing = (game->Pc && game->Pc->state() == Player::eState::Interview) ||
                              game->state() != GameManager::eState::None;
    if (level && cam && hudRect && !interviewing) {
        const engine::Rect area = engine::FreeArea::Pixels();
        const glm::vec2 centre = area.center();
        const glm::vec2 half = glm::max(area.size() * 0.5f - kArrowInset, glm::vec2(1.0f));
        for (const auto& person : level->npcList()) {
            if (!person || !person->object().activeInHierarchy()) continue;
            const glm::vec3 p = cam->WorldToScreenPoint(person->object().transform.position() +
                                                        glm::vec3(0.0f, kHeadHeight, 0.0f));
            if (PartlyInView(*cam, area, person->object().transform.position())) continue;
            glm::vec2 d = glm::vec2(p) - centre;
            if (p.z < 0.0f) d = -d;  // behind the camera: the projection is mirrored
            if (d.x == 0.0f && d.y == 0.0f) d.y = -1.0f;
            // The point where the line leaves the inset rectangle.
            const float reach = std::min(d.x != 0.0f ? half.x / std::abs(d.x) : 1e9f,
                                         d.y != 0.0f ? half.y / std::abs(d.y) : 1e9f);
            const glm::vec2 onEdge = centre + d * reach;
            engine::Image* arrow = Arrow(used);
            if (!arrow) break;
            ++used;
            const bool sideways = std::abs(d.x) * half.y >= std::abs(d.y) * half.x;
            arrow->sprite = sideways ? (d.x > 0 ? "arrow_right" : "arrow_left")
                                     : (d.y > 0 ? "arrow_up" : "arrow_down");
            auto* rt = arrow->rectTransform();
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            rt->anchoredPosition = hudRect->ScreenToLocal(onEdge) - hudRect->rect().center();
            arrow->object().SetActive(true);
        }
    }
    for (size_t i = used; i < _arrowList.size(); ++i)
        if (_arrowList[i]) _arrowList[i]->object().SetActive(false);
}
