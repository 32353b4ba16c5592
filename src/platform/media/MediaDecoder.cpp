#include "platform/media/MediaDecoder.h"

#include "platform/EnvironmentProxy.h"
#include "platform/media/FfmpegLogReading.h"

#include <QNetworkProxy>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr qint64 kDefaultFrameUs = 40000;
constexpr int kFallbackSampleRate = 44100;

// The line FFmpeg's http reader logs for the head of each chunk of an
// answer, with the chunk's size (0 for the closing chunk).
constexpr std::string_view kChunkHeadLine = "Chunked encoding data size: ";

qint64 toMicroseconds(int64_t value, AVRational timeBase)
{
    return av_rescale_q(value, timeBase, AV_TIME_BASE_Q);
}

// The address an opening reaches: an encrypted HLS segment is opened as
// "crypto+URL" (or "crypto:URL"), and its bytes come from the URL.
QUrl addressOf(const char* url)
{
    std::string_view address(url);
    for (std::string_view prefix : { "crypto+", "crypto:" }) {
        if (address.starts_with(prefix)) {
            address.remove_prefix(prefix.size());
            break;
        }
    }
    return QUrl::fromEncoded(QByteArray(address.data(), qsizetype(address.size())));
}

// The value of FFmpeg's "http_proxy" option for an opening of `url`: the
// proxy the app's other requests to that address would go through, or the
// empty text when they would go straight. The option is set either way: left
// unset, FFmpeg's http (and the TLS layer beneath https, to which it hands the
// option on) would read the http_proxy variable itself, without HTTP_PROXY,
// https_proxy, NO_PROXY or the app's rules for loopback and address blocks,
// while an empty proxy is no proxy at all. Handed a proxy, FFmpeg still goes
// straight to a host that its own matcher finds in the lower-case no_proxy;
// it takes a few entries that the app does not (a blank-separated list, a
// "*name" without its dot), and FFmpeg offers no option to turn it off.
// Nothing for a SOCKS5 proxy: FFmpeg's http speaks only to HTTP proxies, and
// going around the proxy the user named would be worse than not opening the
// stream.
std::optional<QByteArray> proxyOptionFor(const char* url)
{
    const QNetworkProxy proxy = EnvironmentProxy::forUrl(addressOf(url));
    if (proxy.type() == QNetworkProxy::NoProxy)
        return QByteArray("");
    if (proxy.type() != QNetworkProxy::HttpProxy)
        return std::nullopt;
    QUrl address;
    address.setScheme(QStringLiteral("http"));
    address.setHost(proxy.hostName());
    address.setPort(proxy.port());
    QByteArray option = address.toEncoded();
    // FFmpeg percent-decodes the user and the password before it sends them.
    if (!proxy.user().isEmpty() || !proxy.password().isEmpty()) {
        option.insert(qsizetype(std::string_view("http://").size()),
            proxy.user().toUtf8().toPercentEncoding() + ':' + proxy.password().toUtf8().toPercentEncoding() + '@');
    }
    return option;
}

} // namespace

MediaDecoder::MediaDecoder(std::function<bool()> interrupted)
    : m_interrupted(std::move(interrupted))
{
}

MediaDecoder::~MediaDecoder()
{
    avcodec_free_context(&m_audio.context);
    avcodec_free_context(&m_video.context);
    avformat_close_input(&m_format);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    swr_free(&m_resampler);
    sws_freeContext(m_scaler);
}

int MediaDecoder::interruptCallback(void* decoder)
{
    const auto* self = static_cast<MediaDecoder*>(decoder);
    return self->m_interrupted && self->m_interrupted() ? 1 : 0;
}

// A line FFmpeg logged on the decoder's thread while the decoder was at work
// (open, next and seek name it the reader of their thread).
void MediaDecoder::logLine(void* decoder, void* context, const char* format, va_list arguments)
{
    if (context && format)
        static_cast<MediaDecoder*>(decoder)->readLogLine(context, format, arguments);
}

