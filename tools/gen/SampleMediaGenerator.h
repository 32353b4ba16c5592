// The sample set's sounds and video, made here with FFmpeg's encoders so the
// set needs no media files of its own: three short tunes "sound1.mp3" to
// "sound3.mp3" (MP3, the sound player's format), the clip "clip.mp4" (H.264
// pictures and an AAC tune, its index first so that it plays while it
// downloads) and the pictures of the sound player's buttons "player_*.png".
// Tests and the benchmark make their own sounds of any length the same way.
#pragma once

#include <QString>
#include <QStringList>

#include <span>

// One note of a tune: its pitch in hertz (0 is a rest) and its length.
struct Tone {
    double frequency;
    int milliseconds;
};

// Writes the tones one after another as an MP3 file (mono) at the given rate.
// Raises std::runtime_error when the file cannot be made.
void writeToneSound(const QString& path, std::span<const Tone> tones, int sampleRate = 44100);
// Writes the tones as a bare MP3 stream at a constant bit rate: no tag and no
// header that states its length, so that a reader can only estimate the
// length from the bit rate. Two such streams joined make one MP3.
void writeBareToneSound(const QString& path, std::span<const Tone> tones, int bitRate, int sampleRate = 44100);
// Writes a tune of `seconds` seconds (a scale, over and over).
void writeScaleSound(const QString& path, int seconds, int sampleRate = 44100);
// Writes a tune of `seconds` seconds as AAC in an MPEG-4 file (".m4a") with
// its index after the sound, as a muxer writes it by default: a reader must
// jump back from the index to the sound. Raises std::runtime_error when the
// file cannot be made.
void writeIndexLastSound(const QString& path, int seconds);
// The same tune with its index before the sound, so that it plays as it
// arrives over a connection that cannot jump back.
void writeIndexFirstSound(const QString& path, int seconds);
// Writes a clip of `seconds` seconds: a moving picture at 25 frames a second
// (320 by 180) with a tune. Raises std::runtime_error when it cannot be made.
void writeSampleClip(const QString& path, int seconds);

void generateSampleMedia(const QString& outDir);
