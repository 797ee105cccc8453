/*
 * Fills a sound emitter's mute flag and clip key from its template fields.
 */
#include "platform/device/audio_source.h"

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"

namespace engine {

void AudioSource::LoadFields(Fields& f) {
    f.read("mute", mute);
    f.read("clip", clip);
}

TALKISLE_COMPONENT(AudioSource);

}  // namespace engine
