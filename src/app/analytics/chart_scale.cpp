#include "app/analytics/chart_scale.h"

#include <algorithm>
#include <cmath>

namespace vendello::app {

namespace {

constexpr double kHeadroom = 1.08;
constexpr int kTicks = 5;

// Decimals needed for `step` in units of `unit` to read as a whole number of tenths or
// hundredths; 0 for whole steps.
int decimals_for(double step, double unit) {
    const double scaled = step / unit;
    for (int d = 0; d < 2; ++d) {
        const double shifted = scaled * std::pow(10.0, d);
        if (std::fabs(shifted - std::round(shifted)) < 1e-6) {
            return d;
        }
    }
    return 2;
}

QString trimmed_number(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

}  // namespace

NiceScale nice_scale(double value) {
    const double raw = std::max(value, 1.0) * kHeadroom;
    const double rough = raw / kTicks;
    const double base = std::pow(10.0, std::floor(std::log10(rough)));
    const double ratio = rough / base;
    const double step = (ratio <= 1 ? 1 : ratio <= 2 ? 2 : ratio <= 5 ? 5 : 10) * base;
    // A hair under a whole multiple (float noise) still counts as reaching it.
    const double bound = std::ceil(raw / step - 1e-9) * step;
    return {bound, step};
}

std::vector<double> nice_ticks(double bound) {
    const NiceScale scale = nice_scale(bound / kHeadroom);
    std::vector<double> ticks;
    for (int i = 0;; ++i) {
        const double tick = i * scale.step;
        if (tick > bound * 1.001) {
            break;
        }
        ticks.push_back(tick);
        if (tick >= bound) {
            break;
        }
    }
    if (ticks.empty()) {
        ticks = {0, bound};
    }
    return ticks;
}

std::vector<double> even_ticks(double bound) {
    std::vector<double> ticks;
    for (int i = 0; i < kTicks; ++i) {
        ticks.push_back(bound * i / (kTicks - 1));
    }
    return ticks;
}

QString axis_label(double value, double step) {
    const double size = std::fabs(value);
    if (size >= 1'000'000) {
        return trimmed_number(value / 1'000'000, std::max(1, decimals_for(step, 1'000'000))) +
               QStringLiteral(" млн ₽");
    }
    if (size >= 1000) {
        const double thousands = value / 1000;
        const int own = std::fabs(thousands - std::round(thousands)) < 0.05 ? 0 : 1;
        return trimmed_number(thousands, std::max(own, decimals_for(step, 1000))) +
               QStringLiteral(" тыс ₽");
    }
    return trimmed_number(value, decimals_for(step, 1)) + QStringLiteral(" ₽");
}

std::vector<double> resample(const std::vector<double>& series, int n) {
    if (n <= 0) {
        return {};
    }
    const int m = static_cast<int>(series.size());
    if (m == 0) {
        return std::vector<double>(n, 0.0);
    }
    if (m == n) {
        return series;
    }
    if (m == 1 || n == 1) {
        return std::vector<double>(n, series.front());
    }
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) * (m - 1) / (n - 1);
        const int low = std::min(static_cast<int>(std::floor(at)), m - 2);
        const double share = at - low;
        out[i] = series[low] * (1 - share) + series[low + 1] * share;
    }
    return out;
}

}  // namespace vendello::app
