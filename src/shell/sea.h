// The sea around the island: a detailed animated sea (child 0) or, on Android 8.1 and older,
// a flat low-cost one (child 1). The choice is made once, when the sea is enabled.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

class Sea : public engine::Component {
  public:
    // The device's Android API level, once read; 1 until then and off Android.
    static inline int ApiLevel = 1;

    // The static int "SDK_INT" of "android.os.Build$VERSION". A failed read is passed on as
    // engine::AndroidBridgeError; the class handle is released either way.
    static int getSDKInt();

    bool isLowSea = false;
    engine::Ref<engine::SceneObject> goSea_default;
    engine::Ref<engine::SceneObject> goSea_low;

    void StepEnable() override;
};
