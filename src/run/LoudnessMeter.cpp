// A row's loudness measured by libebur128 from the WAV stream ffmpeg decodes onto a pipe.
#include "run/LoudnessMeter.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;
// Past this a stream without its "data" chunk is not one ffmpeg wrote.
constexpr qsizetype kMaxHeader = 64 * 1024;
constexpr int kMaxChannels = 64;

quint32 U32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 U16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

// BS.1770's weight for a speaker of WAVE_FORMAT_EXTENSIBLE's channel mask, in the mask's order.
int ChannelOfMaskBit(int bit)
{
    switch (bit) {
    case 0: // front left
        return EBUR128_LEFT;
    case 1: // front right
        return EBUR128_RIGHT;
    case 2: // front centre
        return EBUR128_CENTER;
    case 3: // the low-frequency channel does not count
        return EBUR128_UNUSED;
    case 4: // back left
    case 9: // side left
        return EBUR128_LEFT_SURROUND;
    case 5:  // back right
    case 10: // side right
        return EBUR128_RIGHT_SURROUND;
    default:
        return EBUR128_LEFT; // any other speaker weighs as a front one
    }
}

} // namespace

LoudnessMeter::LoudnessMeter() = default;

LoudnessMeter::~LoudnessMeter()
{
    if (m_state)
        ebur128_destroy(&m_state);
}

void LoudnessMeter::Feed(const char* data, qsizetype size)
{
    if (m_failed || size <= 0)
        return;
    if (m_state) {
        AddSamples(data, size);
        return;
    }
    m_pending.append(data, size);
    if (!ReadHeader() && m_pending.size() > kMaxHeader)
        m_failed = true;
}

bool LoudnessMeter::ReadHeader()
{
    const char* p = m_pending.constData();
    const qsizetype size = m_pending.size();
    if (size < 12)
        return false;
    if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        m_failed = true;
        return false;
    }
    // Chunk by chunk up to "data": ffmpeg may put a LIST chunk before it. The sizes of RIFF and of
    // "data" are unknown on a pipe and not read.
    qsizetype at = 12;
    int channels = 0, format = 0, bits = 0;
    quint32 rate = 0, mask = 0;
    while (at + 8 <= size) {
        const quint32 chunkSize = U32(p + at + 4);
        if (std::memcmp(p + at, "data", 4) == 0) {
            if (format != kFormatFloat || bits != 32 || channels <= 0 || channels > kMaxChannels ||
                rate == 0) {
                m_failed = true;
                return false;
            }
            m_channels = channels;
            m_rate = rate;
            m_state = ebur128_init(unsigned(channels), rate,
                                   EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
            if (!m_state) {
                m_failed = true;
                return false;
            }
            for (int bit = 0, channel = 0; mask && bit < 32 && channel < channels; ++bit)
                if (mask & (1u << bit))
                    ebur128_set_channel(m_state, unsigned(channel++), ChannelOfMaskBit(bit));
            const QByteArray rest = m_pending.mid(at + 8);
            m_pending.clear();
            AddSamples(rest.constData(), rest.size());
            return true;
        }
        if (at + 8 + qsizetype(chunkSize) > size)
            return false; // the chunk is not whole yet
        if (std::memcmp(p + at, "fmt ", 4) == 0 && chunkSize >= 16) {
            const char* fmt = p + at + 8;
            format = U16(fmt);
            channels = U16(fmt + 2);
            rate = U32(fmt + 4);
            bits = U16(fmt + 14);
            // The extensible form names its speakers and keeps the real format in its sub-format.
            if (format == kFormatExtensible && chunkSize >= 40) {
                mask = U32(fmt + 20);
                format = U16(fmt + 24);
            }
        }
        at += 8 + qsizetype(chunkSize) + (chunkSize & 1);
    }
    return false;
}

void LoudnessMeter::AddSamples(const char* data, qsizetype size)
{
    const qsizetype frameBytes = qsizetype(m_channels) * qsizetype(sizeof(float));
    if (!m_pending.isEmpty()) {
        // A frame the last read cut: made whole first.
        const qsizetype take = std::min(frameBytes - m_pending.size(), size);
        m_pending.append(data, take);
        data += take;
        size -= take;
        if (m_pending.size() < frameBytes)
            return;
        AddFrames(m_pending.constData(), 1);
        m_pending.clear();
    }
    const qsizetype frames = size / frameBytes;
    AddFrames(data, frames);
    m_pending.append(data + frames * frameBytes, size - frames * frameBytes);
}

void LoudnessMeter::AddFrames(const char* data, qsizetype frames)
{
    if (frames <= 0 || m_failed)
        return;
    // The pipe's bytes have no alignment of their own: copied into floats.
    std::vector<float> samples(size_t(frames) * size_t(m_channels));
    std::memcpy(samples.data(), data, samples.size() * sizeof(float));
    if (ebur128_add_frames_float(m_state, samples.data(), size_t(frames)) != EBUR128_SUCCESS)
        m_failed = true;
    m_frames += frames;
}

std::optional<TLoudnessMeasure> LoudnessMeter::Measure() const
{
    if (!Ok())
        return std::nullopt;
    TLoudnessMeasure measure;
    if (ebur128_loudness_global(m_state, &measure.integrated) != EBUR128_SUCCESS)
        return std::nullopt;
    ebur128_loudness_range(m_state, &measure.range);
    if (ebur128_relative_threshold(m_state, &measure.threshold) != EBUR128_SUCCESS)
        measure.threshold = -70;
    double peak = 0;
    for (int channel = 0; channel < m_channels; ++channel) {
        double value = 0;
        if (ebur128_true_peak(m_state, unsigned(channel), &value) == EBUR128_SUCCESS)
            peak = std::max(peak, value);
    }
    measure.truePeak = peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity();
    return measure;
}

double LoudnessMeter::Seconds() const
{
    return m_rate ? double(m_frames) / double(m_rate) : 0;
}

double LoudnessMeter::AlbumLoudness(const QList<std::shared_ptr<const LoudnessMeter>>& meters)
{
    std::vector<ebur128_state*> states;
    for (const auto& meter : meters)
        if (meter && meter->Ok())
            states.push_back(meter->m_state);
    double loudness = -HUGE_VAL;
    if (states.empty() ||
        ebur128_loudness_global_multiple(states.data(), states.size(), &loudness) != EBUR128_SUCCESS)
        return -std::numeric_limits<double>::infinity();
    return loudness;
}
