/*
 * Draws one frame for its target each time the engine's Render hook fires. Overlay painters run
 * first and only record into draw2d, because the result decides whether the 3D stage is drawn at
 * all and how much its colours and the clear colour are dimmed. The stage then culls the mesh
 * renderers, sorts them, packs their instance data into one shared buffer and draws opaque meshes,
 * outlines, blended meshes, and last world text with particles. The recorded overlay is flushed on
 * top at the end. GL objects belong to one context generation, so PrepareGpu runs before each
 * frame and rebuilds them when the context has changed.
 */
#include "platform/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/component_registry.h"
#include "platform/render/gl_draw2d.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_sprite_batch.h"
#include "platform/render/gpu_context.h"
#include "platform/render/light.h"
#include "platform/render/mesh_instances.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_uniforms.h"
#include "platform/render/overlay_occluders.h"
#include "platform/render/particles.h"
#include "platform/render/render_shaders.h"
#include "platform/render/text3d.h"
#include "platform/render/texture.h"

namespace engine {
namespace {

constexpr int kInstanceFloats = mesh_instances::kFloats;

// One pass of one visible renderer: a mesh range drawn with one material. The pointers are
// borrowed from the scene and hold only for the frame being drawn; Render refills the lists before
// it reads them again.
struct DrawItem {
    const Mesh* mesh;
    Mesh::Range range;
    const Texture* texture;
    const Material* material;
    const MeshRenderer* renderer;
    Mat4 model;
    // Distance of the bounds' centre along the camera's forward axis, not the straight-line
    // distance.
    float depth;
    int stencil;  // 1 for outlined renderers, so their outline skips their own pixels
};

// A run of neighbouring items drawn by a single instanced call. firstInstance counts whole
// instances in Impl::instances, not floats.
struct InstanceBatch {
    const Mesh* mesh;
    Mesh::Range range;
    const Texture* texture;
    int firstInstance;
    int count;
    int stencil;
};

// The material is left out on purpose: its colour, emission and unlit flag travel per instance, so
// items with different materials can share a call as long as mesh range, texture and stencil
// agree.
bool SameBatch(const DrawItem& a, const InstanceBatch& b) {
    return a.mesh == b.mesh && a.range.first == b.range.first && a.range.count == b.range.count &&
           a.texture == b.texture && a.stencil == b.stencil;
}

// Where a sphere (centre in camera space, +z forward, wholly in front of the camera) can land
// on screen, in logical pixels: the box round the sphere projected, whose extremes lie at its
// corners.
Rect ScreenBoundsOfSphere(Vec3 centre, float radius, Vec2 halfScreen, float pixelsPerUnit) {
    // Dividing by nearZ needs centre.z > radius, which the caller checks first. Both depths
    // matter: with centre.x 3, radius 1 and centre.z 5, the left edge gives 2/4 and 2/6, the right
    // edge 4/4 and 4/6, so the span runs from 0.33 (far side) to 1 (near side), times
    // pixelsPerUnit.
    const float nearZ = centre.z - radius, farZ = centre.z + radius;
    const auto span = [&](float c) {
        const float a = (c - radius) / nearZ, b = (c - radius) / farZ;
        const float d = (c + radius) / nearZ, e = (c + radius) / farZ;
        return Vec2(std::min({a, b, d, e}), std::max({a, b, d, e})) * pixelsPerUnit;
    };
    const Vec2 x = span(centre.x) + halfScreen.x, y = span(centre.y) + halfScreen.y;
    return {x.x, y.x, x.y - x.x, y.y - y.x};
}

}  // namespace

struct Renderer::Impl {
    // Mesh programs without and with a texture (untextured surfaces skip the fetch).
    GlProgram meshPrograms[2];
    GlProgram outlineProgram, spriteProgram;
    MeshUniforms meshU[2];
    struct {
        int viewProjection, camera, worldPerPixel;
        FoldUniforms fold;
    } outlineU{};
    struct {
        int matrix, texture;
        FoldUniforms fold;
    } spriteU{};
    std::shared_ptr<Texture> white;
    std::shared_ptr<Texture> particleDot;
    // Zero means no buffer. The name is only meaningful in the context generation kept in
    // gpuGeneration_.
    GLuint instanceBuffer = 0;
    // Size of the GPU store. It only grows while a context lives and goes back to 0 with a new
    // one, which makes the next upload allocate again.
    std::size_t instanceCapacity = 0;  // floats
    // Shared by the opaque, blended and outline passes; each batch finds its part through
    // firstInstance.
    std::vector<float> instances;
    std::vector<DrawItem> opaque, transparent, outlined;
    std::vector<InstanceBatch> opaqueBatches, transparentBatches, outlineBatches;
    GlSpriteBatch worldSprites;
    GlDraw2D draw2d;

