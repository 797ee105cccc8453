/*
 * Registers the marker component and loads its key from the field "id".
 */
#include "core/g_pool_res_id.h"

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"

TALKISLE_COMPONENT(GPoolResID);

void GPoolResID::LoadFields(engine::Fields& fields) {
    fields.read("id", _id);
}
