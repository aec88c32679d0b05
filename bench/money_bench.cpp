// Benchmarks of the Money amount's per-frame operations (add, multiply,
// compare) and of its text side (showing with "0.##", parsing stored text).
// Inputs cycle through a small table so that nothing folds to a constant.
#include "core/money.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string_view>
#include <vector>

namespace {

using df::Money;

// The masks below use & 7 as a cheap modulo, so the table must keep exactly eight entries, or the
// masks must change with it.
const std::array<Money, 8> kAmounts = {
    Money(1.5, 1),  Money(999.9),  Money(12.3, 28), Money(-2.5, 3),
    Money(7.77, 2), Money(640, 5), Money(0.25),     Money(1, 14),
};

void BM_MoneyAdd(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        // The offset of 3 pairs each entry with a different one and wraps round: at i = 6 the
        // second index is 9 & 7 = 1, so 0.25 meets 999.9 and the sum passes 1000.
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
        // Handing over the operand as well makes the compiler treat its value as unknown, so the
        // formatting can't be worked out ahead of the loop.
        benchmark::DoNotOptimize(m);
        auto text = m.ToString("0.##");
        benchmark::DoNotOptimize(text);
        ++i;
    }
}
BENCHMARK(BM_MoneyToString);

void BM_MoneyParse(benchmark::State& state) {
    // Two entries, so i & 1 alternates between a one-letter and a two-letter unit.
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

// Random normal amounts across units 0..40, signs mixed, so that products fall
// on either side of 1000 and comparisons on either side of each other at random.
const std::vector<Money>& RandomAmounts() {
    // Built once, on the first call; the benchmarks fetch the reference before their loop, so
    // filling the table is never timed.
    static const std::vector<Money> v = [] {
        // The fixed seed gives every run of the same build the same amounts, which keeps results
        // comparable.
        std::mt19937_64 rng(3);
        std::uniform_real_distribution<double> mant(1.0, 1000.0);
        std::uniform_int_distribution<std::uint32_t> unit(0, 40);
        // A power of two, as the callers wrap their indices with & 4095.
        std::vector<Money> out(4096);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double m = mant(rng) * (rng() % 8 == 0 ? -1 : 1);
            out[i] = Money(m, unit(rng));
        }
        return out;
    }();
    return v;
}

void BM_MoneyMultiplyRandom(benchmark::State& state) {
    const auto& v = RandomAmounts();
    std::size_t i = 0;
    for (auto _ : state) {
        // The indices differ by 6i + 1, which is odd, so an amount never meets itself; at i = 600
        // the second is 4201 & 4095 = 105.
        Money r = v[i & 4095] * v[(i * 7 + 1) & 4095];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_MoneyMultiplyRandom);

void BM_MoneyCompareRandom(benchmark::State& state) {
    const auto& v = RandomAmounts();
    std::size_t i = 0;
    for (auto _ : state) {
        bool r = v[i & 4095] >= v[(i * 7 + 1) & 4095];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_MoneyCompareRandom);

void BM_MoneyToStringRandom(benchmark::State& state) {
    const auto& v = RandomAmounts();
    std::size_t i = 0;
    for (auto _ : state) {
        auto text = v[i & 4095].ToString("0.##");
        benchmark::DoNotOptimize(text);
        ++i;
    }
}
BENCHMARK(BM_MoneyToStringRandom);

} // namespace
