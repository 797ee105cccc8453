/*
 * Draws a frame with OpenGL: the 3D scene first, then an optional blur of it, then the UI over the
 * result at full size. DrawFrame chooses the framebuffer the scene goes to, gathers the draw list
 * that the scene passes share, and has the painter fill the UI list that drawUi sends. Fixed
 * buffers are made in init, while programs, intermediate targets and sea grids wait until a frame
 * needs them. The GL context must be current for all of this, teardown included. Passes hand GL
 * state on to one another, so each one's closing resets matter to the next.
 */
#include "platform/display/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <initializer_list>
#include <map>
#include <tuple>

#include "platform/device/log.h"
#include "platform/device/screen.h"
#include "platform/display/gl.h"
#include "platform/display/gl_program.h"
#include "platform/display/gl_targets.h"
#include "platform/render/environment.h"
#include "platform/render/mesh.h"
#include "platform/render/scene_draw.h"
#include "platform/render/sea_renderer.h"
#include "platform/render/shaders.h"
#include "platform/render/ui_painter.h"
#include "platform/render/ui_quads.h"
#include "platform/render/view.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"

namespace engine {

namespace {

// The size of the shore arrays handed to the sea program; shores after the sixteenth in the draw
// list are left out.
constexpr int kMaxShores = 16;

// Plain GL names: copying the struct does not copy the buffers, and only Impl::release deletes
// them.
struct GridMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

}  // namespace

// The buffers, vertex arrays and atlas texture here are bare GL names that nothing frees by
// itself, so release() has to run before an Impl is dropped.
struct GlRenderer::Impl {
    GlRendererOptions options;
    int width = 0, height = 0;
    // What the driver allows of the requested samples, set in init; 0 means no multisampling and
    // opens the way to direct().
    int samples = 0;

    // Built the first time a frame draws with them.
    GlProgram mesh{"mesh", shaders::kMeshVertex, shaders::kMeshFragment};
    GlProgram sky{"sky", shaders::kSkyVertex, shaders::kSkyFragment};
    GlProgram blob{"blob", shaders::kBlobVertex, shaders::kBlobFragment};
    GlProgram sea{"sea", shaders::kSeaVertex, shaders::kSeaFragment};
    GlProgram flatSea{"flat sea", shaders::kSeaVertex, shaders::kFlatSeaFragment};
    GlProgram copy{"copy", shaders::kFullscreenVertex, shaders::kCopyFragment};
    GlProgram blur{"blur", shaders::kFullscreenVertex, shaders::kBlurFragment};
    GlProgram ui{"ui", shaders::kUiVertex, shaders::kUiFragment};
    struct {
        GLint viewProj, sunDir, sunColor, skyAmbient, groundAmbient, eye, fogColor, fog;
    } meshU{};
    struct {
        GLint invViewProj, zenith, horizon, sunDir, sunColor;
    } skyU{};
    struct {
        GLint viewProj, shadowColor;
    } blobU{};
    // The detailed and the flat sea share names; the flat one lacks some (-1: not set).
    struct SeaUniforms {
        // locateUniforms fills these by position, so a change of order here needs the same change
        // there.
        GLint model, viewProj, time, wave, deep, shallow, foamColor, sunDir, sunColor, eye,
            fogColor, fog, centre, shoreCount, shoreA, shoreB;
    } seaU{}, flatSeaU{};
    struct {
        GLint texture, tint;
    } copyU{};
    struct {
        GLint texture, step;
    } blurU{};
    struct {
        GLint screen, atlas;
    } uiU{};

    // Meshes of the primitives, packed in one buffer pair.
    GLuint meshVao = 0, meshVbo = 0, meshIbo = 0, instanceVbo = 0;
    // In bytes, not instances; it grows and does not shrink.
    size_t instanceCapacity = 0;
    // Indexed by Primitive and counted in indices, not bytes.
    std::array<GLsizei, static_cast<size_t>(Primitive::Count)> firstIndex{}, indexCount{};

    GLuint blobVao = 0, blobQuad = 0, blobInstances = 0;
    size_t blobCapacity = 0;
    // Has no attributes. A core context refuses to draw without a bound vertex array, even for the
    // full-screen triangles that read no buffer.
    GLuint emptyVao = 0;

