/*
 * Compares the game with what earlier calls saw and writes a line for each difference. Level,
 * bubbles and result are checked in that order, so lines falling in one frame come out in it.
 * Reset() forgets what was seen but leaves the line count alone, so written() never goes down.
 */
#include "app/autoplay/transcript.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/autoplay/game_view.h"
#include "game/game_manager.h"
#include "game/interview_result.h"
#include "game/level.h"
#include "game/talking.h"
#include "game/ui_manager.h"
#include "platform/device/stored_settings.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/label.h"

namespace talkisle::app {

namespace {
// The bubble templates are "UI/Talking (Pc)" and "UI/Talking (Npc)"; copies keep the name.
bool SaidByPlayer(const Talking& bubble) {
    return bubble.object().name.ends_with("(Pc)");
}
}  // namespace

void Transcript::Observe() {
    GameManager* game = RunningGame();
    if (!game) return;
    ObserveLevel(*game);
    ObserveBubbles();
    ObserveResult(*game);
}

void Transcript::Reset() {
    level_.reset();
    bubblesSeen_.clear();
    result_.reset();
    resultLikes_ = 0;
    // Without this, a result window that was open before the reset would be reported as collected
    // once it is found missing.
    resultPending_ = false;
}

void Transcript::Line(const std::string& text) {
    ++written_;
    // std::endl flushes, so each line can be read while the run is still going.
    out_ << text << std::endl;
}

void Transcript::ObserveLevel(GameManager& game) {
    ::Level* level = game.Level();
    // While no level is open the last one stays remembered, so the same level coming back is not
    // announced twice.
    if (!level || level_ == level) return;
    level_ = engine::Ref<::Level>(level);
    // The people are spawned over the next frames; their spawn points are all there now.
    const engine::SceneObject* spawns = level->object().FindChild("NpcPos");
    Line(fmt::format("level {} opened (people: {})", game.curLv(),
                     spawns ? spawns->childCount() : 0));
}

void Transcript::ObserveBubbles() {
    UiManager* ui = RunningUi();
    engine::SceneObject* popup = ui ? ui->tmPopup() : nullptr;
    // Bubbles that are gone leave empty references; dropping them here keeps the list from growing
    // over a long run, even while there is no popup.
    std::erase_if(bubblesSeen_, [](const engine::Ref<Talking>& b) { return !b; });
    if (!popup) return;
    for (Talking* bubble : popup->GetComponentsInChildren<Talking>()) {
        if (std::find(bubblesSeen_.begin(), bubblesSeen_.end(), bubble) != bubblesSeen_.end())
            continue;
        // A bubble is written once, with the text it has when first seen.
        bubblesSeen_.emplace_back(bubble);
        const auto* label = bubble->object().GetComponentInChildren<engine::Label>();
        Line(fmt::format("{}: {}", SaidByPlayer(*bubble) ? "you" : "them",
                         label ? label->text() : ""));
    }
}

void Transcript::ObserveResult(GameManager& game) {
    if (InterviewResult* shown = InterviewResult::Inst()) {
        if (!resultPending_ || result_ != shown) {
            result_ = engine::Ref<InterviewResult>(shown);
            // Read while the window is up and kept, so the line written after it closes does not
            // depend on the game still holding this interview's result.
            resultLikes_ = InterviewResult::LikesFor(game.interviewResult);
            resultPending_ = true;
        }
        return;
    }
    // No window is also the usual state between interviews; the flag limits the line to the first
    // call after one closes.
    if (!resultPending_) return;
    // The window went away with the collect, which has saved the new total.
    resultPending_ = false;
    Line(fmt::format("result: {} likes (total {})", resultLikes_,
                     engine::StoredSettings::GetInt("usr_likes", 0)));
}

}  // namespace talkisle::app