// Only the lines of the source's own connection count: the source's byte
// reader is that connection (a playlist's segments come over others).
void MediaDecoder::readLogLine(void* context, const char* format, va_list arguments)
{
    if (!m_format || !m_format->pb || context != m_format->pb->opaque)
        return;
    if (!std::string_view(format).starts_with(kChunkHeadLine))
        return;
    char line[96];
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    if (length <= int(kChunkHeadLine.size()))
        return;
    unsigned long long size = 0;
    const char* digits = line + kChunkHeadLine.size();
    const char* end = line + std::min<int>(length, int(sizeof line) - 1);
    if (std::from_chars(digits, end, size).ec == std::errc())
        m_awaitingClosingChunk = size != 0;
}

// Every opening of the source goes through here: the source itself and all
// that a demuxer opens from it (playlists, segments, keys), so the whitelist,
// the peer check and the proxy decision reach them all. A redirect that
// FFmpeg's http follows is no opening of its own: it keeps the options of the
// address that was opened, the proxy decision among them, even when it leads
// to a host the app would reach the other way.
int MediaDecoder::openNested(AVFormatContext* format, AVIOContext** io, const char* url, int flags,
    AVDictionary** options)
{
    const auto* self = static_cast<MediaDecoder*>(format->opaque);
    const MediaSource& source = *self->m_source;
    if (source.kind() == MediaSource::Kind::File && !source.allowsNestedFile(url))
        return AVERROR(EPERM);
    AVDictionary* local = nullptr;
    AVDictionary** used = options ? options : &local;
    if (source.kind() == MediaSource::Kind::Network) {
        const std::optional<QByteArray> proxy = proxyOptionFor(url);
        if (!proxy)
            return AVERROR(EPROTONOSUPPORT);
        av_dict_set(used, "tls_verify", "1", 0);
        av_dict_set(used, "http_proxy", proxy->constData(), 0);
    }
    const int result = self->m_defaultOpen(format, io, url, flags, used);
    av_dict_free(&local);
    return result;
}

bool MediaDecoder::open(const MediaSource& source, MediaStreams streams)
{
    if (m_format)
        return false;
    const FfmpegLogReading reading(&logLine, this);
    m_format = avformat_alloc_context();
    if (!m_format)
        return false;
    m_format->interrupt_callback.callback = &interruptCallback;
    m_format->interrupt_callback.opaque = this;
    m_format->opaque = this;
    m_source = source;
    m_defaultOpen = m_format->io_open;
    m_format->io_open = &openNested;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", source.protocolWhitelist(), 0);
    // On failure the context is freed and m_format is null again.
    const int opened = avformat_open_input(&m_format, source.url().constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0 || avformat_find_stream_info(m_format, nullptr) < 0)
        return false;
    m_startUs = m_format->start_time != AV_NOPTS_VALUE ? m_format->start_time : 0;

    openStream(m_audio, AVMEDIA_TYPE_AUDIO);
    if (streams == MediaStreams::AudioAndVideo)
        openStream(m_video, AVMEDIA_TYPE_VIDEO);
    if (!hasAudio() && !hasVideo())
        return false;
    for (unsigned index = 0; index < m_format->nb_streams; ++index) {
        AVStream* stream = m_format->streams[index];
        if (stream != m_audio.stream && stream != m_video.stream)
            stream->discard = AVDISCARD_ALL;
    }
    if (hasAudio()) {
        m_sampleRate = m_audio.context->sample_rate > 0 ? m_audio.context->sample_rate : kFallbackSampleRate;
        m_channels = m_audio.context->ch_layout.nb_channels == 1 ? 1 : 2;
    }
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    return m_packet && m_frame;
}

