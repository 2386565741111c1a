/*
 * Compiles a vertex and a fragment shader, links them, and keeps the program with the context
 * generation it was built in. Build must succeed before Use or Uniform are useful; until then id_
 * is 0.
 */
#include "platform/render/gl_program.h"

#include <GLES3/gl3.h>

#include <string>

#include "platform/core/log.h"
#include "platform/render/gpu_context.h"

namespace engine {
namespace {

GLuint Compile(std::string_view name, GLenum kind, const char* body, std::string_view defines) {
    // GLSL ES wants #version on the very first line, so the defines follow it; they must end with
    // a newline of their own, or they run into the body.
    const std::string source = "#version 300 es\n" + std::string(defines) + body;
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error("render: {} {} shader does not compile: {}", name,
                   kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    // A program from an earlier context is not deleted, since its number may name something else
    // in the current one.
    if (id_ != 0 && GpuContext::Owns(generation_)) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string_view defines) {
    if (id_ != 0 && GpuContext::Owns(generation_)) glDeleteProgram(id_);
    // The old program is gone before compiling starts, so a failed rebuild leaves none.
    id_ = 0;
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, defines);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::Error("render: {} program does not link: {}", name, log);
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    generation_ = GpuContext::generation();
    return true;
}

int GlProgram::Uniform(const char* name) const {
    // glUniform calls ignore location -1.
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

}  // namespace engine
