// Benchmarks of the Money amount's per-frame operations (add, multiply,
// compare) and of its text side (showing with "0.##", parsing stored text).
// Inputs cycle through a small table so that nothing folds to a constant.
#include "core/money.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

namespace {

using df::Money;

const std::array<Money, 8> kAmounts = {
    Money(1.5, 1),  Money(999.9),  Money(12.3, 28), Money(-2.5, 3),
    Money(7.77, 2), Money(640, 5), Money(0.25),     Money(1, 14),
};

void BM_MoneyAdd(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        Money r = kAmounts[i & 7] + kAmounts[(i + 3) & 7];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_MoneyAdd);

void BM_MoneyMultiply(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        Money r = kAmounts[i & 7] * kAmounts[(i + 5) & 7];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_MoneyMultiply);

void BM_MoneyCompare(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        bool r = kAmounts[i & 7] >= kAmounts[(i + 1) & 7];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_MoneyCompare);

void BM_MoneyToString(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        Money m = kAmounts[i & 7];
        benchmark::DoNotOptimize(m);
        auto text = m.ToString("0.##");
        benchmark::DoNotOptimize(text);
        ++i;
    }
}
BENCHMARK(BM_MoneyToString);

void BM_MoneyParse(benchmark::State& state) {
    const std::array<std::string_view, 2> texts = {"1.5 A", "12.3 AB"};
    std::size_t i = 0;
    for (auto _ : state) {
        std::string_view t = texts[i & 1];
        benchmark::DoNotOptimize(t);
        Money m = Money::Parse(t);
        benchmark::DoNotOptimize(m);
        ++i;
    }
}
BENCHMARK(BM_MoneyParse);

} // namespace
