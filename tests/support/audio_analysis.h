#pragma once
// Measures on sampled sound for tests: level over a stretch of time, a clip found in a longer
// recording, and a coarse spectro-temporal fingerprint to tell sounds apart.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace test {

inline std::vector<float> toFloat(const std::vector<int16_t>& s) {
    std::vector<float> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<float>(s[i]) / 32768.0f;
    return out;
}

// Linear interpolation to another sample rate.
inline std::vector<float> resampled(const std::vector<float>& s, int from, int to) {
    if (s.empty() || from == to) return s;
    const size_t n = s.size() * static_cast<size_t>(to) / static_cast<size_t>(from);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) * from / to;
        const auto a = static_cast<size_t>(x);
        const double f = x - static_cast<double>(a);
        const float next = a + 1 < s.size() ? s[a + 1] : s[a];
        out[i] = static_cast<float>(s[a] * (1.0 - f) + next * f);
    }
    return out;
}

// The largest magnitude over [from, to) seconds.
inline float peak(const std::vector<float>& s, int rate, double from, double to) {
    float p = 0.0f;
    const auto a = static_cast<size_t>(std::max(0.0, from) * rate);
    const auto b = std::min(s.size(), static_cast<size_t>(std::max(0.0, to) * rate));
    for (size_t i = a; i < b; ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

// Correlation of `clip` with `mix` placed at sample `at`, over the clip's first `length` samples:
// 1 for the same shape at any loudness.
inline double correlation(const std::vector<float>& mix, size_t at, const std::vector<float>& clip, size_t length) {
    length = std::min({length, clip.size(), mix.size() > at ? mix.size() - at : 0});
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < length; ++i) {
        ab += static_cast<double>(mix[at + i]) * clip[i];
        aa += static_cast<double>(mix[at + i]) * mix[at + i];
        bb += static_cast<double>(clip[i]) * clip[i];
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

struct Found {
    double seconds = -1.0;     // where the clip starts in the mix
    double correlation = 0.0;  // over the whole clip, at that place
};

// Where `clip` (at the mix's rate) best matches `mix` when started within [from, to] seconds.
inline Found findClip(const std::vector<float>& mix, int rate, const std::vector<float>& clip, double from, double to) {
    const size_t probe = std::min(clip.size(), static_cast<size_t>(rate / 20));  // 50 ms find the place
    Found best;
    size_t bestAt = 0;
    for (auto at = static_cast<size_t>(std::max(0.0, from) * rate); at <= static_cast<size_t>(to * rate); ++at) {
        const double c = correlation(mix, at, clip, probe);
        if (c > best.correlation) best.correlation = c, bestAt = at;
    }
    if (best.correlation <= 0.0) return {};
    return {static_cast<double>(bestAt) / rate, correlation(mix, bestAt, clip, clip.size())};
}

// Pearson correlation of two series: 1 for the same shape, near 0 for unrelated ones.
inline double correlationOf(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = std::min(a.size(), b.size());
    if (n == 0) return 0.0;
    double ma = 0.0, mb = 0.0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= static_cast<double>(n), mb /= static_cast<double>(n);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i)
        ab += (a[i] - ma) * (b[i] - mb), aa += (a[i] - ma) * (a[i] - ma), bb += (b[i] - mb) * (b[i] - mb);
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// What a listener tells sounds apart by: timbre (the spectrum over the time the sound is heard,
// in 24 bands from 60 Hz to 9.6 kHz, decibels), rhythm (loudness every 20 ms over the first
// second) and length (until the level stays below 1% of full scale).
struct SoundTraits {
    std::vector<double> spectrum;
    std::vector<double> envelope;
    double seconds = 0.0;
};

inline SoundTraits traitsOf(const std::vector<float>& s, int rate) {
    SoundTraits t;
    const size_t step = static_cast<size_t>(rate / 50);
    for (size_t at = 0; at < static_cast<size_t>(rate); at += step) {
        double sum = 0.0;
        for (size_t i = at; i < at + step; ++i) sum += i < s.size() ? static_cast<double>(s[i]) * s[i] : 0.0;
        t.envelope.push_back(std::sqrt(sum / static_cast<double>(step)));
    }
    for (size_t i = s.size(); i-- > 0;)
        if (std::abs(s[i]) > 0.01f) {
            t.seconds = static_cast<double>(i + 1) / rate;
            break;
        }
    constexpr int kBands = 24;
    for (int band = 0; band < kBands; ++band) {
        // A two-pole band-pass (constant peak gain) at the band's centre, Q 2.
        const double hz = 60.0 * std::pow(160.0, (band + 0.5) / kBands);
        const double w = 2.0 * std::numbers::pi * hz / rate, alpha = std::sin(w) / (2.0 * 2.0);
        const double a0 = 1.0 + alpha, b0 = alpha / a0, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0, energy = 0.0;
        const size_t heard = static_cast<size_t>(t.seconds * rate);
        for (size_t i = 0; i < heard; ++i) {
            const double x = s[i];
            const double y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            energy += y * y;
        }
        t.spectrum.push_back(10.0 * std::log10(energy / static_cast<double>(std::max<size_t>(heard, 1)) + 1e-12));
    }
    return t;
}

// Told apart by ear: a different timbre or rhythm, or a length a third longer or more.
inline bool distinct(const SoundTraits& a, const SoundTraits& b) {
    const double longer = std::max(a.seconds, b.seconds), shorter = std::min(a.seconds, b.seconds);
    return correlationOf(a.spectrum, b.spectrum) < 0.8 || correlationOf(a.envelope, b.envelope) < 0.8 ||
           longer > 1.33 * shorter;
}

}  // namespace test