    // Keyed by cell count. Map nodes do not move, so a reference returned by grid() stays valid
    // when more grids are added.
    std::map<int, GridMesh> grids;

    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    size_t uiVboCapacity = 0, uiIboCapacity = 0;
    UiPainter painter;
    GLuint atlasTexture = 0;
    int atlasTextureSize = 0;  // the atlas grows; the texture follows at the next UI draw

    // Made when a frame first needs them: the scene's own framebuffers (none when it is drawn
    // straight into the target), the blur's, and the offscreen target of screenshots.
    Target msaa, scene, blurHalf, blurA, blurB, out;
    bool windowDepth = false;    // the window has a depth buffer of its own
    bool targetsFailed = false;  // said once per size

    SceneDrawList drawList;
    UiQuads uiList;
    std::array<glm::vec4, kMaxShores> shoreA{}, shoreB{};

    bool init(std::string& error);
    bool ready(GlProgram& p);
    void locateUniforms(const GlProgram& p);
    void buildMeshes();
    void buildPrimitiveBuffers();
    void buildBlobBuffers();
    void buildUiBuffers();
    void createAtlasTexture();
    bool resize(int w, int h, std::string& error);
    void release();

    // Without multisampling the scene is drawn straight into the target when it has a depth
    // buffer: no framebuffer of its own and no copy of it each frame. Blurred, it is drawn at
    // half size into the blur's first framebuffer instead (the blur starts by halving anyway).
    bool direct() const { return samples == 0 && (options.offscreen || windowDepth); }
    // Framebuffer 0 is the window's own.
    GLuint targetFbo() const { return options.offscreen ? out.fbo : 0; }
    bool sceneTargets();
    bool blurTargets();
    // Each tuple is target, width, height, samples and whether it gets a depth buffer.
    bool makeTargets(std::initializer_list<std::tuple<Target*, int, int, int, bool>> targets);

