// Loading: the loading screen of the boot scene. It sets the frame rate, wakes the rewarded-ad
// and analytics managers, loads "InGame" in the background with its activation held back,
// loads the dialogue tables one per frame while a bar and a label report progress, and lets
// "InGame" take over once the bar is full.
//
// Scene fields: "uiProgress" (the bar's Slider), "txtLoading" (the status Label), and
// "trackingConsent" (template key of the tracking-consent screen shown on iOS; may be empty).
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"

class Loading : public engine::Component {
  public:
    engine::Ref<engine::Slider> uiProgress;
    engine::Ref<engine::Label> txtLoading;
    std::string trackingConsent;

    // Pool preloads reported finished; writing `_poolingCnt` opens the gate.
    // Spelt so on purpose (docs/names.md).
    int prelaodCnt() const { return _preloadCnt; }
    void prelaodCnt(int value);
    bool isPreloaded() const { return _isPreloaded; }

    void StepCreate() override;
    void StepFirstFrame() override;
    void LoadFields(engine::Fields& fields) override;

    engine::Sequence StartLoad(std::string strSceneName);

  private:
    float bar() const;
    void setBar(float value);
    void setLabel(const char* text);
    void trackingTransparency();

    bool _isPreloaded = false;
    int _poolingCnt = 3;
    int _preloadCnt = 0;
    // The bar's value, kept here as well so the sequence runs the same without a bar.
    float _bar = 0.0f;
};
