#include "platform/render/snapshot_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_context.h"
#include "platform/render/mesh_instances.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_uniforms.h"
#include "platform/render/render_shaders.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace engine {
namespace {

// The mesh shader's per-instance attributes: the model matrix's four columns, the colour and
// the emission (with the unlit flag), four floats each.
// Drawn pixels a picture's pixel averages, along each side (a linear fetch averages two).
constexpr int kSupersample = 2;

struct Item {
    const Mesh* mesh;
    Mesh::Range range;
    const Material* material;
    Mat4 model;
    float depth;
};

// Restores the framebuffer and viewport the scene's renderer left bound.
class BindingKeeper {
  public:
    BindingKeeper() {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
    }
    ~BindingKeeper() {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glBindVertexArray(0);
    }
    BindingKeeper(const BindingKeeper&) = delete;
    BindingKeeper& operator=(const BindingKeeper&) = delete;

  private:
    GLint framebuffer_ = 0;
    GLint viewport_[4] = {};
};

}  // namespace

Quat SnapshotView::rotation() const {
    const Vec3 forward = glm::normalize(target - eye);
    const Vec3 right = glm::normalize(glm::cross(up, forward));
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

Mat4 SnapshotView::ViewMatrix() const {
    // As Camera::ViewMatrix: the pose inverted, then z flipped so that forward becomes GL's -z.
    const Mat4 pose = glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(rotation());
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(pose);
}

struct SnapshotRenderer::Programs {
    // The scene's mesh program untextured and textured, and its sprite program (the averaging
    // pass): the scene renderer's when it lends them, else built here.
    GlProgram own[3];
    const GlProgram* mesh[2] = {nullptr, nullptr};
    const GlProgram* sprite = nullptr;
    MeshUniforms u[2];
    int spriteMatrix = -1, spriteTexture = -1;
    FoldUniforms spriteFold;
};

SnapshotRenderer::SnapshotRenderer(const Renderer* share)
    : programs_(std::make_unique<Programs>()) {
    if (!GpuContext::alive()) return;
    Programs& p = *programs_;
    if (share != nullptr && share->meshProgram(false) && share->meshProgram(true) &&
        share->spriteProgram()) {
        p.mesh[0] = share->meshProgram(false);
        p.mesh[1] = share->meshProgram(true);
        p.sprite = share->spriteProgram();
    } else {
        const bool ok =
            p.own[0].Build("snapshot mesh", shaders::kMeshVertex, shaders::kMeshFragment) &&
            p.own[1].Build("snapshot textured mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                           "#define TEXTURED 1\n") &&
            p.own[2].Build("snapshot sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
        if (!ok) {
            Log::Error("render: the snapshot programs did not build; pictures stay undrawn");
            return;
        }
        p.mesh[0] = &p.own[0];
        p.mesh[1] = &p.own[1];
        p.sprite = &p.own[2];
    }
    for (int i = 0; i < 2; ++i)
        p.u[i] = MeshUniforms::Of(*p.mesh[i]);
    p.spriteMatrix = p.sprite->Uniform("uMatrix");
    p.spriteTexture = p.sprite->Uniform("uTexture");
    p.spriteFold = FoldUniforms::Of(*p.sprite);
    generation_ = GpuContext::generation();
}

SnapshotRenderer::~SnapshotRenderer() {
    Release();
}

bool SnapshotRenderer::valid() const {
    const Programs& p = *programs_;
    return generation_ != 0 && GpuContext::Owns(generation_) && p.mesh[0] && p.mesh[0]->valid() &&
           p.mesh[1] && p.mesh[1]->valid() && p.sprite && p.sprite->valid();
}

void SnapshotRenderer::Release() {
    if (GpuContext::Owns(generation_)) {
        if (drawFbo_ != 0) glDeleteFramebuffers(1, &drawFbo_);
        if (pictureFbo_ != 0) glDeleteFramebuffers(1, &pictureFbo_);
        if (depthRb_ != 0) glDeleteRenderbuffers(1, &depthRb_);
        if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
        if (quadBuffer_ != 0) glDeleteBuffers(1, &quadBuffer_);
        if (quadVao_ != 0) glDeleteVertexArrays(1, &quadVao_);
    }
    drawFbo_ = pictureFbo_ = depthRb_ = instanceBuffer_ = quadBuffer_ = quadVao_ = 0;
    width_ = height_ = 0;
}

bool SnapshotRenderer::Prepare(int width, int height) {
    if (drawFbo_ != 0 && width == width_ && height == height_) return true;
    Release();
    width_ = width;
    height_ = height;
    // The window's depth format: a software rasteriser compiles its shaders per format, so
    // the scene's compiled programs serve the pictures as they are.
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthRb_);
    glGenFramebuffers(1, &pictureFbo_);
    // The averaging pass's quad over the whole picture, in clip space (the matrix is the
    // identity): position, uv, colour.
    const float quad[] = {
        -1, -1, 0, 0, 0, 1, 1, 1, 1, 1, -1, 0, 1, 0, 1, 1, 1, 1, 1,  1, 0, 1, 1, 1, 1, 1, 1,
        -1, -1, 0, 0, 0, 1, 1, 1, 1, 1, 1,  0, 1, 1, 1, 1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 1, 1,
    };
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    constexpr GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

std::shared_ptr<const Texture> SnapshotRenderer::Draw(
    std::span<const MeshRenderer* const> renderers, const SnapshotView& view, int width,
    int height) {
    if (!valid() || width <= 0 || height <= 0) return nullptr;
    const BindingKeeper keep;
    const int drawWidth = width * kSupersample;
    const int drawHeight = height * kSupersample;
    if (!Prepare(drawWidth, drawHeight)) return nullptr;
    // A colour buffer of its own for each picture: drawing again into the last one would have
    // a software rasteriser wait until the last averaging pass has read it.
    auto drawn = Texture::GpuOnly(drawWidth, drawHeight);
    drawn->linearFilter = true;  // the averaging pass fetches halfway between texels
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, drawn->GpuName(),
                           0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render: the snapshot framebuffer ({}x{}) is incomplete", drawWidth, drawHeight);
        return nullptr;
    }

    // --- collect: each renderer's passes, opaque first, then the blended ones far to near
    const Mat4 viewMatrix = view.ViewMatrix();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProjection =
        glm::perspective(glm::radians(view.fieldOfView), aspect, view.nearClip, view.farClip) *
        viewMatrix;
    const Vec3 forward = glm::normalize(view.target - view.eye);
    std::vector<Item> opaque, blended;
    for (const MeshRenderer* renderer : renderers) {
        if (renderer == nullptr || !renderer->enabled()) continue;
        const Mesh* mesh = renderer->mesh().get();
        const auto& materials = renderer->materials();
        if (mesh == nullptr || mesh->vertexCount() == 0 || materials.empty()) continue;
        const Mat4& model = renderer->transform().localToWorldMatrix();
        const Vec3 centre = Vec3(model * Vec4(mesh->bounds().center, 1.0f));
        const float depth = glm::dot(centre - view.eye, forward);
        const int submeshes = mesh->subMeshCount();
        const int passes = submeshes > 1 ? submeshes : static_cast<int>(materials.size());
        for (int i = 0; i < passes; ++i) {
            const Material& m = materials[static_cast<std::size_t>(
                std::min<int>(i, static_cast<int>(materials.size()) - 1))];
            const Mesh::Range range = mesh->SubMeshRange(submeshes > 1 ? i : 0);
            if (range.count == 0) continue;
            (m.IsBlended() ? blended : opaque).push_back({mesh, range, &m, model, depth});
        }
    }
    std::sort(blended.begin(), blended.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });

    // --- instance data of every item, uploaded once
    std::vector<float>& instances = instances_;
    instances.clear();
    for (const std::vector<Item>* list : {&opaque, &blended}) {
        for (const Item& item : *list) {
            const Material& material = *item.material;
            mesh_instances::Append(instances, item.model, material.color,
                                   Vec4(Vec3(material.emission), material.unlit ? 1.0f : 0.0f));
        }
    }
    if (instanceBuffer_ == 0) glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                 instances.data(), GL_STREAM_DRAW);

    // --- draw, at kSupersample times the picture's size
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the meshes' front faces wind clockwise
    const Vec3 light = glm::normalize(view.lightDirection);
    for (int i = 0; i < 2; ++i) {
        const MeshUniforms& u = programs_->u[i];
        programs_->mesh[i]->Use();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(light));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(view.lightColor));
        glUniform3fv(u.ambient, 1, glm::value_ptr(view.ambient));
        glUniform3fv(u.camera, 1, glm::value_ptr(view.eye));
        glUniform1i(u.texture, 0);
        u.fold.Set();  // a borrowed program keeps the scene's last backdrop
    }
    glActiveTexture(GL_TEXTURE0);
    std::size_t instance = 0;
    const auto drawAll = [&](const std::vector<Item>& items) {
        for (const Item& item : items) {
            const Material& m = *item.material;
            const std::size_t first = instance++;
            programs_->mesh[m.texture ? 1 : 0]->Use();
            if (!item.mesh->Bind()) continue;
            if (m.texture) m.texture->Bind();
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            mesh_instances::BindAttributes(first);
            glDrawElementsInstanced(
                GL_TRIANGLES, static_cast<GLsizei>(item.range.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(item.range.first) * 4),
                1);
        }
    };
    glDisable(GL_BLEND);
    drawAll(opaque);
    if (!blended.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawAll(blended);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    // Nothing is attached but while drawing: the buffer is read next.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    return drawn;
}