    void drawScene(const View& v, GLuint fbo, int w, int h);
    void drawMeshes(const glm::mat4& viewProj, const View& v, bool translucent);
    void drawSeas(const glm::mat4& viewProj, const View& v);
    void drawBlobs(const glm::mat4& viewProj);
    void blurScene();
    void fullscreen(GLuint texture, const glm::vec4& tint);
    void drawUi();
    GridMesh& grid(int cells);
};

// Builds the program at its first use and then looks up its uniforms, which have no locations
// before linking. A failed program gives its error text only the first time, so the log gets one
// line instead of one per frame, and callers skip what they would have drawn.
bool GlRenderer::Impl::ready(GlProgram& p) {
    if (p.built()) return true;
    std::string error;
    if (!p.Build(options.gles, error)) {
        if (!error.empty()) Log::Error("renderer: " + error + "; what it draws is left out");
        return false;
    }
    locateUniforms(p);
    return true;
}

void GlRenderer::Impl::locateUniforms(const GlProgram& p) {
    auto seaUniforms = [](const GlProgram& s) {
        return SeaUniforms{
            s.uniform("uModel"),     s.uniform("uViewProj"),   s.uniform("uTime"),
            s.uniform("uWave"),      s.uniform("uDeep"),       s.uniform("uShallow"),
            s.uniform("uFoamColor"), s.uniform("uSunDir"),     s.uniform("uSunColor"),
            s.uniform("uEye"),       s.uniform("uFogColor"),   s.uniform("uFog"),
            s.uniform("uCentre"),    s.uniform("uShoreCount"), s.uniform("uShoreA"),
            s.uniform("uShoreB")};
    };
    // The program is recognised by its address. One added to Impl needs a branch here, or its
    // locations stay 0, which may be a real uniform, unlike -1, which GL ignores.
    if (&p == &mesh)
        meshU = {mesh.uniform("uViewProj"),      mesh.uniform("uSunDir"),
                 mesh.uniform("uSunColor"),      mesh.uniform("uSkyAmbient"),
                 mesh.uniform("uGroundAmbient"), mesh.uniform("uEye"),
                 mesh.uniform("uFogColor"),      mesh.uniform("uFog")};
    else if (&p == &sky)
        skyU = {sky.uniform("uInvViewProj"), sky.uniform("uZenith"), sky.uniform("uHorizon"),
                sky.uniform("uSunDir"), sky.uniform("uSunColor")};
    else if (&p == &blob)
        blobU = {blob.uniform("uViewProj"), blob.uniform("uShadowColor")};
    else if (&p == &sea)
        seaU = seaUniforms(sea);
    else if (&p == &flatSea)
        flatSeaU = seaUniforms(flatSea);
    else if (&p == &copy)
        copyU = {copy.uniform("uTexture"), copy.uniform("uTint")};
    else if (&p == &blur)
        blurU = {blur.uniform("uTexture"), blur.uniform("uStep")};
    else if (&p == &ui)
        uiU = {ui.uniform("uScreen"), ui.uniform("uAtlas")};
}

// The vertex arrays and buffers every frame draws with, and the glyph atlas.
void GlRenderer::Impl::buildMeshes() {
    buildPrimitiveBuffers();
    buildBlobBuffers();
    glGenVertexArrays(1, &emptyVao);
    buildUiBuffers();
    createAtlasTexture();
}

// Every primitive's vertices and indices in one pair of buffers, each drawn by its own index
// range, and the per-instance buffer beside them.
void GlRenderer::Impl::buildPrimitiveBuffers() {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    for (size_t p = 0; p < static_cast<size_t>(Primitive::Count); ++p) {
        MeshData m = BuildPrimitiveMesh(static_cast<Primitive>(p));
        // Indices count from the start of the shared buffer: if the first mesh has 24 vertices,
        // index 0 of the second becomes 24. They are 16 bits wide, so all primitives together must
        // fit in 65,536 vertices.
        uint16_t base = static_cast<uint16_t>(vertices.size());
        firstIndex[p] = static_cast<GLsizei>(indices.size());
        indexCount[p] = static_cast<GLsizei>(m.indices.size());
        vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
        for (uint16_t i : m.indices) indices.push_back(static_cast<uint16_t>(base + i));
    }
    glGenVertexArrays(1, &meshVao);
    glBindVertexArray(meshVao);
    glGenBuffers(1, &meshVbo);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &meshIbo);
    // The vertex array records this binding, so meshVao has to be bound already; drawMeshes then
    // binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, stretch)));
    glGenBuffers(1, &instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Per-instance attributes: 3 to 6 take the four columns of the model matrix, 7 the colour and
    // 8 the stretch. The divisor moves them on once per instance. Their pointers are left to
    // drawMeshes, since they change with every primitive's run.
    for (GLuint a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbound so that a later index buffer binding does not end up in this vertex array.
    glBindVertexArray(0);
}

// Blob shadows: a unit quad, instanced.
void GlRenderer::Impl::buildBlobBuffers() {
    // In triangle strip order, running from -1 to 1 on both axes, so the quad is two units wide.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &blobVao);
    glBindVertexArray(blobVao);
    glGenBuffers(1, &blobQuad);
    glBindBuffer(GL_ARRAY_BUFFER, blobQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &blobInstances);
    glBindBuffer(GL_ARRAY_BUFFER, blobInstances);
    glEnableVertexAttribArray(1);
    // Reads four floats starting at `centre`, so whatever lies in those 16 bytes of BlobShadow
    // must keep its order.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BlobShadow),
                          reinterpret_cast<void*>(offsetof(BlobShadow, centre)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(BlobShadow),
                          reinterpret_cast<void*>(offsetof(BlobShadow, alpha)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

// The UI's quads: vertices and indices refilled each frame.
void GlRenderer::Impl::buildUiBuffers() {
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    const GLsizei uiStride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, extra)));
    glBindVertexArray(0);
}

// The glyph atlas: one channel of coverage, filled when text is first drawn.
void GlRenderer::Impl::createAtlasTexture() {
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // The default minifying filter wants mipmaps; with none, the texture would count as incomplete
    // and sample as black. Storage is not allocated here: atlasTextureSize starts at 0, so drawUi
    // sees a size change and does it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Returns the grid for this cell count, building it on first request and keeping it until release.
// A build leaves no vertex array bound, so the caller binds the returned one itself.
GridMesh& GlRenderer::Impl::grid(int cells) {
    auto it = grids.find(cells);
    if (it != grids.end()) return it->second;
    MeshData m = BuildGridMesh(cells);
    GridMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint16_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Only the position is read, at offset 0, so `position` must stay the first member of
    // MeshVertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    return grids.emplace(cells, g).first->second;
}

// `samples` and `windowDepth` must be settled before resize, because direct() reads them and
// decides whether the offscreen target gets a depth buffer.
bool GlRenderer::Impl::init(std::string& error) {
    buildMeshes();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::clamp(options.samples, 0, static_cast<int>(maxSamples));
    if (!options.offscreen) {
        // A window without a depth buffer (or a driver that will not say) keeps the scene in
        // a framebuffer of its own.
        while (glGetError() != GL_NO_ERROR) {
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        // Older errors were drained above, so one found here belongs to the query. A 24-bit depth
        // buffer passes; a reported 0 sends the scene to its own framebuffer.
        windowDepth = glGetError() == GL_NO_ERROR && bits >= 16;
    }
    return resize(options.width, options.height, error);
}

bool GlRenderer::Impl::resize(int w, int h, std::string& error) {
    // A minimised window may report 0 by 0; at least one pixel keeps the aspect ratio finite and
    // the targets valid.
    width = std::max(w, 1);
    height = std::max(h, 1);
    // Only released here: the next frame that needs them makes them at the new size. Clearing the
    // failure flag gives that size a fresh try.
    for (Target* t : {&msaa, &scene, &blurHalf, &blurA, &blurB}) t->release();
    targetsFailed = false;
    // Screenshots read their target back, so it is there from the start.
    return !options.offscreen || MakeTarget(out, width, height, 0, direct(), error);
}

bool GlRenderer::Impl::makeTargets(
    std::initializer_list<std::tuple<Target*, int, int, int, bool>> targets) {
    // After one failure nothing more is tried until the next resize, which spares a failed
    // allocation and a log line in every frame.
    if (targetsFailed) return false;
    std::string error;
    for (const auto& [t, w, h, samplesOf, depth] : targets) {
        // Quartering a width of 3 gives 0, which is raised to 1.
        if (!MakeTarget(*t, std::max(w, 1), std::max(h, 1), samplesOf, depth, error)) {
            Log::Error("renderer: " + error);
            targetsFailed = true;
            return false;
        }
    }
    return true;
}

bool GlRenderer::Impl::sceneTargets() {
    // `scene` is made last, so its framebuffer shows that the whole set exists.
    if (direct() || scene.fbo) return true;
    // With multisampling the depth test happens in `msaa`, and `scene` only receives the resolved
    // colour, so it has no depth buffer. Without it the scene is drawn into `scene` itself, which
    // then needs one.
    if (samples > 0)
        return makeTargets(
            {{&msaa, width, height, samples, true}, {&scene, width, height, 0, false}});
    return makeTargets({{&scene, width, height, 0, true}});
}

bool GlRenderer::Impl::blurTargets() {
    // As in sceneTargets, the last target made stands for the whole set.
    if (blurB.fbo) return true;
    // At 1280 by 720 the half target is 640 by 360 and the other two are 320 by 180. The half
    // target has depth only in the direct case, where the scene is drawn into it rather than
    // copied.
    return makeTargets({{&blurHalf, width / 2, height / 2, 0, direct()},
                        {&blurA, width / 4, height / 4, 0, false},
                        {&blurB, width / 4, height / 4, 0, false}});
}

// Also runs after an init that failed part way: GL ignores the name 0 when deleting. The buffer
// names are not cleared afterwards, so nothing may be drawn with this Impl again.
void GlRenderer::Impl::release() {
    for (Target* t : {&msaa, &scene, &blurHalf, &blurA, &blurB, &out}) t->release();
    for (GlProgram* p : {&mesh, &sky, &blob, &sea, &flatSea, &copy, &blur, &ui}) p->release();
    for (auto& [cells, g] : grids) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    grids.clear();
    // The counts in the delete calls below are written by hand and must follow these arrays.
    GLuint vaos[] = {meshVao, blobVao, emptyVao, uiVao};
    glDeleteVertexArrays(4, vaos);
    GLuint buffers[] = {meshVbo, meshIbo, instanceVbo, blobQuad, blobInstances, uiVbo, uiIbo};
    glDeleteBuffers(7, buffers);
    glDeleteTextures(1, &atlasTexture);
}

// Draws either the opaque or the translucent lists, one instanced call per primitive that has
// instances. Blending, culling and depth writes are the caller's to set.
void GlRenderer::Impl::drawMeshes(const glm::mat4& viewProj, const View& v, bool translucent) {
    const Lighting& l = ActiveLighting();
    auto& lists = translucent ? drawList.translucent : drawList.meshes;
    size_t total = 0;
    for (const auto& list : lists) total += list.size();
    if (total == 0 || !ready(mesh)) return;

    // All instances of the frame in one upload, primitive after primitive.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t bytes = total * sizeof(MeshInstance);
    // At least doubles when it must grow: from 1,000 bytes, a need of 1,200 gives 2,000 and a need
    // of 5,000 gives 5,000.
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    // Passing null gives the buffer new storage, so the driver need not wait for an earlier draw
    // that still reads the old one. The opaque and translucent passes of one frame both refill
    // this buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    size_t offset = 0;
    for (const auto& list : lists) {
        if (list.empty()) continue;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                        static_cast<GLsizeiptr>(list.size() * sizeof(MeshInstance)), list.data());
        offset += list.size() * sizeof(MeshInstance);
    }

    mesh.use();
    glUniformMatrix4fv(meshU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(meshU.sunDir, 1, glm::value_ptr(l.sunDirection));
    glUniform3fv(meshU.sunColor, 1, glm::value_ptr(l.sunColor));
    glUniform3fv(meshU.skyAmbient, 1, glm::value_ptr(l.skyAmbient));
    glUniform3fv(meshU.groundAmbient, 1, glm::value_ptr(l.groundAmbient));
    glUniform3fv(meshU.eye, 1, glm::value_ptr(v.eye));
    glUniform3fv(meshU.fogColor, 1, glm::value_ptr(l.horizonColor));
    glUniform2f(meshU.fog, l.fogStart, l.fogEnd);

    glBindVertexArray(meshVao);
    const GLsizei stride = sizeof(MeshInstance);
    // This second walk must visit the lists in the same order as the upload above, or a primitive
    // would read another one's instances.
    offset = 0;
    for (size_t p = 0; p < lists.size(); ++p) {
        const auto& list = lists[p];
        if (list.empty()) continue;
        // GLES 3.0 has no base instance: point the instance attributes at this primitive's run.
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset + offsetof(MeshInstance, model) +
                                                          col * sizeof(glm::vec4)));
        // Attribute pointers take the buffer bound to GL_ARRAY_BUFFER at the time of the call.
        // That is still instanceVbo, as binding a vertex array does not change it.
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(MeshInstance, color)));
        glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(MeshInstance, stretch)));
        // The first index becomes a byte offset: two bytes each, so index 36 starts at byte 72.
        glDrawElementsInstanced(
            GL_TRIANGLES, indexCount[p], GL_UNSIGNED_SHORT,
            reinterpret_cast<void*>(static_cast<size_t>(firstIndex[p]) * sizeof(uint16_t)),
            static_cast<GLsizei>(list.size()));
        offset += list.size() * sizeof(MeshInstance);
    }
    glBindVertexArray(0);
}