bool MediaDecoder::openStream(Decoder& decoder, int mediaType)
{
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(m_format, AVMediaType(mediaType), -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return false;
    AVStream* stream = m_format->streams[index];
    // A sound file's cover picture is no video.
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
        return false;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return false;
    context->pkt_timebase = stream->time_base;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return false;
    }
    decoder.stream = stream;
    decoder.context = context;
    return true;
}

qint64 MediaDecoder::durationUs() const
{
    if (!m_format || m_format->duration == AV_NOPTS_VALUE || m_format->duration <= 0)
        return 0;
    return m_format->duration;
}

QSize MediaDecoder::videoSize() const
{
    if (!hasVideo())
        return {};
    return QSize(m_video.context->width, m_video.context->height);
}

std::optional<MediaDecoder::Piece> MediaDecoder::next()
{
    const FfmpegLogReading reading(&logLine, this);
    while (m_format && m_packet && !(m_interrupted && m_interrupted())) {
        if (m_receiving) {
            Decoder& decoder = *m_receiving;
            if (receive(decoder) == 0) {
                if (auto piece = pieceFromFrame(decoder))
                    return piece;
                continue;
            }
            // It wants the next packet (or dropped a broken one).
            m_receiving = nullptr;
            continue;
        }
        if (m_endOfInput)
            return drain();
        // The end, a read error and an interruption all end the input here;
        // only the first is the media's end.
        if (const int read = av_read_frame(m_format, m_packet); read < 0) {
            m_endOfInput = true;
            m_readFailed = !isEndOfInput(read) && !(m_interrupted && m_interrupted());
            continue;
        }
        Decoder* decoder = nullptr;
        if (m_audio.stream && m_packet->stream_index == m_audio.stream->index)
            decoder = &m_audio;
        else if (m_video.stream && m_packet->stream_index == m_video.stream->index)
            decoder = &m_video;
        if (decoder && avcodec_send_packet(decoder->context, m_packet) >= 0)
            m_receiving = decoder;
        av_packet_unref(m_packet);
    }
    return std::nullopt;
}

// A demuxer that meets a broken connection or a failed read often says no
// more than "end of file"; the byte reader beneath it keeps the error. A
// chunked answer cut short leaves no error: it ended without its closing
// chunk. An answer with a length is no chunked one; the chunks seen were
// those of an answer before it (the source was asked again for another place).
bool MediaDecoder::isEndOfInput(int readResult) const
{
    if (readResult != AVERROR_EOF)
        return false;
    AVIOContext* io = m_format->pb;
    if (!io)
        return true;
    if (m_awaitingClosingChunk && avio_size(io) < 0)
        return false;
    return io->error >= 0 || io->error == AVERROR_EOF;
}

int MediaDecoder::receive(Decoder& decoder)
{
    return avcodec_receive_frame(decoder.context, m_frame);
}

std::optional<MediaDecoder::Piece> MediaDecoder::drain()
{
    for (Decoder* decoder : { &m_audio, &m_video }) {
        if (!decoder->context || decoder->drained)
            continue;
        if (!decoder->flushSent) {
            avcodec_send_packet(decoder->context, nullptr);
            decoder->flushSent = true;
        }
        while (!decoder->drained) {
            if (receive(*decoder) != 0) {
                decoder->drained = true;
                break;
            }
            if (auto piece = pieceFromFrame(*decoder))
                return piece;
        }
    }
    return std::nullopt;
}

std::optional<MediaDecoder::Piece> MediaDecoder::pieceFromFrame(Decoder& decoder)
{
    std::optional<Piece> piece = &decoder == &m_audio ? audioPiece(decoder) : videoPiece(decoder);
    av_frame_unref(m_frame);
    return piece;
}

qint64 MediaDecoder::frameStartUs(const Decoder& decoder) const
{
    const int64_t timestamp = m_frame->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        return decoder.nextStartUs;
    return toMicroseconds(timestamp, decoder.stream->time_base) - m_startUs;
}

