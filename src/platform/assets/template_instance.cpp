#include "platform/assets/template_instance.h"

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/assets/template_store.h"
#include "platform/device/log.h"

namespace engine {

TALKISLE_COMPONENT(TemplateInstance);

void TemplateInstance::StepCreate() {
    instance = TemplateStore::Copy(key, &object());
    if (!instance) Log::Errorf("{}: TemplateInstance: no template \"{}\"", object().path(), key);
}

void TemplateInstance::LoadFields(Fields& fields) {
    fields.read("key", key);
}

}  // namespace engine
