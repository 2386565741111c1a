// The output used without a sound card: channels exist only as numbers.

#include <vector>

#include "platform/audio/audio_output.h"

namespace engine {
namespace {

// No channel ever reports that it is playing, so code that waits for a sound to end sees it as
// over at once.
class NullOutput final : public AudioOutput {
  public:
    std::string_view BackendName() const override { return "null"; }
    std::string_view DeviceName() const override { return "none"; }

    int CreateChannel() override {
        // Returned numbers are used again first, the latest one first, so `next_` grows only when
        // more channels exist together than ever before.
        if (!free_.empty()) {
            const int channel = free_.back();
            free_.pop_back();
            return channel;
        }
        return next_++;
    }
    void DestroyChannel(int channel) override {
        // Negative numbers stand for no channel and are ignored. A channel must be destroyed only
        // once, as the list isn't searched for duplicates.
        if (channel >= 0) free_.push_back(channel);
    }
    void Start(int, const std::shared_ptr<const AudioClip>&, double) override {}
    void Pause(int) override {}
    void Stop(int) override {}
    void Seek(int, double) override {}
    void SetParams(int, const ChannelParams&) override {}
    void SetListener(const ListenerParams&) override {}
    bool IsChannelPlaying(int) const override { return false; }
    double ChannelOffset(int) const override { return -1.0; }
    int ErrorCount() const override { return 0; }
    int UploadedClipCount() const override { return 0; }

  private:
    int next_ = 0;
    std::vector<int> free_;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeNullOutput() {
    return std::make_unique<NullOutput>();
}

}  // namespace engine
