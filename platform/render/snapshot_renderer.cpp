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
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_shaders.h"
#include "platform/render/texture.h"

namespace engine {
namespace {

// The mesh shader's per-instance attributes: the model matrix's columns, colour, emission.
constexpr GLuint kModelAttribute = 4;
constexpr GLuint kColorAttribute = 8;
constexpr GLuint kEmissionAttribute = 9;
constexpr int kWantedSamples = 4;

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

struct SnapshotRenderer::Programs {
    // Untextured and textured variants of the scene's mesh program.
    GlProgram mesh[2];
    struct Uniforms {
        int viewProjection, texture, lightDirection, lightColor, ambient, camera;
    } u[2]{};
};

SnapshotRenderer::SnapshotRenderer() : programs_(std::make_unique<Programs>()) {
    if (!GpuContext::alive()) return;
    Programs& p = *programs_;
    const bool ok =
        p.mesh[0].Build("snapshot mesh", shaders::kMeshVertex, shaders::kMeshFragment) &&
        p.mesh[1].Build("snapshot textured mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                        "#define TEXTURED 1\n");
    if (!ok) {
        Log::Error("render: the snapshot programs did not build; pictures stay undrawn");
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const GlProgram& m = p.mesh[i];
        p.u[i] = {m.Uniform("uViewProjection"), m.Uniform("uTexture"),
                  m.Uniform("uLightDirection"), m.Uniform("uLightColor"),
                  m.Uniform("uAmbient"),        m.Uniform("uCameraPosition")};
    }
    generation_ = GpuContext::generation();
}

SnapshotRenderer::~SnapshotRenderer() {
    Release();
}

bool SnapshotRenderer::valid() const {
    return generation_ != 0 && GpuContext::Owns(generation_) && programs_->mesh[0].valid() &&
           programs_->mesh[1].valid();
}

void SnapshotRenderer::Release() {
    if (GpuContext::Owns(generation_)) {
        if (drawFbo_ != 0) glDeleteFramebuffers(1, &drawFbo_);
        if (resolveFbo_ != 0) glDeleteFramebuffers(1, &resolveFbo_);
        if (colorRb_ != 0) glDeleteRenderbuffers(1, &colorRb_);
        if (depthRb_ != 0) glDeleteRenderbuffers(1, &depthRb_);
    }
    drawFbo_ = resolveFbo_ = colorRb_ = depthRb_ = 0;
    width_ = height_ = samples_ = 0;
}

bool SnapshotRenderer::Prepare(int width, int height) {
    if (drawFbo_ != 0 && width == width_ && height == height_) return true;
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(kWantedSamples, 0, static_cast<int>(maxSamples));
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT16, width,
                                     height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render: the snapshot framebuffer ({}x{}, {} samples) is incomplete", width,
                   height, samples_);
        Release();
        return false;
    }
    glGenFramebuffers(1, &resolveFbo_);
    return true;
}

bool SnapshotRenderer::Draw(std::span<const MeshRenderer* const> renderers,
                            const SnapshotView& view, const Texture& picture) {
    if (!valid() || picture.width() <= 0 || picture.height() <= 0) return false;
    const BindingKeeper keep;
    // The picture's storage first: binding it makes its GL name.
    const GLuint pictureName = picture.GpuName();
    if (pictureName == 0 || !Prepare(picture.width(), picture.height())) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureName, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render: a snapshot's texture cannot be drawn into");
        return false;
    }

    // --- collect: each renderer's passes, opaque first, then the blended ones far to near
    const Mat4 viewMatrix = glm::lookAt(view.eye, view.target, view.up);
    const float aspect = static_cast<float>(picture.width()) / static_cast<float>(picture.height());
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

    // --- draw, multisampled
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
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
        const Programs::Uniforms& u = programs_->u[i];
        programs_->mesh[i].Use();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(light));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(view.lightColor));
        glUniform3fv(u.ambient, 1, glm::value_ptr(view.ambient));
        glUniform3fv(u.camera, 1, glm::value_ptr(view.eye));
        glUniform1i(u.texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    const auto drawAll = [&](const std::vector<Item>& items) {
        for (const Item& item : items) {
            const Material& m = *item.material;
            programs_->mesh[m.texture ? 1 : 0].Use();
            if (!item.mesh->Bind()) continue;
            if (m.texture) m.texture->Bind();
            // One instance a draw: the instance attributes are constants, not arrays.
            for (GLuint c = 0; c < 4; ++c) {
                glDisableVertexAttribArray(kModelAttribute + c);
                glVertexAttrib4fv(kModelAttribute + c, glm::value_ptr(item.model[c]));
            }
            glDisableVertexAttribArray(kColorAttribute);
            glVertexAttrib4f(kColorAttribute, m.color.r, m.color.g, m.color.b, m.color.a);
            glDisableVertexAttribArray(kEmissionAttribute);
            glVertexAttrib4f(kEmissionAttribute, m.emission.r, m.emission.g, m.emission.b,
                             m.unlit ? 1.0f : 0.0f);
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(item.range.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(item.range.first) * 4));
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

    // --- resolve into the picture
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    return true;
}

}  // namespace engine