    struct Painter {
        int id;
        int order;
        std::function<void(Draw2D&)> paint;
        bool removed = false;  // kept until after painting: a painter may remove itself
    };
    // Painters added while painting wait in pendingPainters: pushing into the list being walked
    // could move the std::function that is running at that moment.
    std::vector<Painter> painters, pendingPainters;
    // Index 0 is the untextured program, 1 the textured one. DrawBatches reaches the programs
    // through this table because its bool parameter meshPrograms hides the member array of that
    // name.
    const GlProgram* meshPrograms_[2] = {&meshPrograms[0], &meshPrograms[1]};
    int nextPainterId = 1;
    bool painting = false;
    // Set when a painter is added or removed; the next Render drops dead entries and sorts before
    // it paints.
    bool paintersDirty = false;

    // Groups consecutive items that share mesh, range, texture and stencil into instanced
    // batches; `look` gives each item's instance colour and emission.
    template <typename Look>
    void Batch(const std::vector<DrawItem>& items, std::vector<InstanceBatch>& out, Look look) {
        // Only the batch list is cleared here. Instances are appended, so the caller empties that
        // array once before the first of its Batch calls and uploads after the last.
        out.clear();
        for (const DrawItem& item : items) {
            if (out.empty() || !SameBatch(item, out.back())) {
                // The start index has to be read before this item is appended: with 3 instances
                // already stored, the new batch begins at instance 3. It starts with count 0 and
                // is raised below for every item, the first included.
                out.push_back({item.mesh, item.range, item.texture,
                               static_cast<int>(instances.size() / kInstanceFloats), 0,
                               item.stencil});
            }
            const auto [color, emission] = look(item);
            mesh_instances::Append(instances, item.model, color, emission);
            ++out.back().count;
        }
    }

    // Draws with the mesh programs (picked per batch by texture) or, for outlines, with the
    // program already in use. With `stencilMarks`, outlined batches (stencil 1) write their
    // mark and the rest draw with the stencil test off: the test costs fill rate on every
    // pixel, and the cleared stencil already reads 0 there.
    void DrawBatches(const std::vector<InstanceBatch>& batches, bool meshPrograms,
                     bool stencilMarks, RenderStats& stats) {
        // No variant has the value -1, so the first batch always selects its program; later ones
        // switch only when the variant changes.
        int current = -1;
        bool stencilOn = false;
        if (stencilMarks) {
            glDisable(GL_STENCIL_TEST);
            // The mark is written only where the depth test passes, so hidden parts of an outlined
            // object leave none.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
        }
        for (const InstanceBatch& b : batches) {
            if (meshPrograms) {
                const int variant = b.texture ? 1 : 0;
                if (variant != current) {
                    meshPrograms_[variant]->Use();
                    current = variant;
                }
            }
            // A mesh that cannot be bound is skipped before the stencil state is touched, so
            // stencilOn still matches GL for the next batch.
            if (!b.mesh->Bind()) continue;
            // Attribute pointers remember the buffer bound at the time they are set, so this bind
            // must come before BindAttributes.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            // GLES 3.0 has no instanced draw with a base instance, so the batch's start is given
            // through the attribute offsets instead.
            mesh_instances::BindAttributes(static_cast<std::size_t>(b.firstInstance));
            if (b.texture) b.texture->Bind();
            // The test may still be on after the last batch; Render sets it again before each
            // later pass.
            if (stencilMarks && (b.stencil != 0) != stencilOn) {
                stencilOn = b.stencil != 0;
                if (stencilOn) {
                    glEnable(GL_STENCIL_TEST);
                } else {
                    glDisable(GL_STENCIL_TEST);
                }
            }
            // The range counts indices while GL wants a byte offset, and an index is 4 bytes:
            // first 300 becomes offset 1200.
            glDrawElementsInstanced(
                GL_TRIANGLES, static_cast<GLsizei>(b.range.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.range.first) * 4),
                b.count);
            ++stats.drawCalls;
            stats.meshInstances += b.count;
            stats.triangles += static_cast<int>(b.range.count / 3) * b.count;
        }
    }
};

