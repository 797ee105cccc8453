#include "platform/assets/template_instance.h"

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/assets/template_store.h"

namespace engine {

TALKISLE_COMPONENT(TemplateInstance);

void TemplateInstance::StepCreate() {
    // A missing template is reported by the store.
    instance = TemplateStore::Copy(key, &object());
}

void TemplateInstance::LoadFields(Fields& fields) {
    fields.read("key", key);
}

}  // namespace engine
