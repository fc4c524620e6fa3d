/*
 * Registers the platform, game and app components before running the benchmarks the command line
 * selects; an unrecognized argument ends it with code 1.
 */
#include <benchmark/benchmark.h>

#include "app/app_components.h"
#include "flow/game_components.h"
#include "platform/engine/platform_components.h"

int main(int argc, char** argv) {
  vn::RegisterPlatformComponents();
  RegisterGameComponents();
  app::RegisterAppComponents();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