// A missing context is no failure here: PrepareGpu's result is ignored because Render calls it
// again every frame.
Renderer::Renderer(Engine& engine, RenderTarget target)
    : engine_(engine), target_(target), impl_(std::make_unique<Impl>()) {
    Impl& r = *impl_;
    r.white = Texture::Solid({1, 1, 1, 1}, 2);
    r.white->linearFilter = false;  // nearest sampling is the cheaper path, same result
    r.particleDot = Texture::Radial(32, {1, 1, 1, 1}, {1, 1, 1, 0});
    PrepareGpu();
    // The hook captures this, so the destructor has to remove it before the members go.
    hook_ = engine_.AddHook(FramePhase::Render, [this] {
        if (enabled_) Render();
    });
}

Renderer::~Renderer() {
    engine_.RemoveHook(hook_);
    // The buffer is deleted only while the context that made it is current by generation; in a
    // later context the same number could name another object.
    if (impl_->instanceBuffer != 0 && GpuContext::Owns(gpuGeneration_)) {
        glDeleteBuffers(1, &impl_->instanceBuffer);
    }
}

// Returns true when the programs and buffer can be used in the present context. It is cheap to
// call when nothing has changed.
bool Renderer::PrepareGpu() {
    if (!GpuContext::alive()) return false;
    // The generation is stored before the build, so programs that failed to build are not tried
    // again until a new context appears.
    if (gpuGeneration_ == GpuContext::generation()) return valid();
    // First context, or a new one: the names of an old context are gone with it.
    gpuGeneration_ = GpuContext::generation();
    Impl& r = *impl_;
    r.instanceBuffer = 0;
    r.instanceCapacity = 0;
    // The chain stops at the first program that fails, leaving those after it unbuilt; valid()
    // checks all four.
    const bool ok =
        r.meshPrograms[0].Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment) &&
        r.meshPrograms[1].Build("textured mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                                "#define TEXTURED 1\n") &&
        r.outlineProgram.Build("outline", shaders::kOutlineVertex, shaders::kFlatFragment) &&
        r.spriteProgram.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
    if (!ok) {
        Log::Error("render: the GL programs did not build; the renderer will draw nothing");
        return false;
    }
    for (int i = 0; i < 2; ++i)
        r.meshU[i] = MeshUniforms::Of(r.meshPrograms[i]);
    r.outlineU = {r.outlineProgram.Uniform("uViewProjection"),
                  r.outlineProgram.Uniform("uCameraPosition"),
                  r.outlineProgram.Uniform("uWorldPerPixelAtUnitDistance"),
                  FoldUniforms::Of(r.outlineProgram)};
    r.spriteU = {r.spriteProgram.Uniform("uMatrix"), r.spriteProgram.Uniform("uTexture"),
                 FoldUniforms::Of(r.spriteProgram)};
    glGenBuffers(1, &r.instanceBuffer);
    return true;
}

// A generation of 0 means PrepareGpu has not yet seen a live context.
bool Renderer::valid() const {
    return gpuGeneration_ != 0 && GpuContext::Owns(gpuGeneration_) &&
           impl_->meshPrograms[0].valid() && impl_->meshPrograms[1].valid() &&
           impl_->outlineProgram.valid() && impl_->spriteProgram.valid();
}

