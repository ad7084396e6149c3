#pragma once

// The turnover chart's y axis: a "nice" upper bound with round steps, the ticks drawn under
// the curve and their labels, and stretching a series to a new number of points.

#include <QString>

#include <vector>

namespace vendello::app {

struct NiceScale {
    double bound = 1;
    double step = 1;
};

// max(v, 1) with 8 % headroom, up to the next multiple of a 1, 2 or 5 step (5 ticks).
NiceScale nice_scale(double value);
// 0, step, 2·step … up to the bound of the nice scale of bound / 1.08, kept within `bound`.
std::vector<double> nice_ticks(double bound);
// Five even steps from 0 to `bound`, drawn while the bound moves.
std::vector<double> even_ticks(double bound);

// "2.5 млн ₽", "1.5 тыс ₽", "2 тыс ₽", "500 ₽"; `step` is the distance between the
// ticks, and a label shows as many decimals (up to two) as the step needs to tell ticks apart: "0.5
// ₽", not "0 ₽".
QString axis_label(double value, double step);

// Point i of n takes the old series at position i × (m − 1) / (n − 1).
std::vector<double> resample(const std::vector<double>& series, int n);

}  // namespace vendello::app
