#pragma once
// What the overlay's screen-wide backdrops do to the colours under them, folded into those
// colours instead of blended over them (gl_draw2d.h): each colour c becomes c * keep + add.
// FoldUniforms sets it on a program's uDim and uDimColor (render_shaders.h).

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/math.h"
#include "platform/render/gl_program.h"

namespace engine {

struct BackdropFold {
    float keep = 1.0f;
    Vec3 add{0.0f};

    // The share of the colour taken away (the programs' uDim).
    float dim() const { return 1.0f - keep; }
    // One more backdrop laid over everything folded so far; its alpha is the share it covers.
    void Under(Vec4 backdrop) {
        keep *= 1.0f - backdrop.a;
        add = add * (1.0f - backdrop.a) + Vec3(backdrop) * backdrop.a;
    }
    Vec3 Apply(Vec3 colour) const { return colour * keep + add; }
};

struct FoldUniforms {
    int dim = -1, color = -1;

    static FoldUniforms Of(const GlProgram& p) {
        return {p.Uniform("uDim"), p.Uniform("uDimColor")};
    }
    // On the program in use; the default fold leaves colours as they are.
    void Set(const BackdropFold& fold = {}) const {
        glUniform1f(dim, fold.dim());
        glUniform3fv(color, 1, glm::value_ptr(fold.add));
    }
};

}  // namespace engine
