/*
 * Creates speech bubbles in the conversation log and brings new ones into view. Both OnCreate
 * overloads go through Copy, which places a template copy under the log's Conversation node, and
 * then fill in the text. StepCreate must have cached the label and image by the time Copy tests
 * them. After the first frame a sequence fits the frame to the laid-out text, grows the scroll
 * content if the bubble ends below it, and moves that content upward over several frames.
 */
#include "game/talking.h"

#include <fmt/format.h>

#include <cmath>

#include "core/tq_config.h"
#include "data/csv_manager.h"
#include "game/game_manager.h"
#include "game/ui_manager.h"
#include "game/window_parent.h"
#include "platform/assets/component_registry.h"
#include "platform/device/log.h"
#include "platform/time/clock.h"
#include "platform/ui/color.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"

TALKISLE_COMPONENT(Talking);

namespace {
constexpr const char* kConversationPath = "Scroll View/Viewport/Content/Conversation";
// Room around the text inside the frame: width, height.
constexpr float kFramePadX = 100.0f;
constexpr float kFramePadY = 40.0f;
}  // namespace

Talking* Talking::Copy(eTalker eTalker) {
    const std::string key = fmt::format("UI/Talking ({})", eTalker == eTalker::Pc ? "Pc" : "Npc");
    engine::SceneObject* parent =
        interview::FindWindowParent(UiManager::Inst()->tmPopup(), "Popup", kConversationPath, key);
    Talking* bubble = parent ? CopyWindow(key, parent) : nullptr;
    if (bubble && (!bubble->_tTalk || !bubble->_imgFrame)) {
        engine::Log::Errorf("{}: a speech bubble needs a label and an image", key);
        engine::Destroy(&bubble->object());
        return nullptr;
    }
    return bubble;
}

Talking* Talking::OnCreate(eTalker eTalker, bool isFinal) {
    // The text first: a say id or job position outside its table fails before any bubble exists.
    const int id = GameManager::Inst()->curTalk_id;
    std::string text;
    // The same id selects an entry of the say table, or of the job table for a final Npc bubble; a
    // final Pc bubble ignores it.
    if (!isFinal)
        text = CsvManager::Inst()->GetSayData(id).Say();
    else if (eTalker == eTalker::Npc)
        text = CsvManager::Inst()->GetJobData(id).stJob();
    else
        text = TQConfig::FinalQ;
    Talking* bubble = Copy(eTalker);
    if (bubble) bubble->_tTalk->setText(text);
    return bubble;
}

Talking* Talking::OnCreate(eTalker eTalker, const std::string& st) {
    Talking* bubble = Copy(eTalker);
    if (!bubble) return nullptr;
    engine::ParseHtmlColor(kRefusalColor, bubble->_imgFrame->color);
    bubble->_tTalk->color = engine::Color::White();
    bubble->_tTalk->setText(st);
    return bubble;
}

// A bubble outside any scroll view leaves _rtContent empty here; OnResizeTalking reports that,
// after it has still fitted the frame.
void Talking::StepCreate() {
    if (auto* scroll = object().GetComponentInParent<engine::ScrollView>())
        _rtContent = scroll->content;
    _rt = object().GetComponent<engine::RectTransform>();
    _tTalk = object().GetComponentInChildren<engine::Label>();
    _imgFrame = object().GetComponentInChildren<engine::Image>();
}

void Talking::StepFirstFrame() {
    StartSequence(OnResizeTalking());
}

engine::Sequence Talking::OnResizeTalking() {
    // The label has been sized to its text by the layout pass of the frame it was created in.
    co_await engine::NextFrame();
    if (!_tTalk || !_imgFrame || !_rt) co_return;
    if (engine::RectTransform* frame = _imgFrame->rectTransform()) {
        if (engine::RectTransform* label = _tTalk->rectTransform())
            frame->SetSize(label->size() + glm::vec2(kFramePadX, kFramePadY));
    }

    if (!_rtContent) {
        engine::Log::Errorf("{}: a speech bubble outside a scroll view cannot scroll the log",
                            object().path());
        co_return;
    }
    const float height = _rt->size().y;
    // Distance of the bubble's lower edge from its anchor, taking the anchored position as the
    // bubble's centre: a y of -400 and a height of 80 give |-400 - 40| = 440.
    const float bottom = std::fabs(_rt->anchoredPosition.y - 0.5f * height);
    const float contentHeight = _rtContent->size().y;
    if (contentHeight >= bottom) co_return;

    float spacing = 0.0f;
    if (engine::SceneObject* p = object().parent())
        if (auto* grid = p->GetComponentInParent<engine::GridLayoutGroup>())
            spacing = grid->spacing.y;
    // The new height comes to bottom plus two spacings: with bottom 440, content 400 and spacing
    // 10 it is 40 + 20 + 400 = 460.
    _rtContent->SetSizeWithCurrentAnchors(
        engine::Axis::Vertical, (bottom - contentHeight) + 2.0f * spacing + contentHeight);

    // With spacing 10 and height 80 the content has 90 units to climb, about 0.3 s at 300 units
    // per second. The loop ends on the first frame at or past the target, and tests _rtContent
    // again after each wait in case the log has gone meanwhile.
    const float targetY = _rtContent->anchoredPosition.y + spacing + height;
    while (_rtContent && _rtContent->anchoredPosition.y < targetY) {
        if (GameManager::Inst()->state() == GameManager::eState::FinishInterview) co_return;
        _rtContent->anchoredPosition.y += kScrollSpeed * engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}
