/*
 * Drives the boot screen as one coroutine that holds the next scene back until the bar is full.
 * StepCreate clears the bar and wakes the service managers; StepFirstFrame then starts StartLoad,
 * which loads the tables, passes the preload gate and follows the scene load. One timer and the
 * value in _bar run through these stages, so the bar carries on from where the last stage left it.
 */
#include "shell/loading.h"

#include "core/g_pool_manager.h"
#include "data/csv_manager.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/device/platform_info.h"
#include "platform/scene/math.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "services/analytics_manager.h"
#include "services/rewarded_ad_manager.h"

TALKISLE_COMPONENT(Loading);

using engine::math::Lerp;

namespace {
// The load reports this progress once the scene is ready and held back.
constexpr float kSceneReady = 0.9f;
constexpr float kTablesTarget = 0.2f;
constexpr float kGateTarget = 0.4f;

// Each preload the boot screen asked the pools for counts towards its preload total.
[[maybe_unused]] const bool preloadHookInstalled = [] {
    // Looks the screen up on each call instead of keeping a pointer, since the screen goes away
    // with its scene. With no Loading present the hook does nothing.
    GPoolManager::SetPreloadHook([] {
        if (Loading* loading = engine::SceneManager::FindComponent<Loading>())
            loading->prelaodCnt(loading->prelaodCnt() + 1);
    });
    return true;
}();
}  // namespace

void Loading::LoadFields(engine::Fields& fields) {
    fields.readRef("uiProgress", uiProgress);
    fields.readRef("txtLoading", txtLoading);
    fields.read("trackingConsent", trackingConsent);
}

void Loading::prelaodCnt(int value) {
    if (value == _preloadCnt) return;
    _preloadCnt = value;
    // The gate opens on an exact match: with _poolingCnt at 3, counts of 1 and 2 leave it shut and
    // 3 opens it. Later counts do not shut it again.
    if (_preloadCnt == _poolingCnt) _isPreloaded = true;
}

void Loading::StepCreate() {
    setBar(0.0f);
    engine::PlatformKind kind = engine::PlatformInfo::Kind();
    bool phone = kind == engine::PlatformKind::Android || kind == engine::PlatformKind::IOS;
    engine::PlatformInfo::SetTargetFrameRate(phone ? 60 : -1);
    RewardedAdManager::Inst()->setEnabled(true);
    AnalyticsManager::Inst()->setEnabled(true);
}

void Loading::StepFirstFrame() {
    // No pool preload is started for this screen, so the gate is open from the start.
    _isPreloaded = true;
    _poolingCnt = 3;
    StartSequence(StartLoad("InGame"));
}

engine::Sequence Loading::StartLoad(std::string strSceneName) {
    std::shared_ptr<engine::SceneLoadOperation> load = engine::SceneLoader::LoadAsync(strSceneName);
    // Must be set before the first wait, or the new scene could take over while tables are still
    // loading.
    load->allowSceneActivation = false;
    float timer = 0.0f;

    // One table per frame.
    while (CsvManager::Inst()->csvMgr().Load()) {
        setLabel("level data loading");
        timer += engine::Time::deltaTime();
        // The running timer is the blend weight, so the bar eases on from where it stands. From 0
        // with a timer of 0.5 it moves to 0.1, and with 0.6 in the next frame to 0.16.
        setBar(Lerp(bar(), kTablesTarget, timer));
        co_await engine::NextFrame();
    }

    while (!_isPreloaded) {
        setLabel("cleaning island");
        timer += engine::Time::deltaTime();
        setBar(Lerp(bar(), kGateTarget, timer));
        co_await engine::NextFrame();
    }
    trackingTransparency();
    if (load->isDone()) co_return;
    co_await engine::NextFrame();

    for (;;) {
        timer += engine::Time::deltaTime();
        setLabel("loading..");
        float p = load->progress();
        if (p < kSceneReady) {
            setBar(Lerp(bar(), p, timer));
            // Once the bar has caught up, the timer restarts, so the next rise in progress is
            // eased into from a small weight.
            if (bar() >= p) timer = 0.0f;
        } else {
            setBar(Lerp(bar(), 1.0f, timer));
            // Blending may stop a rounding error short of 1, so an exact comparison could keep the
            // scene waiting.
            if (engine::math::Approximately(bar(), 1.0f)) {
                load->allowSceneActivation = true;
                co_return;
            }
        }
        if (load->isDone()) co_return;
        co_await engine::NextFrame();
    }
}

void Loading::trackingTransparency() {
    if (engine::PlatformInfo::Kind() != engine::PlatformKind::IOS) {
        engine::Log::Detail("App tracking transparency not checked: the platform is not iOS");
        return;
    }
    // This build has no consent service to ask; the screen tells the player the game does not
    // track them, and goes with the boot scene.
    if (!trackingConsent.empty()) engine::TemplateStore::Copy(trackingConsent, &object());
}

float Loading::bar() const {
    return _bar;
}

void Loading::setBar(float value) {
    _bar = value;
    if (uiProgress) uiProgress->setValue(value);
}

void Loading::setLabel(const char* text) {
    // The loops call this in every frame, so the text is written only when it differs.
    if (txtLoading && txtLoading->text() != text) txtLoading->setText(text);
}
