// Decoding a 60 s MP3 to PCM: the media engine's worker (FFmpeg on the
// engine's own thread, each piece resampled to 16-bit stereo, posted to the
// main loop and handed back there) against FFmpeg's own decode loop over the
// same file in the same process (avcodec send/receive, the frames left as the
// decoder gives them). The engine's decoder is also timed alone, on the
// calling thread, to tell its decoding from the hand-over between threads.
// It prints the ratio decoder / FFmpeg, then last the ratio engine / FFmpeg.

#include "gen/SampleMediaGenerator.h"
#include "platform/MediaSource.h"
#include "platform/PlatformPaths.h"
#include "platform/media/MediaDecoder.h"
#include "platform/media/MediaWorker.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

constexpr int kSeconds = 60;
const char* const kFileName = "minute.mp3";

QString s_path;

void BM_MediaEngine(benchmark::State& state)
{
    const std::optional<MediaSource> source = MediaSource::resolve(QString::fromLatin1(kFileName));
    if (!source) {
        state.SkipWithError("the sound is not where the media rules open files");
        return;
    }
    int64_t bytes = 0;
    for (auto _ : state) {
        QEventLoop loop;
        MediaWorker* worker = nullptr;
        const char* failure = nullptr;
        MediaWorker running(*source, MediaStreams::Audio, &loop, [&](MediaWorker::Report report) {
            switch (report.kind) {
            case MediaWorker::Report::Kind::Pieces:
                for (const MediaDecoder::Piece& piece : report.pieces) {
                    bytes += piece.pcm.size();
                    worker->release(piece);
                }
                return;
            case MediaWorker::Report::Kind::OpenFailed:
                failure = "the engine could not open the sound";
                loop.quit();
                return;
            case MediaWorker::Report::Kind::ReadFailed:
                failure = "the engine could not read the sound to its end";
                loop.quit();
                return;
            case MediaWorker::Report::Kind::End:
                loop.quit();
                return;
            case MediaWorker::Report::Kind::Opened:
                return;
            }
        });
        worker = &running;
        loop.exec();
        if (failure) {
            state.SkipWithError(failure);
            return;
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kSeconds);
}
BENCHMARK(BM_MediaEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MediaDecoder(benchmark::State& state)
{
    const std::optional<MediaSource> source = MediaSource::resolve(QString::fromLatin1(kFileName));
    int64_t bytes = 0;
    for (auto _ : state) {
        MediaDecoder decoder([] { return false; });
        if (!source || !decoder.open(*source, MediaStreams::Audio)) {
            state.SkipWithError("the decoder could not open the sound");
            return;
        }
        while (auto piece = decoder.next())
            bytes += piece->pcm.size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kSeconds);
}
BENCHMARK(BM_MediaDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FFmpegDecodeLoop(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(s_path);
    int64_t samples = 0;
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, path.constData(), nullptr, nullptr) < 0
            || avformat_find_stream_info(format, nullptr) < 0) {
            avformat_close_input(&format);
            state.SkipWithError("FFmpeg could not open the sound");
            return;
        }
        const AVCodec* codec = nullptr;
        const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (stream < 0 || !decoder || avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) < 0
            || avcodec_open2(decoder, codec, nullptr) < 0) {
            avcodec_free_context(&decoder);
            avformat_close_input(&format);
            state.SkipWithError("FFmpeg could not decode the sound");
            return;
        }
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0) {
                while (avcodec_receive_frame(decoder, frame) >= 0)
                    samples += frame->nb_samples;
            }
            av_packet_unref(packet);
        }
        avcodec_send_packet(decoder, nullptr);
        while (avcodec_receive_frame(decoder, frame) >= 0)
            samples += frame->nb_samples;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
    benchmark::DoNotOptimize(samples);
    state.SetItemsProcessed(state.iterations() * kSeconds);
}
BENCHMARK(BM_FFmpegDecodeLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    QTemporaryDir folder;
    s_path = folder.filePath(QString::fromLatin1(kFileName));
    writeScaleSound(s_path, kSeconds);
    PlatformPaths::instance().setResourcesDir(folder.path());
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        const PeerRatioReporter::Side peer { "BM_FFmpegDecodeLoop", "FFmpeg send/receive loop" };
        reporter.printRatio("decoding a 60 s MP3 to PCM, on one thread", { "BM_MediaDecoder", "engine's decoder" }, peer);
        reporter.printRatio("decoding a 60 s MP3 to PCM", { "BM_MediaEngine", "media engine" }, peer);
    });
}
