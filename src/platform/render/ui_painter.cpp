#include "platform/render/ui_painter.h"

#include "platform/render/ui_draw.h"

namespace engine {

void PaintUi(UiDrawList& /*out*/) {}
GLuint UiAtlasTexture() {
    return 0;
}

}  // namespace engine