// The pointer leads into Impl, so it must not outlive the renderer, and it is null whenever
// valid() is false.
const GlProgram* Renderer::meshProgram(bool textured) const {
    return valid() ? &impl_->meshPrograms[textured ? 1 : 0] : nullptr;
}

const GlProgram* Renderer::spriteProgram() const {
    return valid() ? &impl_->spriteProgram : nullptr;
}

// Returns an id for RemoveOverlayPainter, counted up from 1 and not reused. A painter added from
// inside another painter first paints in the next frame.
int Renderer::AddOverlayPainter(int order, std::function<void(Draw2D&)> paint) {
    Impl& r = *impl_;
    const int id = r.nextPainterId++;
    (r.painting ? r.pendingPainters : r.painters).push_back({id, order, std::move(paint), false});
    r.paintersDirty = true;
    return id;
}

// Only marks the entry. Erasing it here could destroy a callback that is still running and shift
// the indices of the painting loop. An unknown id matches nothing.
void Renderer::RemoveOverlayPainter(int id) {
    Impl& r = *impl_;
    for (auto* list : {&r.painters, &r.pendingPainters}) {
        for (auto& p : *list) {
            if (p.id == id) p.removed = true;
        }
    }
    r.paintersDirty = true;
}

// Sets the GL state each pass needs as it goes, so the order of the passes matters. Without a
// usable context it returns early with zeroed stats.
void Renderer::Render() {
    stats_ = {};
    Impl& r = *impl_;
    if (!PrepareGpu()) return;

    const Rect& vp = target_.viewport;
    // Fractions of the viewport are cut off, so the letterbox test below compares whole pixels.
    const int vx = static_cast<int>(vp.x), vy = static_cast<int>(vp.y);
    const int vw = static_cast<int>(vp.width), vh = static_cast<int>(vp.height);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the write masks, so depth and stencil writes must be on before the clears
    // below.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const bool letterboxed = vx != 0 || vy != 0 || vw != target_.width || vh != target_.height;
    if (letterboxed) {
        // Bars; the picture's own clear below is scissored to the viewport. (Full-target clears
        // stay unscissored: drivers clear those much faster.)
        glViewport(0, 0, target_.width, target_.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
    }
    glViewport(vx, vy, vw, vh);
    Camera* camera = Camera::main();

    // The overlay is painted (collected) first: a screen it hides completely skips the stage,
    // and a backdrop over the whole stage darkens the stage's colours instead of being drawn.
    const int logicalW = Screen::width(), logicalH = Screen::height();
    r.draw2d.Begin(vp, logicalW, logicalH, r.white.get());
    if (r.paintersDirty) {
        std::erase_if(r.painters, [](const Impl::Painter& p) { return p.removed || !p.paint; });
        // Stable, so painters of equal order paint in the order they were added.
        std::stable_sort(
            r.painters.begin(), r.painters.end(),
            [](const Impl::Painter& a, const Impl::Painter& b) { return a.order < b.order; });
        // Reset before painting, so that an add or removal made by a painter is seen by the next
        // frame.
        r.paintersDirty = false;
    }
    r.painting = true;
    // A painter removed by an earlier one in this same frame is skipped here, though its entry
    // stays until the next cleanup.
    for (std::size_t i = 0; i < r.painters.size(); ++i) {
        if (!r.painters[i].removed && r.painters[i].paint) r.painters[i].paint(r.draw2d);
    }
    r.painting = false;
    if (!r.pendingPainters.empty()) {
        for (auto& p : r.pendingPainters)
            r.painters.push_back(std::move(p));
        r.pendingPainters.clear();
        r.paintersDirty = true;
    }
    // Final only once every painter has run, which is why the clear of the picture waits until
    // here.
    const BackdropFold& fold = r.draw2d.stageFold();
    stats_.stageDim = fold.dim();
    const Vec4 background = camera ? camera->backgroundColor : Vec4(0, 0, 0, 1);
    // No shader draws the background, so its colour has to be folded here to match the dimmed
    // stage. A disabled camera still supplies this colour.
    const Vec3 cleared = fold.Apply(Vec3(background));
    glClearColor(cleared.r, cleared.g, cleared.b, background.a);
    glClearStencil(0);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    if (camera && camera->isActiveAndEnabled() && !r.draw2d.coversScreen()) {
        const Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        const Vec3 eye = camera->transform().position();
        const Quat cameraRotation = camera->transform().rotation();
        const Vec3 forward = cameraRotation * Vector3::forward;
        const float tanHalfHeight = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        // Pixels covered by one unit at distance 1. With a 60 degree field of view and height 720
        // that is 360 / 0.577, about 624.
        const float pixelsPerUnitAtUnitDistance = float(Screen::height()) * 0.5f / tanHalfHeight;
        const Quat inverseCameraRotation = glm::conjugate(cameraRotation);
        // Half angles of the view, horizontal (x) and vertical (y).
        const Vec2 halfAngles(std::atan(tanHalfHeight * camera->aspect()),
                              std::atan(tanHalfHeight));
        const Vec2 sideCos(std::cos(halfAngles.x), std::cos(halfAngles.y));
        const Vec2 sideSin(std::sin(halfAngles.x), std::sin(halfAngles.y));
        const OverlayOccluders& occluders = r.draw2d.occluders();
        const Vec2 halfScreen(float(logicalW) * 0.5f, float(logicalH) * 0.5f);

        // --- collect
        r.opaque.clear();
        r.transparent.clear();
        r.outlined.clear();
        for (const auto& entry : ComponentRegistry<MeshRenderer>::All()) {
            const MeshRenderer& mr = *entry.item;
            const Mesh* mesh = mr.mesh().get();
            if (!mesh || mesh->vertexCount() == 0 || mr.materials().empty()) continue;
            if (!mr.gameObject().activeInHierarchy()) continue;
            const Mat4& model = mr.transform().localToWorldMatrix();
            const Vec3 center = Vec3(model * Vec4(mesh->bounds().center, 1.0f));
            // Half diagonal of the bounds after scaling, since w = 0 drops the translation:
            // extents (3, 4, 0) at scale 2 give 10, plus a small margin from the unscaled size.
            const float radius = glm::length(Vec3(model * Vec4(mesh->bounds().extents, 0.0f))) +
                                 glm::length(mesh->bounds().extents) * 1e-3f;
            const float depth = glm::dot(center - eye, forward);
            if (depth + radius < camera->nearClipPlane || depth - radius > camera->farClipPlane) {
                continue;
            }
            // Side planes of the view: signed distance of the centre from each, in camera space.
            const Vec3 local = inverseCameraRotation * (center - eye);
            // The absolute value tests both opposite planes at once. At a half angle of 45
            // degrees, x = 5 and z = 3 lie (5 - 3) * 0.707 = 1.41 outside, so a sphere of radius 1
            // is dropped and one of radius 2 kept.
            if (std::abs(local.x) * sideCos.x - local.z * sideSin.x > radius ||
                std::abs(local.y) * sideCos.y - local.z * sideSin.y > radius) {
                continue;
            }
            // Wholly behind an opaque part of the overlay: nothing of it would show.
            if (!occluders.empty() && local.z - radius > camera->nearClipPlane &&
                occluders.Hides(
                    ScreenBoundsOfSphere(local, radius, halfScreen, pixelsPerUnitAtUnitDistance))) {
                ++stats_.hiddenByOverlay;
                continue;
            }
            // Small on screen: a coarser version looks the same and costs a fraction.
            if (mesh->lowDetail() && depth > 0.0f) {
                // The argument is the projected diameter: radius 0.5 at depth 10 and 624 pixels
                // per unit is about 62 pixels. The depth check is needed because a sphere reaching
                // into view can have its centre behind the camera. Ranges below come from the mesh
                // chosen here.
                mesh = &mesh->LevelForPixels(2.0f * radius * pixelsPerUnitAtUnitDistance / depth);
            }
            const auto& materials = mr.materials();
            const int submeshes = mesh->subMeshCount();
            // Several submeshes give one pass each, the last material serving any left over: 3
            // submeshes with 2 materials use 0, 1, 1. A single submesh is drawn once per material
            // instead, so 2 materials layer the whole mesh twice.
            const int passes = submeshes > 1 ? submeshes : static_cast<int>(materials.size());
            const int stencil = mr.outline() ? 1 : 0;
            for (int i = 0; i < passes; ++i) {
                const Material& m = materials[static_cast<std::size_t>(
                    std::min<int>(i, int(materials.size()) - 1))];
                const Mesh::Range range = mesh->SubMeshRange(submeshes > 1 ? i : 0);
                if (range.count == 0) continue;
                const Texture* texture = m.texture.get();  // null: untextured program
                const DrawItem item{mesh, range, texture, &m, &mr, model, depth, stencil};
                (m.IsBlended() ? r.transparent : r.opaque).push_back(item);
                // Only pass 0 feeds the outline list, so layered materials do not draw the hull
                // again.
                if (stencil && i == 0) r.outlined.push_back(item);
            }
        }
        // Batched by mesh and texture; near to far inside a batch so the depth test rejects
        // hidden pixels before shading them.
        std::sort(r.opaque.begin(), r.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            // Stencil comes first so outlined objects draw after all others: the stencil test
            // switches on at most once, and their marks land only where they won against the rest.
            return std::tie(a.stencil, a.mesh, a.range.first, a.texture, a.depth) <
                   std::tie(b.stencil, b.mesh, b.range.first, b.texture, b.depth);
        });
        // Blended: the order-free ones (ground decals) first, grouped into batches; the rest
        // far to near.
        std::sort(r.transparent.begin(), r.transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) {
                      const bool aFree = a.material->orderFree, bFree = b.material->orderFree;
                      if (aFree != bFree) return aFree;
                      if (aFree) {
                          return std::tie(a.stencil, a.mesh, a.range.first, a.texture) <
                                 std::tie(b.stencil, b.mesh, b.range.first, b.texture);
                      }
                      // Depth alone decides here, so equal meshes merge into a batch only when
                      // they happen to be neighbours in depth.
                      return a.depth > b.depth;
                  });
        std::sort(r.outlined.begin(), r.outlined.end(), [](const DrawItem& a, const DrawItem& b) {
            return std::tie(a.mesh, a.range.first) < std::tie(b.mesh, b.range.first);
        });

        // --- instance data for all passes, uploaded once
        r.instances.clear();
        // The unlit flag rides in the emission's alpha, which kMeshVertex compares with 0.5.
        const auto surface = [](const DrawItem& item) {
            const Material& m = *item.material;
            return std::pair{m.color, Vec4(Vec3(m.emission), m.unlit ? 1.0f : 0.0f)};
        };
        r.Batch(r.opaque, r.opaqueBatches, surface);
        r.Batch(r.transparent, r.transparentBatches, surface);
        // Outlines reuse the same instance layout: colour in the colour slot, width in pixels in
        // the x of the emission slot.
        r.Batch(r.outlined, r.outlineBatches, [](const DrawItem& item) {
            return std::pair{MeshRenderer::OutlineColor(item.renderer->outlineColorIndex()),
                             Vec4(item.renderer->outlineWidth, 0, 0, 0)};
        });
        // The outline program samples nothing, so this keeps DrawBatches from binding textures for
        // it.
        for (InstanceBatch& b : r.outlineBatches)
            b.texture = nullptr;
        glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
        if (r.instances.size() > r.instanceCapacity) {
            // Taking the vector's capacity rather than its size leaves headroom, so a slowly
            // growing scene does not reallocate every frame.
            r.instanceCapacity = r.instances.capacity();
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(r.instanceCapacity * sizeof(float)), nullptr,
                         GL_STREAM_DRAW);
        }
        if (!r.instances.empty()) {
            glBufferSubData(GL_ARRAY_BUFFER, 0,
                            static_cast<GLsizeiptr>(r.instances.size() * sizeof(float)),
                            r.instances.data());
        }

        // --- lights
        const DirectionalLight* light = DirectionalLight::main();
        Vec3 lightDirection = RenderSettings::defaultLightDirection;
        Vec3 lightColor(1.0f);
        if (light && light->isActiveAndEnabled()) {
            lightDirection = light->direction();
            lightColor = Vec3(light->color) * light->intensity;
        }
        // kMeshVertex uses this direction in dot products without normalising it.
        lightDirection = glm::normalize(lightDirection);
        const Vec3 ambient = Vec3(RenderSettings::ambientLight);

        // --- opaque
        glEnable(GL_DEPTH_TEST);
        // Equality must pass, or a second material over the same mesh would be rejected by the
        // depth its first pass wrote.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // our front faces wind clockwise
        glDisable(GL_BLEND);
        // The stencil marks outlined objects (only they write it, see DrawBatches).
        const bool outlines = !r.outlineBatches.empty();
        glDisable(GL_STENCIL_TEST);
        // Uniforms belong to the program in use, so each variant is selected and filled in turn,
        // before DrawBatches switches between them.
        for (int i = 0; i < 2; ++i) {
            const MeshUniforms& u = r.meshU[i];
            r.meshPrograms[i].Use();
            glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(u.lightDirection, 1, glm::value_ptr(lightDirection));
            glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
            glUniform3fv(u.ambient, 1, glm::value_ptr(ambient));
            glUniform3fv(u.camera, 1, glm::value_ptr(eye));
            glUniform1i(u.texture, 0);
            u.fold.Set(fold);
        }
        glActiveTexture(GL_TEXTURE0);
        // No flush here: handing llvmpipe the opaque work early made every mini-game's busiest
        // frame slower by 0.2 to 0.7 ms (a second scene to bin and finish; docs/look.md).
        r.DrawBatches(r.opaqueBatches, true, outlines, stats_);

        // --- outlines: the pushed-out hull, only where the object itself did not draw
        if (outlines) {
            r.outlineProgram.Use();
            glUniformMatrix4fv(r.outlineU.viewProjection, 1, GL_FALSE,
                               glm::value_ptr(viewProjection));
            glUniform3fv(r.outlineU.camera, 1, glm::value_ptr(eye));
            // World size of one pixel at distance 1, which the shader multiplies by distance and
            // width: 60 degrees and height 720 give about 0.0016, so 3 pixels at distance 10 push
            // a vertex out by 0.048.
            const float worldPerPixel = 2.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f) /
                                        float(std::max(1, Screen::height()));
            glUniform1f(r.outlineU.worldPerPixel, worldPerPixel);
            r.outlineU.fold.Set(fold);
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            // The replace operation set for the opaque pass is still active; without this mask a
            // hull would write 1 and block other hulls that overlap it.
            glStencilMask(0x00);
            r.DrawBatches(r.outlineBatches, false, false, stats_);
            glStencilMask(0xFF);
        }

        // --- transparent, back to front
        if (!r.transparentBatches.empty()) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 +
            // 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are still tested against the opaque depth but do not write it, so
            // they cannot hide one another or the sprites drawn later.
            glDepthMask(GL_FALSE);
            // No stencil marks: the outlines that read them are drawn already.
            glDisable(GL_STENCIL_TEST);
            r.DrawBatches(r.transparentBatches, true, false, stats_);
            glDepthMask(GL_TRUE);
        }
        glDisable(GL_STENCIL_TEST);

        // --- world text and particles
        r.worldSprites.Begin();
        for (const auto& entry : ComponentRegistry<TextMesh3D>::All()) {
            TextMesh3D& text = *entry.item;
            if (!text.gameObject().activeInHierarchy()) continue;
            const auto& glyphs = text.LocalGlyphs();
            const Font* font = Font::Get(text.bold);
            if (glyphs.empty() || !font) continue;
            const Transform& t = text.transform();
            // Text that faces the camera keeps its position and world scale but takes the camera's
            // rotation in place of its own.
            const Mat4 model = text.faceCamera ? glm::translate(Mat4(1.0f), t.position()) *
                                                     glm::mat4_cast(cameraRotation) *
                                                     glm::scale(Mat4(1.0f), t.lossyScale())
                                               : t.localToWorldMatrix();
            r.worldSprites.SetState(&font->atlas());
            // Corners are moved to world space on the CPU, so texts with different transforms can
            // all be drawn with the one view-projection matrix.
            for (const PlacedGlyph& g : glyphs) {
                const Rect& q = g.quad;
                const auto corner = [&](float x, float y, float u, float v) {
                    return SpriteVertex{Vec3(model * Vec4(x, y, 0.0f, 1.0f)), {u, v}, text.color};
                };
                const float u1 = g.uv.x + g.uv.width, v1 = g.uv.y + g.uv.height;
                r.worldSprites.AddQuad(corner(q.x, q.y, g.uv.x, g.uv.y),
                                       corner(q.x + q.width, q.y, u1, g.uv.y),
                                       corner(q.x + q.width, q.y + q.height, u1, v1),
                                       corner(q.x, q.y + q.height, g.uv.x, v1));
            }
        }
        // Particle quads are spanned by the camera's own axes, so they face the view whatever the
        // system's rotation.
        const Vec3 right = cameraRotation * Vector3::right;
        const Vec3 up = cameraRotation * Vector3::up;
        for (const auto& entry : ComponentRegistry<ParticleSystem>::All()) {
            const ParticleSystem& ps = *entry.item;
            if (ps.particles().empty() || !ps.gameObject().activeInHierarchy()) continue;
            r.worldSprites.SetState(ps.texture ? ps.texture.get() : r.particleDot.get());
            for (const ParticleSystem::Particle& p : ps.particles()) {
                // The size is the full side of the quad: size 2 reaches 1 unit from the centre
                // each way.
                const float half = ps.SizeOf(p) * 0.5f;
                const Vec4 c = ps.ColorOf(p);
                const Vec3 dx = right * half, dy = up * half;
                r.worldSprites.AddQuad(
                    {p.position - dx - dy, {0, 0}, c}, {p.position + dx - dy, {1, 0}, c},
                    {p.position + dx + dy, {1, 1}, c}, {p.position - dx + dy, {0, 1}, c});
            }
            stats_.particles += ps.particleCount();
        }
        if (r.worldSprites.vertexCount() > 0) {
            r.spriteProgram.Use();
            glUniformMatrix4fv(r.spriteU.matrix, 1, GL_FALSE, glm::value_ptr(viewProjection));
            r.spriteU.fold.Set(fold);
            // Text with its own rotation may be seen from behind, so both sides are drawn.
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            // World text sits on surfaces (shirts): pull it toward the camera a little.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
            r.worldSprites.Flush(r.spriteU.texture);
            glDisable(GL_POLYGON_OFFSET_FILL);
            glDepthMask(GL_TRUE);
            stats_.drawCalls += r.worldSprites.drawCalls();
        }
    }

    // --- overlay
    glDisable(GL_DEPTH_TEST);
    // The stage block may have been skipped, so the overlay sets all the state it relies on
    // itself.
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    r.spriteProgram.Use();
    // Logical pixels with the origin at the bottom left and y upward, scaled to the viewport
    // whatever its real size.
    const Mat4 ortho = glm::ortho(0.0f, float(logicalW), 0.0f, float(logicalH), -1.0f, 1.0f);
    glUniformMatrix4fv(r.spriteU.matrix, 1, GL_FALSE, glm::value_ptr(ortho));
    r.spriteU.fold.Set();  // the overlay's colours are darkened as painted
    r.draw2d.Flush(r.spriteU.texture);
    stats_.overlayDrawCalls = r.draw2d.drawCalls();
    stats_.drawCalls += stats_.overlayDrawCalls;
    glDisable(GL_BLEND);
    // Leaves no vertex array bound, so later buffer or attribute calls cannot alter the last one
    // used here.
    glBindVertexArray(0);
}

}  // namespace engine
