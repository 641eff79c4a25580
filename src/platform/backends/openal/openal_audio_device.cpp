/*
 * Plays voices through OpenAL sources, with one buffer shared by all voices of a clip and sources
 * reused through a free list. StartVoice plays at once when the clip's samples are ready;
 * otherwise it parks the request in the voice, and Update starts it later. Update also frees the
 * buffers of clips that are gone, so it has to be called regularly. AL calls act on whichever
 * context is current, so methods make their own current before issuing them. Open and OpenLoopback
 * differ in the device they set up, and only the latter enables RenderSamples.
 */
#include "platform/backends/openal/openal_audio_device.hpp"

#include "platform/audio/audio_clip.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {
// Well under what OpenAL Soft mixes by default (255 mono sources).
constexpr size_t kMaxSources = 128;

// Reading the ALC error also clears it, so this must be called right after the failure. A null
// device asks about calls that had no device, such as a failed open.
std::string AlcError(ALCdevice* device, const char* what) {
    ALCenum code = alcGetError(device);
    std::string text = what;
    if (code != ALC_NO_ERROR) {
        const ALCchar* s = alcGetString(device, code);
        text += std::string(": ") + (s ? s : "unknown error");
    }
    return text;
}

// Opening a device that is not there makes the sound libraries (ALSA, OpenAL's own log) write
// several lines to stderr; the game says it in one, so they are kept quiet meanwhile.
class QuietStderr {
public:
    QuietStderr() {
        // Flushed first so that text already buffered still reaches the real stderr. The
        // redirection affects the whole process, so output of other threads is lost meanwhile too.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when a copy was saved, since stderr could not be restored otherwise.
        if (m_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        // Flushed before the switch back, so what was buffered during the quiet time goes to
        // /dev/null too.
        std::fflush(stderr);
        if (m_saved < 0) return;
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

// Copies the bits because C++ does not guarantee a cast from an object pointer to a function
// pointer. A name that is not found gives a null function, which the caller has to check.
template <class Fn> Fn LoadAlc(ALCdevice* device, const char* name) {
    void* p = alcGetProcAddress(device, name);
    Fn fn = nullptr;
    static_assert(sizeof(fn) == sizeof(p));
    std::memcpy(&fn, &p, sizeof(fn));
    return fn;
}
} // namespace

// Owns the device, the context and all AL objects. It may be half built: a failed open simply
// drops it, and the destructor releases what exists.
struct OpenALAudioDevice::Impl {
    struct Buffer {
        // Weak, so the cache does not keep clips alive. It also tells whether the address used as
        // the key still belongs to the clip that was uploaded.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip; // keeps the attached buffer's clip alive
        // A start waiting for its clip's samples, which are being made in the background so
        // that no frame waits for a synthesiser.
        std::optional<VoiceStart> waiting;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALenum floatFormat = 0; // 0 when only 16-bit buffers are available
    LPALCRENDERSAMPLESSOFT render = nullptr;
    int renderChannels = 0;
    std::vector<float> scratch;

    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::unordered_map<VoiceId, Voice> voices;
    std::vector<ALuint> freeSources;
    // Counts the sources ever generated, including those in freeSources, so it does not drop when
    // a voice is destroyed.
    size_t sourceCount = 0;
    VoiceId next = kNoVoice + 1;

    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
    // go first, then buffers, the context and last the device.
    ~Impl() {
        if (context) {
            MakeCurrent();
            for (auto& [id, v] : voices) {
                alSourceStop(v.source);
                freeSources.push_back(v.source);
            }
            if (!freeSources.empty())
                alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
            for (auto& [clip, b] : buffers)
                alDeleteBuffers(1, &b.id);
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // On failure the error is set and what was created stays in the Impl for its destructor.
    bool CreateContext(const ALCint* attributes, std::string& error) {
        context = alcCreateContext(device, attributes);
        if (!context) {
            error = AlcError(device, "could not create an audio context");
            return false;
        }
        if (!alcMakeContextCurrent(context)) {
            error = AlcError(device, "could not make the audio context current");
            return false;
        }
        if (alIsExtensionPresent("AL_EXT_FLOAT32"))
            floatFormat = alGetEnumValue("AL_FORMAT_MONO_FLOAT32");
        return true;
    }

    // Another device (a test's loopback next to the game's) may have taken the context.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    Voice* Find(VoiceId id) {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }

    // Returns the clip's buffer, uploading it on first use, or 0 when OpenAL fails. It reads the
    // samples, so StartVoice calls it only once the clip is ready.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (!it->second.clip.expired()) return it->second.id;
            // A new clip at a freed one's address; nothing plays the old buffer any more.
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        // Clears any older error, so the check below speaks for alGenBuffers alone.
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        const std::vector<float>& data = clip->data();
        if (floatFormat) {
            alBufferData(id, floatFormat, data.data(),
                         static_cast<ALsizei>(data.size() * sizeof(float)), clip->frequency());
        } else {
            // Without float support the samples are scaled to 16 bits: 0.5 becomes 16383. This
            // relies on samples staying within -1 to 1.
            std::vector<std::int16_t> pcm(data.size());
            std::transform(data.begin(), data.end(), pcm.begin(),
                           [](float s) { return static_cast<std::int16_t>(s * 32767.0f); });
            alBufferData(id, AL_FORMAT_MONO16, pcm.data(),
                         static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                         clip->frequency());
        }
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = Buffer{clip, id};
        return id;
    }

    // Buffers of clips nobody holds any more (a voice holds the clip it plays).
    void PurgeBuffers() {
        std::erase_if(buffers, [](auto& kv) {
            if (!kv.second.clip.expired()) return false;
            alDeleteBuffers(1, &kv.second.id);
            return true;
        });
    }

    // The comparisons also send NaN to 0. A gain of 1.5 plays at 1 and one of -0.2 is silent.
    static void Apply(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_PITCH, p.pitch > 0.0f ? p.pitch : 0.0f);
        alSourcef(source, AL_GAIN, p.gain > 0.0f ? std::min(p.gain, 1.0f) : 0.0f);
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }
};

OpenALAudioDevice::OpenALAudioDevice(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
OpenALAudioDevice::~OpenALAudioDevice() = default;

std::unique_ptr<AudioDevice> OpenALAudioDevice::Open(std::string& error) {
    auto impl = std::make_unique<Impl>();
    {
        QuietStderr quiet;
        impl->device = alcOpenDevice(nullptr);
        // OpenAL's error code says nothing useful here (often "Out of Memory").
        if (!impl->device) {
            error = "could not open the default output";
            return nullptr;
        }
        if (!impl->CreateContext(nullptr, error)) return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new OpenALAudioDevice(std::move(impl)));
}

// Opens a device that sends nothing to the speakers; its sounds advance as RenderSamples pulls
// frames from it. The extension and its functions are looked up on the null device, because they
// are needed before a device exists.
std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenLoopback(int sampleRate,
                                                                   std::string& error) {
    if (sampleRate <= 0) {
        error = "the loopback sample rate must be positive";
        return nullptr;
    }
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no ALC_SOFT_loopback";
        return nullptr;
    }
    auto open = LoadAlc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto supported =
        LoadAlc<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
    auto render = LoadAlc<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    if (!open || !supported || !render) {
        error = "OpenAL lists ALC_SOFT_loopback but lacks its functions";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = open(nullptr);
    if (!impl->device) {
        error = AlcError(nullptr, "could not open a loopback device");
        return nullptr;
    }
    // Mono float if the mixer offers it, else stereo mixed down on the way out.
    ALCenum channels = ALC_MONO_SOFT;
    impl->renderChannels = 1;
    if (!supported(impl->device, sampleRate, channels, ALC_FLOAT_SOFT)) {
        channels = ALC_STEREO_SOFT;
        impl->renderChannels = 2;
        if (!supported(impl->device, sampleRate, channels, ALC_FLOAT_SOFT)) {
            error = "the loopback device cannot render float samples at " +
                    std::to_string(sampleRate) + " Hz";
            return nullptr;
        }
    }
    // Pairs of key and value, ended by a zero.
    const ALCint attributes[] = {
        ALC_FREQUENCY,  sampleRate, ALC_FORMAT_CHANNELS_SOFT, channels, ALC_FORMAT_TYPE_SOFT,
        ALC_FLOAT_SOFT, 0};
    if (!impl->CreateContext(attributes, error)) return nullptr;
    impl->render = render;
    return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(std::move(impl)));
}

// Reuses a free source before making a new one. Returns kNoVoice when kMaxSources are in use or
// OpenAL refuses another, so callers must expect that.
VoiceId OpenALAudioDevice::CreateVoice() {
    Impl& m = *m_impl;
    m.MakeCurrent();
    ALuint source = 0;
    if (!m.freeSources.empty()) {
        source = m.freeSources.back();
        m.freeSources.pop_back();
    } else {
        if (m.sourceCount >= kMaxSources) return kNoVoice;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return kNoVoice;
        ++m.sourceCount;
        // Game sounds are not placed in space.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    VoiceId id = m.next++;
    // Skips the reserved id if the counter comes round to it.
    if (m.next == kNoVoice) m.next = kNoVoice + 1;
    m.voices[id] = Impl::Voice{source, nullptr, std::nullopt};
    return id;
}

void OpenALAudioDevice::DestroyVoice(VoiceId voice) {
    Impl& m = *m_impl;
    Impl::Voice* v = m.Find(voice);
    if (!v) return;
    // Silences the source and detaches its buffer, so the next voice gets it clean. The map is not
    // changed by this, so v stays valid until the erase.
    StopVoice(voice);
    m.freeSources.push_back(v->source);
    m.voices.erase(voice);
}

void OpenALAudioDevice::StartVoice(VoiceId voice, const VoiceStart& start) {
    Impl& m = *m_impl;
    Impl::Voice* v = m.Find(voice);
    if (!v) return;
    // Ends whatever the voice was doing, including a start still waiting, and makes the context
    // current for the calls below. A missing or empty clip then just leaves the voice silent.
    StopVoice(voice);
    if (!start.clip || start.clip->samples() == 0) return;
    if (!start.clip->ready()) {
        start.clip->PrepareInBackground();
        // The stored copy holds the clip, so it stays alive until its samples are ready.
        v->waiting = start;
        return;
    }
    ALuint buffer = m.BufferFor(start.clip);
    if (!buffer) return;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    // Holding the clip while its buffer is attached keeps PurgeBuffers from deleting that buffer.
    v->clip = start.clip;
    Impl::Apply(v->source, start.params);
    alSourcePlay(v->source);
}

void OpenALAudioDevice::UpdateVoice(VoiceId voice, const VoiceParams& params) {
    Impl::Voice* v = m_impl->Find(voice);
    if (!v) return;
    // A waiting voice takes the new settings into its request, so it begins with the latest ones.
    if (v->waiting) {
        v->waiting->params = params;
        return;
    }
    m_impl->MakeCurrent();
    Impl::Apply(v->source, params);
}

void OpenALAudioDevice::StopVoice(VoiceId voice) {
    Impl::Voice* v = m_impl->Find(voice);
    if (!v) return;
    // Cancels a start that has not sounded yet; otherwise Update would play it after the stop.
    v->waiting.reset();
    m_impl->MakeCurrent();
    alSourceStop(v->source);
    // Lets go of the clip, so its buffer can go once nothing else holds it.
    alSourcei(v->source, AL_BUFFER, 0);
    v->clip.reset();
}

bool OpenALAudioDevice::IsVoicePlaying(VoiceId voice) const {
    auto it = m_impl->voices.find(voice);
    if (it == m_impl->voices.end()) return false;
    if (it->second.waiting) return true; // sounds as soon as its clip is made
    m_impl->MakeCurrent();
    // Stays at this value if the query fails, so the answer is then false.
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenALAudioDevice::Update(float /*unscaledDeltaSeconds*/) {
    m_impl->MakeCurrent();
    for (auto& [id, v] : m_impl->voices)
        if (v.waiting && v.waiting->clip->ready()) {
            // Moved out first, because StartVoice calls StopVoice, which resets waiting and would
            // destroy the request while it is in use. StartVoice neither adds nor removes voices,
            // so the loop's iterators stay valid.
            VoiceStart start = std::move(*v.waiting);
            StartVoice(id, start);
        }
    m_impl->PurgeBuffers();
}

// Writes mono samples. With no frames to render it just tells whether rendering is possible; on a
// device that is not a loopback it writes silence and returns false.
bool OpenALAudioDevice::RenderSamples(float* out, int frames) {
    Impl& m = *m_impl;
    if (frames <= 0) return m.render != nullptr;
    if (!m.render) {
        std::fill(out, out + frames, 0.0f);
        return false;
    }
    if (m.renderChannels == 1) {
        m.render(m.device, out, frames);
        return true;
    }
    // Stereo arrives interleaved, two floats a frame, and is averaged: 0.2 and 0.6 give 0.4.
    m.scratch.resize(static_cast<size_t>(frames) * 2);
    m.render(m.device, m.scratch.data(), frames);
    for (int i = 0; i < frames; ++i)
        out[i] = 0.5f * (m.scratch[2 * i] + m.scratch[2 * i + 1]);
    return true;
}

// Counts the cached buffers, so a clip that has died is still included until the next Update or
// until its entry is replaced.
int OpenALAudioDevice::uploadedClips() const {
    return static_cast<int>(m_impl->buffers.size());
}
