#pragma once
// A linked GLSL ES 3.00 program. Compile and link errors are logged, never thrown.

#include <cstdint>
#include <string_view>

namespace engine {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Sources without their #version line; `defines` (e.g. "#define TEXTURED 1\n") go after it.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string_view defines = {});
    bool valid() const { return id_ != 0; }
    std::uint32_t id() const { return id_; }
    int Uniform(const char* name) const;
    void Use() const;

  private:
    std::uint32_t id_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