void GlRenderer::Impl::drawSeas(const glm::mat4& viewProj, const View& v) {
    if (drawList.seas.empty()) return;
    const Lighting& l = ActiveLighting();
    const Environment* env = Environment::Active();
    const int shoreCount = static_cast<int>(std::min<size_t>(drawList.shores.size(), kMaxShores));
    for (int i = 0; i < shoreCount; ++i) {
        const ShoreShape& s = drawList.shores[static_cast<size_t>(i)];
        // Packed for the shader: centre in xy and half size in zw here; the shore's x axis in xy
        // and 1 for a round shore in z below.
        shoreA[static_cast<size_t>(i)] = {s.centre.x, s.centre.y, s.halfSize.x, s.halfSize.y};
        shoreB[static_cast<size_t>(i)] = {s.axisX.x, s.axisX.y, s.round ? 1.0f : 0.0f, 0.0f};
    }
    for (const SeaRenderer* s : drawList.seas) {
        const bool detailed = !s->flat;
        GlProgram& program = detailed ? sea : flatSea;
        // A program that will not build drops only the seas that use it; the other kind is still
        // drawn.
        if (!ready(program)) continue;
        // Taken after ready(), which fills in the locations when it first builds the program.
        const SeaUniforms& u = detailed ? seaU : flatSeaU;
        program.use();
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        // Wrapped each hour before narrowing to float, whose steps would grow coarser as a run
        // gets longer: 7,250 s becomes 50.
        glUniform1f(u.time, static_cast<float>(std::fmod(Time::time(), 3600.0)));
        glUniform3fv(u.sunDir, 1, glm::value_ptr(l.sunDirection));
        glUniform3fv(u.sunColor, 1, glm::value_ptr(l.sunColor));
        glUniform3fv(u.eye, 1, glm::value_ptr(v.eye));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(l.horizonColor));
        glUniform2f(u.fog, l.fogStart, l.fogEnd);
        // The size stretches the grid along its local x and z; y keeps a scale of 1, so the size
        // does not alter wave heights.
        glm::mat4 model =
            glm::scale(s->transform().localToWorld(), glm::vec3(s->size.x, 1.0f, s->size.y));
        glm::vec3 centre = s->transform().position();
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniform3f(u.wave, detailed ? s->waveHeight : 0.0f, s->waveLength, s->waveSpeed);
        // An active environment may override either colour alone; the one it leaves unset comes
        // from the sea itself.
        const glm::vec3 deep(env && env->waterDeep ? *env->waterDeep : s->deepColor);
        const glm::vec3 shallow(env && env->waterShallow ? *env->waterShallow : s->shallowColor);
        glUniform3fv(u.deep, 1, glm::value_ptr(deep));
        glUniform3fv(u.shallow, 1, glm::value_ptr(shallow));
        glUniform3fv(u.foamColor, 1, glm::value_ptr(glm::vec3(s->foamColor)));
        glUniform2f(u.centre, centre.x, centre.z);
        // Flat seas and seas without foam get a count of 0, and the arrays are then not sent.
        const int count = detailed && s->foam ? shoreCount : 0;
        glUniform1i(u.shoreCount, count);
        if (count > 0) {
            glUniform4fv(u.shoreA, count, glm::value_ptr(shoreA[0]));
            glUniform4fv(u.shoreB, count, glm::value_ptr(shoreB[0]));
        }
        // Without waves one cell is enough for the whole sheet.
        GridMesh& g = grid(detailed ? s->cells : 1);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    glBindVertexArray(0);
}

