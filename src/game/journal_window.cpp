/*
 * Bind builds the whole journal: it hooks up the closing buttons, finds the scroll view and its
 * grid, copies a card per entry into the grid and sizes the content by hand. The cards show the
 * profile as it was at that moment. The grid's cell height and spacing give one step per card,
 * which both the content's height and ScrollCards use, so the two agree.
 */
#include "game/journal_window.h"

#include <fmt/format.h>

#include "core/user_manager.h"
#include "data/csv_manager.h"
#include "game/journal_entries.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"

TALKISLE_COMPONENT(JournalWindow);
TALKISLE_COMPONENT(JournalButton);

namespace {
constexpr const char* kKey = "UI/Journal";
constexpr const char* kCardKey = "UI/JournalCard";
constexpr const char* kScrollPath = "Free/Panel/Scroll View";

// A missing node or label is logged and passed over, so a changed template costs one text and not
// the window.
void SetText(engine::SceneObject& root, const char* path, const std::string& text) {
    engine::SceneObject* o = root.FindChild(path);
    engine::Label* label = o ? o->GetComponent<engine::Label>() : nullptr;
    if (label)
        label->setText(text);
    else
        engine::Log::Errorf("{}: no label \"{}\" in \"{}\"", kKey, path, root.name);
}
}  // namespace

JournalWindow* JournalWindow::OnCreate() {
    return Open(kKey);
}

void JournalWindow::Bind() {
    for (const char* path : {"Dim", "Free/Panel/Button (Close)"})
        if (engine::Button* b = FindButton(kKey, path))
            b->onClick.Add(this, &JournalWindow::OnBack);

    engine::SceneObject* scroll = object().FindChild(kScrollPath);
    _scroll = engine::Ref<engine::ScrollView>(scroll ? scroll->GetComponent<engine::ScrollView>()
                                                     : nullptr);
    if (_scroll && _scroll->content)
        _grid = engine::Ref<engine::GridLayoutGroup>(
            _scroll->content->object().GetComponent<engine::GridLayoutGroup>());
    // Without a grid no card is made, but the closing buttons are already bound and the world is
    // still paused below.
    if (!_grid) {
        engine::Log::Errorf("{}: \"{}\" needs a scroll view whose content has a grid", kKey,
                            kScrollPath);
    } else {
        const std::vector<JournalEntry> entries =
            JournalEntries(CsvManager::Inst()->csvJob(), UserManager::Inst()->Jobs());
        for (size_t i = 0; i < entries.size(); ++i) AddCard(entries[i], i);
        SetText(object(), "Free/Panel/Count", JournalCountText(entries));
        // The content is as tall as its cards, so a drag stops at the last one.
        const size_t n = _cards.size();
        // Each card brings a cell and a gap, but no gap follows the last. With cells of 100, gaps
        // of 10 and paddings of 20 and 20, three cards give 40 + 330 - 10 = 360. The count is of
        // cards really made, so a failed copy leaves no blank space.
        _scroll->content->sizeDelta.y = _grid->paddingTop + _grid->paddingBottom +
                                        static_cast<float>(n) * CardStep() -
                                        (n > 0 ? _grid->spacing.y : 0.0f);
    }
    PauseWorld();
}

void JournalWindow::AddCard(const JournalEntry& entry, size_t position) {
    engine::SceneObject* card = engine::TemplateStore::Copy(kCardKey, &_grid->object());
    if (!card) return;
    card->name = fmt::format("Card ({})", entry.id);
    const std::string number = std::to_string(position + 1);
    // Both halves of the card get the number, which is the place in the table from 1 and not the
    // job's id.
    SetText(*card, "Heard/Badge/Number", number);
    SetText(*card, "Unheard/Badge/Number", number);
    if (engine::SceneObject* heard = card->FindChild("Heard")) heard->SetActive(entry.heard);
    if (engine::SceneObject* unheard = card->FindChild("Unheard")) unheard->SetActive(!entry.heard);
    if (entry.heard) {
        SetText(*card, "Heard/Line", entry.line);
        SetText(*card, "Heard/Island", JournalIslandText(entry.island));
    }
    _cards.emplace_back(card);
}

float JournalWindow::CardStep() const {
    return _grid ? _grid->cellSize.y + _grid->spacing.y : 0.0f;
}

void JournalWindow::ScrollCards(int cards) {
    if (_scroll) _scroll->ScrollBy({0.0f, static_cast<float>(cards) * CardStep()});
}
