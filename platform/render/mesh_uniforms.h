#pragma once
// Where the mesh programs (render_shaders.h, kMeshVertex) take their uniforms: looked up once
// per built program by the scene renderer and the snapshot renderer alike.

#include "platform/render/backdrop_fold.h"
#include "platform/render/gl_program.h"

namespace engine {

struct MeshUniforms {
    int viewProjection = -1, texture = -1, lightDirection = -1, lightColor = -1, ambient = -1,
        camera = -1;
    FoldUniforms fold;

    static MeshUniforms Of(const GlProgram& p) {
        return {p.Uniform("uViewProjection"), p.Uniform("uTexture"), p.Uniform("uLightDirection"),
                p.Uniform("uLightColor"),     p.Uniform("uAmbient"), p.Uniform("uCameraPosition"),
                FoldUniforms::Of(p)};
    }
};

}  // namespace engine