bool SnapshotRenderer::Resolve(const Texture& drawn, const Texture& picture) {
    if (!valid() || quadVao_ == 0 || picture.width() * kSupersample != drawn.width() ||
        picture.height() * kSupersample != drawn.height()) {
        return false;
    }
    const BindingKeeper keep;
    const GLuint pictureName = picture.GpuName();
    if (pictureName == 0) return false;
    // Each of the picture's pixels the mean of the four drawn ones under it (a linear fetch
    // halfway between them), once: the UI then shows it texel for pixel. A draw, not a blit
    // (a software rasteriser compiles a shader for a blit), in the UI's own state (blending
    // on), which is compiled already.
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureName, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render: a snapshot's picture cannot be drawn into");
        return false;
    }
    glViewport(0, 0, picture.width(), picture.height());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    programs_->sprite->Use();
    const Mat4 identity(1.0f);
    glUniformMatrix4fv(programs_->spriteMatrix, 1, GL_FALSE, glm::value_ptr(identity));
    glUniform1i(programs_->spriteTexture, 0);
    programs_->spriteFold.Set();
    glActiveTexture(GL_TEXTURE0);
    drawn.Bind();
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisable(GL_BLEND);
    // The picture is only read from now on: let go of it.
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    return true;
}

}  // namespace engine