void GlRenderer::Impl::drawBlobs(const glm::mat4& viewProj) {
    if (drawList.blobs.empty() || !ready(blob)) return;
    // The vertex array refers to this buffer by name, so the pointers set in buildBlobBuffers
    // still hold after the contents are replaced.
    UploadStream(GL_ARRAY_BUFFER, blobInstances, blobCapacity,
                 drawList.blobs.size() * sizeof(BlobShadow), drawList.blobs.data());
    blob.use();
    glUniformMatrix4fv(blobU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(blobU.shadowColor, 1, glm::value_ptr(ActiveLighting().shadowColor));
    glEnable(GL_BLEND);
    // The alpha factors keep the target's alpha as it is, at the 1 it was cleared to, while the
    // colour is blended.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Shadows are tested against depth but do not write it, so overlapping ones all show.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the shadows towards the viewer in depth, so one lying on the ground
    // passes the test instead of flickering against it.
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(blobVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(drawList.blobs.size()));
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::Impl::drawScene(const View& v, GLuint fbo, int w, int h) {
    const Lighting& l = ActiveLighting();
    const glm::mat4 viewProj = v.proj * v.view;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    // glClear obeys the depth mask, so with writes off the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    // The horizon colour also stands in for the sky when its program cannot be built.
    glClearColor(l.horizonColor.r, l.horizonColor.g, l.horizonColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind so cross(b - a, c - a) points outwards; the left-handed view turns that
    // into clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    drawMeshes(viewProj, v, false);
    glDisable(GL_CULL_FACE);  // sea and blobs are single-sided sheets seen from above
    drawSeas(viewProj, v);
    drawBlobs(viewProj);
    // Sky last among the opaque passes: it lies on the far plane, so only the pixels nothing
    // covered run its shader.
    if (ready(sky)) {
        sky.use();
        glm::mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(skyU.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(skyU.zenith, 1, glm::value_ptr(l.zenithColor));
        glUniform3fv(skyU.horizon, 1, glm::value_ptr(l.horizonColor));
        glUniform3fv(skyU.sunDir, 1, glm::value_ptr(l.sunDirection));
        glUniform3fv(skyU.sunColor, 1, glm::value_ptr(l.sunColor));
        // The cleared depth is 1, the same as the far plane's, so GL_LESS would reject the sky
        // everywhere.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // Set back outside the branch, so the translucent pass starts from the same state when the sky
    // was skipped.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    if (drawList.translucentCount() > 0) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        // Translucent meshes stay hidden behind opaque ones but do not write depth, so they cannot
        // cut out others drawn after them.
        glDepthMask(GL_FALSE);
        drawMeshes(viewProj, v, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // The blur, the copy to the target and the UI count on culling and depth testing being off.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    // The sample check is needed: when the scene goes straight to the window, `fbo` and the unmade
    // msaa.fbo are both 0 and would match.
    if (fbo == msaa.fbo && samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.fbo);
        // Resolves the samples into `scene`, whose texture can then be read. A multisample resolve
        // needs both rectangles to be the same size.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Draws the texture over the framebuffer and viewport the caller has bound, and leaves `copy` as
// the current program.
void GlRenderer::Impl::fullscreen(GLuint texture, const glm::vec4& tint) {
    if (!ready(copy)) return;
    copy.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(copyU.texture, 0);
    glUniform4fv(copyU.tint, 1, glm::value_ptr(tint));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Blurs the scene and leaves the result in blurA, where DrawFrame picks it up. The half target
// must hold the scene already when direct() is true.
void GlRenderer::Impl::blurScene() {
    auto pass = [&](Target& dst, GLuint src) {
        glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
        glViewport(0, 0, dst.width, dst.height);
        fullscreen(src, glm::vec4(1.0f));
    };
    // Downsample in two halvings so no detail aliases, then blur at a quarter of the size.
    if (!direct()) pass(blurHalf, scene.color);
    pass(blurA, blurHalf.color);
    blur.use();
    glUniform1i(blurU.texture, 0);
    glBindVertexArray(emptyVao);
    // Three rounds of a horizontal pass into blurB and a vertical one back into blurA. Two targets
    // are needed because a texture cannot be read while it is being drawn to.
    for (int i = 0; i < 3; ++i) {
        for (int axis = 0; axis < 2; ++axis) {
            Target& dst = axis == 0 ? blurB : blurA;
            Target& src = axis == 0 ? blurA : blurB;
            glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
            glViewport(0, 0, dst.width, dst.height);
            blur.use();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, src.color);
            // The step widens from 1 to 3 texels over the rounds. With a source 320 wide, the last
            // horizontal pass steps by 3/320 across and 0 down.
            float spread = 1.0f + static_cast<float>(i);
            glUniform2f(blurU.step, axis == 0 ? spread / static_cast<float>(src.width) : 0.0f,
                        axis == 1 ? spread / static_cast<float>(src.height) : 0.0f);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
}

// Runs after the painter: painting text may add glyphs to the atlas, and they must reach the
// texture before the quads that show them are drawn.
void GlRenderer::Impl::drawUi() {
    if (uiList.quadCount() == 0 || !ready(ui)) return;
    const auto& vs = uiList.vertices();
    const auto& is = uiList.indices();
    UploadStream(GL_ARRAY_BUFFER, uiVbo, uiVboCapacity, vs.size() * sizeof(UiVertex), vs.data());
    // The index buffer binding belongs to the bound vertex array, so uiVao is bound before the
    // index upload; the vertex upload does not depend on it.
    glBindVertexArray(uiVao);
    UploadStream(GL_ELEMENT_ARRAY_BUFFER, uiIbo, uiIboCapacity, is.size() * sizeof(uint32_t),
                 is.data());
    ui.use();
    glUniform2f(uiU.screen, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    GlyphAtlas& atlas = painter.atlas();
    // Atlas rows hold one byte per pixel; the default alignment of 4 would skew any size that is
    // not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new atlas size needs new storage and a full upload. Otherwise only the changed rows are
    // sent, and none when the first dirty row is past the last.
    if (atlasTextureSize != atlas.size()) {
        atlasTextureSize = atlas.size();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas.pixels().data());
        atlas.MarkUploaded();
    } else if (atlas.dirtyFirstRow() <= atlas.dirtyLastRow()) {
        const int first = atlas.dirtyFirstRow();
        // Dirty rows 40 to 47 send 8 full rows, read from byte 40 times the atlas size.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.size(), atlas.dirtyLastRow() - first + 1,
                        GL_RED, GL_UNSIGNED_BYTE,
                        &atlas.pixels()[static_cast<size_t>(first) * atlas.size()]);
        atlas.MarkUploaded();
    }
    glUniform1i(uiU.atlas, 0);
    glEnable(GL_BLEND);
    // Unlike in the scene passes, alpha builds up here: 0.5 over 0 leaves 0.5, and anything over 1
    // leaves 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // There is no depth test, so batches drawn later cover earlier ones and their order must be
    // kept.
    for (const UiBatch& b : uiList.batches()) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so partly covered pixels stay: a clip from 10.4 to 20.2 starts at
            // 10 and is 11 wide. glScissor counts y from the bottom, and the clip's y is passed on
            // unflipped.
            const GLint x0 = static_cast<GLint>(std::floor(b.clip.x));
            const GLint y0 = static_cast<GLint>(std::floor(b.clip.y));
            glScissor(x0, y0, static_cast<GLsizei>(std::ceil(b.clip.xMax())) - x0,
                      static_cast<GLsizei>(std::ceil(b.clip.yMax())) - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    }
    // Left on, the scissor would also cut the next frame's clears and copies.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(const GlRendererOptions& options,
                                               std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    if (!impl->init(error)) {
        // No GlRenderer exists yet to do this in its destructor, so what init had made is deleted
        // here.
        impl->release();
        return nullptr;
    }
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlRenderer::~GlRenderer() {
    // Uninstalls itself first, so the active renderer does not point at a destroyed object.
    if (&Renderers::Active() == this) Renderers::Install(nullptr);
    impl_->release();
}

bool GlRenderer::SoftwareContext() {
    const GLubyte* name = glGetString(GL_RENDERER);
    // GL gives null when no context is current; that counts as not software.
    if (!name) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

void GlRenderer::SetTargetSize(int width, int height) {
    // Callers may repeat the size freely: an unchanged one keeps the existing targets.
    if (width == impl_->width && height == impl_->height) return;
    std::string error;
    if (!impl_->resize(width, height, error)) Log::Error("renderer: " + error);
}

void GlRenderer::DrawFrame() {
    Impl& r = *impl_;
    const float aspect = static_cast<float>(r.width) / static_cast<float>(r.height);
    const View v = MainView(aspect);
    // Evaluated left to right, so blur targets and programs are made only once a scene asks for
    // blur. If one of them cannot be had, the scene is drawn sharp.
    const bool blurred =
        v.hasScene && SceneBlurred() && r.blurTargets() && r.ready(r.copy) && r.ready(r.blur);
    const bool halfSize = blurred && r.direct();
    // The half-size route draws into the blur's own target, so it does not ask for the scene
    // targets.
    const bool drawn = v.hasScene && (halfSize || r.sceneTargets());
    if (drawn) {
        r.drawList.GatherLive();
        if (halfSize)
            r.drawScene(v, r.blurHalf.fbo, r.blurHalf.width, r.blurHalf.height);
        else
            r.drawScene(v,
                        r.samples > 0 ? r.msaa.fbo
                        : r.direct()  ? r.targetFbo()
                                      : r.scene.fbo,
                        r.width, r.height);
        if (blurred) r.blurScene();
    }

    // The scene and blur passes leave other framebuffers and viewports bound, so the target is set
    // again before the copy and the UI.
    glBindFramebuffer(GL_FRAMEBUFFER, r.targetFbo());
    glViewport(0, 0, r.width, r.height);
    glDisable(GL_DEPTH_TEST);
    if (blurred) {
        r.fullscreen(r.blurA.color, glm::vec4(1.0f));
    } else if (drawn) {
        // In the direct case the scene is in the target already.
        if (!r.direct()) r.fullscreen(r.scene.color, glm::vec4(1.0f));
    } else {
        const glm::vec4& c = SceneLighting().emptyColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The list is sized in target pixels, matching the uScreen value drawUi sets. Emptying it
    // first keeps last frame's quads out.
    r.uiList.Clear(static_cast<float>(r.width), static_cast<float>(r.height));
    r.painter.Paint(r.uiList);
    r.drawUi();
    countFrame();
}

// Reads the finished target back as RGBA. The result also covers earlier calls: a GL error still
// pending from before makes it false.
bool GlRenderer::ReadFrame(Picture& out) {
    Impl& r = *impl_;
    out.width = r.width;
    out.height = r.height;
    out.pixels.resize(static_cast<size_t>(r.width) * r.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.options.offscreen ? r.out.fbo : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rows(out.pixels.size());
    glReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run from the bottom; pictures from the top.
    const size_t stride = static_cast<size_t>(r.width) * 4;
    // With a height of 3, picture row 0 comes from GL row 2 and row 2 from GL row 0.
    for (int y = 0; y < r.height; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(r.height - 1 - y) * stride], stride);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