bool MediaDecoder::configureResampler()
{
    const AVChannelLayout& layout = m_frame->ch_layout;
    const ResamplerInput input { m_frame->format, m_frame->sample_rate, layout.nb_channels,
        layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0 };
    if (m_resampler && input == m_resamplerInput)
        return true;
    swr_free(&m_resampler);
    AVChannelLayout in {};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, layout.nb_channels);
    else if (av_channel_layout_copy(&in, &layout) < 0)
        return false;
    AVChannelLayout out {};
    av_channel_layout_default(&out, m_channels);
    const int made = swr_alloc_set_opts2(&m_resampler, &out, AV_SAMPLE_FMT_S16, m_sampleRate, &in,
        AVSampleFormat(m_frame->format), m_frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (made < 0 || swr_init(m_resampler) < 0) {
        swr_free(&m_resampler);
        return false;
    }
    m_resamplerInput = input;
    return true;
}

std::optional<MediaDecoder::Piece> MediaDecoder::audioPiece(Decoder& decoder)
{
    if (m_frame->nb_samples <= 0 || m_frame->sample_rate <= 0 || !configureResampler())
        return std::nullopt;
    const int capacity = swr_get_out_samples(m_resampler, m_frame->nb_samples);
    if (capacity <= 0)
        return std::nullopt;
    Piece piece;
    piece.kind = Piece::Kind::Audio;
    piece.pcm = QByteArray(qsizetype(capacity) * bytesPerFrame(), Qt::Uninitialized);
    auto* out = reinterpret_cast<uint8_t*>(piece.pcm.data());
    const int converted = swr_convert(m_resampler, &out, capacity,
        const_cast<const uint8_t**>(m_frame->extended_data), m_frame->nb_samples);
    if (converted <= 0)
        return std::nullopt;
    piece.pcm.truncate(qsizetype(converted) * bytesPerFrame());
    piece.startUs = frameStartUs(decoder);
    piece.durationUs = qint64(converted) * 1000000 / m_sampleRate;
    decoder.nextStartUs = piece.endUs();
    return piece;
}

std::optional<MediaDecoder::Piece> MediaDecoder::videoPiece(Decoder& decoder)
{
    const int width = m_frame->width;
    const int height = m_frame->height;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    m_scaler = sws_getCachedContext(m_scaler, width, height, AVPixelFormat(m_frame->format), width, height,
        AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return std::nullopt;
    Piece piece;
    piece.kind = Piece::Kind::Video;
    piece.picture = QImage(width, height, QImage::Format_RGB32);
    if (piece.picture.isNull())
        return std::nullopt;
    uint8_t* planes[4] = { piece.picture.bits(), nullptr, nullptr, nullptr };
    const int strides[4] = { int(piece.picture.bytesPerLine()), 0, 0, 0 };
    sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, height, planes, strides);
    piece.startUs = frameStartUs(decoder);
    if (m_frame->pkt_duration > 0)
        piece.durationUs = toMicroseconds(m_frame->pkt_duration, decoder.stream->time_base);
    else if (decoder.stream->avg_frame_rate.num > 0 && decoder.stream->avg_frame_rate.den > 0)
        piece.durationUs = toMicroseconds(1, av_inv_q(decoder.stream->avg_frame_rate));
    else
        piece.durationUs = kDefaultFrameUs;
    decoder.nextStartUs = piece.endUs();
    return piece;
}

bool MediaDecoder::seek(qint64 us)
{
    const FfmpegLogReading reading(&logLine, this);
    if (!m_format || av_seek_frame(m_format, -1, us + m_startUs, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    for (Decoder* decoder : { &m_audio, &m_video }) {
        if (!decoder->context)
            continue;
        avcodec_flush_buffers(decoder->context);
        decoder->flushSent = false;
        decoder->drained = false;
        decoder->nextStartUs = us;
    }
    m_receiving = nullptr;
    m_endOfInput = false;
    m_readFailed = false;
    // A rate conversion may still hold samples of the old place.
    swr_free(&m_resampler);
    return true;
}
