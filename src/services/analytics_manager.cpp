/*
 * Hands the game's events on to engine::Analytics. StepCreate sets the service up, and the other
 * methods keep no state and pass straight through to it.
 */
#include "services/analytics_manager.h"

#include "platform/assets/component_registry.h"
#include "services/service_settings.h"

TALKISLE_COMPONENT(AnalyticsManager);

using engine::Analytics;
using engine::ProgressionStatus;

void AnalyticsManager::StepCreate() {
    GSingletonMono<AnalyticsManager>::StepCreate();
    ServiceSettings settings = ServiceSettings::Load();
    // The keys are handed over before Initialize starts the service. If the settings file cannot
    // be read, both are empty strings and the two calls are still made.
    Analytics::Configure(settings.analyticsGameKey, settings.analyticsSecretKey);
    Analytics::Initialize();
}

void AnalyticsManager::SetDesignEvent(const std::string& eventName, float eventValue) {
    Analytics::DesignEvent(eventName, eventValue);
}

void AnalyticsManager::SetDesignEvent(const std::string& eventName) {
    Analytics::DesignEvent(eventName);
}

void AnalyticsManager::OnProgressLvStart(int level) {
    // The level travels as plain decimal text without padding, so level 12 is reported as "12".
    Analytics::ProgressionEvent(ProgressionStatus::Start, std::to_string(level));
}

void AnalyticsManager::OnProgressLvFail(int level) {
    Analytics::ProgressionEvent(ProgressionStatus::Fail, std::to_string(level));
}

void AnalyticsManager::OnProgressLvClear(int level) {
    Analytics::ProgressionEvent(ProgressionStatus::Complete, std::to_string(level));
}

void AnalyticsManager::OnTwoProgress(ProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02) {
    Analytics::ProgressionEvent(status, progression01, progression02);
}
