/*
 * Steps one voice through time: a waiting voice uses up its delay first, then the clip's cursor
 * moves and either wraps or reports the end.
 */
#include "platform/audio/voice.h"

#include <cmath>

namespace engine {

AdvanceResult AdvanceVoice(Voice& voice, double seconds, double rate, bool loop) {
    AdvanceResult result = AdvanceResult::None;
    if (voice.state == VoiceState::Waiting) {
        if (seconds < voice.delay) {
            voice.delay -= seconds;
            return AdvanceResult::None;
        }
        // With 0.02 s of delay left and a 0.05 s step, playback begins 0.03 s in.
        seconds -= voice.delay;
        voice.delay = 0.0;
        voice.state = VoiceState::Playing;
        result = AdvanceResult::Started;
    }
    if (voice.state != VoiceState::Playing || !voice.clip) return result;

    voice.cursor += seconds * rate;
    const double length = voice.clip->lengthSeconds();
    if (voice.cursor < length) return result;
    if (loop && length > 0.0) {
        voice.cursor = std::fmod(voice.cursor, length);
        return result;
    }
    // The state stays Playing here, so the caller has to retire the voice.
    return AdvanceResult::Finished;
}

}  // namespace engine
