// The turnover chart's axis: nice bounds, ticks, their labels, resampled series, and the
// ticks the chart paints once its animation ends.
#include <gtest/gtest.h>

#include "app/analytics/chart_scale.h"
#include "app/analytics/sales_chart.h"
#include "app/app_test_support.h"
#include "app/async_calls.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

TEST(ChartScaleTest, NiceBounds) {
    const struct {
        double value, bound, step;
    } cases[] = {{0, 1.5, 0.5},     {1, 1.5, 0.5},      {1000, 1500, 500},
                 {1150, 1500, 500}, {4600, 5000, 1000}, {92'000, 100'000, 20'000}};
    for (const auto& c : cases) {
        const NiceScale scale = nice_scale(c.value);
        EXPECT_DOUBLE_EQ(scale.bound, c.bound) << c.value;
        EXPECT_DOUBLE_EQ(scale.step, c.step) << c.value;
    }
    EXPECT_EQ(nice_ticks(1.5), (std::vector<double>{0, 0.5, 1, 1.5}));
    EXPECT_EQ(nice_ticks(1500), (std::vector<double>{0, 500, 1000, 1500}));
    EXPECT_EQ(even_ticks(2), (std::vector<double>{0, 0.5, 1, 1.5, 2}));
}

TEST(ChartScaleTest, AxisLabelsShowThePrecisionTheStepNeeds) {
    const struct {
        double value, step;
        const char* text;
    } cases[] = {
        {2'500'000, 500'000, "2.5 млн ₽"},
        {3'000'000, 1'000'000, "3 млн ₽"},
        {1'250'000, 250'000, "1.25 млн ₽"},
        {1500, 500, "1.5 тыс ₽"},
        {2000, 500, "2 тыс ₽"},
        {500, 100, "500 ₽"},
        {0, 0.5, "0 ₽"},
        {0.5, 0.5, "0.5 ₽"},
        {1, 0.5, "1 ₽"},
        {1.5, 0.5, "1.5 ₽"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(axis_label(c.value, c.step), QString::fromUtf8(c.text)) << c.value;
    }
}

TEST(ChartScaleTest, Resampling) {
    EXPECT_TRUE(resample({1, 2}, 0).empty());
    EXPECT_EQ(resample({}, 3), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(resample({4}, 3), (std::vector<double>{4, 4, 4}));
    EXPECT_EQ(resample({1, 2, 3}, 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(resample({0, 10}, 5), (std::vector<double>{0, 2.5, 5, 7.5, 10}));
    EXPECT_EQ(resample({0, 6, 0}, 2), (std::vector<double>{0, 0}));
}

class SalesChartTest : public AppTest {};

TEST_F(SalesChartTest, ZerosWithGoalOneSettleOnHalfSteps) {
    SalesChart chart;
    chart.resize(600, 320);
    EXPECT_FALSE(chart.has_data());
    chart.set_data({"Пн", "Вт", "Ср"}, {0, 0, 0}, 1.0);
    EXPECT_TRUE(chart.animating());
    EXPECT_EQ(chart.ticks().size(), 5u);  // even steps while it moves
    ASSERT_TRUE(wait_until([&] { return !chart.animating(); }, 3000));
    EXPECT_DOUBLE_EQ(chart.bound(), 1.5);
    EXPECT_EQ(chart.ticks(), (std::vector<double>{0, 0.5, 1, 1.5}));
    EXPECT_EQ(chart.tick_labels(), (QStringList{"0 ₽", "0.5 ₽", "1 ₽", "1.5 ₽"}));
}

TEST_F(SalesChartTest, NewDataStartsFromTheOldCurveStretched) {
    SalesChart chart;
    chart.set_data({}, {0, 700}, 800);
    ASSERT_TRUE(wait_until([&] { return !chart.animating(); }, 3000));
    chart.set_data({}, std::vector<double>(5, 100.0), 200);
    // The first frame is the old curve over the new number of points.
    EXPECT_EQ(chart.shown_values(), (std::vector<double>{0, 175, 350, 525, 700}));
    ASSERT_TRUE(wait_until([&] { return !chart.animating(); }, 3000));
    EXPECT_EQ(chart.shown_values(), std::vector<double>(5, 100.0));
}

}  // namespace
}  // namespace vendello::test
