// GLSL sources of the renderer, written once for GLSL 3.30 core and GLSL ES 3.00: the only
// difference is the first lines, which ShaderPrelude supplies.
#pragma once

namespace engine::shaders {

// "#version 330 core" on desktop GL, "#version 300 es" plus precisions on GLES.
const char* Prelude(bool gles);

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kSeaVertex;
extern const char* const kSeaFragment;
extern const char* const kFlatSeaFragment;
extern const char* const kFullscreenVertex;
extern const char* const kCopyFragment;
extern const char* const kBlurFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
