// Whole frames: a typical play frame, the stress frame, the game logic alone, and loading.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

#include "bench_world.h"
#include "enemies/enemies.h"
#include "platform/internal.h"
#include "player/pools.h"

namespace {

// A typical floor under random play, one frame per iteration, drawing included.
void TypicalPlayFrame(benchmark::State& state) {
    bench::enterFloor("001", 1);
    for (int k = 0; k < 120; ++k) bench::playOneFrame();
    for (auto _ : state) bench::playOneFrame();
}
BENCHMARK(TypicalPlayFrame)->Unit(benchmark::kMicrosecond);

// 64 enemies, the enemy bullet pool full, every effect slot busy, darkness on.
void StressFrame(benchmark::State& state, bool drawing) {
    bench::enterFloor("002", 3);
    platform::detail::setDrawing(drawing);
    double enemies = 0, bullets = 0, effects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::keepStressFull();
        enemies += liveEnemyCount;
        bullets += enemyBulletCount;
        effects += effectCount;
        state.ResumeTiming();
        bench::playOneFrame();
    }
    platform::detail::setDrawing(true);
    const double n = static_cast<double>(state.iterations());
    state.counters["enemies"] = enemies / n;
    state.counters["bullets"] = bullets / n;
    state.counters["effects"] = effects / n;
}
void StressPlayFrame(benchmark::State& state) { StressFrame(state, true); }
void StressGameLogic(benchmark::State& state) { StressFrame(state, false); }
BENCHMARK(StressPlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(StressGameLogic)->Unit(benchmark::kMicrosecond);

// The typical floor's game logic alone.
void TypicalGameLogic(benchmark::State& state) {
    bench::enterFloor("001", 1);
    platform::detail::setDrawing(false);
    for (int k = 0; k < 120; ++k) bench::playOneFrame();
    for (auto _ : state) bench::playOneFrame();
    platform::detail::setDrawing(true);
}
BENCHMARK(TypicalGameLogic)->Unit(benchmark::kMicrosecond);

// Loading: the platform, every picture table, sound and enemy template (no logo, no fades).
void StartUpLoading(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        bench::stopGame();
        state.ResumeTiming();
        if (!bench::startGame()) state.SkipWithError("the benchmark world is missing");
    }
}
BENCHMARK(StartUpLoading)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!bench::startGame()) {
        std::fprintf(stderr, "milteq-bench: no pictures in %s (build with MILTEQ_ASSETS=ON)\n",
                     bench::worldFolder().c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::stopGame();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the benchmarks (every picture, the stress floor): %ld MB\n",
                usage.ru_maxrss / 1024);
    return 0;
}
