// AnalyticsManager: the game's adapter to the analytics service. It initialises the service
// when it is created and forwards design events and level progression events unchanged.
#pragma once

#include <string>

#include "core/g_singleton_mono.h"
#include "platform/services/analytics.h"

class AnalyticsManager : public GSingletonMono<AnalyticsManager> {
  public:
    // Survives scene loads, then configures the service with its keys and initialises it.
    void StepCreate() override;

    void SetDesignEvent(const std::string& eventName, float eventValue);
    void SetDesignEvent(const std::string& eventName);
    void OnProgressLvStart(int level);
    void OnProgressLvFail(int level);
    void OnProgressLvClear(int level);
    void OnTwoProgress(engine::ProgressionStatus status, const std::string& progression01,
                       const std::string& progression02);
};
