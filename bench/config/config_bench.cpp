#include <benchmark/benchmark.h>

#include <string>

#include "config/item_shop_config.h"

namespace {

// A shop file of `rows` rows, shaped like the game's: a header, a comment, mixed int, text and bool columns.
std::string ShopText(int rows) {
  std::string text = "ID\tNAME\tVIEW\tPIRCE\tADS\tID_ARCHIEVEMENT\tINDEX_DAILYREWARD\tOWNED_FROM_START\n// generated\n";
  for (int i = 1; i <= rows; ++i) {
    std::string n = std::to_string(i);
    text += n + "\tball_" + n + "\tview_" + n + "\t" + std::to_string(i % 40) + "\t" + (i % 7 == 0 ? "true" : "false") +
            "\t" + std::to_string(i % 11 - 1) + "\t" + std::to_string(i % 5) + "\t" + (i == 1 ? "true" : "false") +
            "\r\n";
  }
  return text;
}

void BM_LoadShop10000Rows(benchmark::State& state) {
  const std::string text = ShopText(10000);
  for (auto _ : state) {
    ItemShopConfig table;
    table.LoadFromString(text);
    benchmark::DoNotOptimize(table.count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadShop10000Rows)->Unit(benchmark::kMillisecond);

void BM_ShopGetItem(benchmark::State& state) {
  ItemShopConfig table;
  table.LoadFromString(ShopText(10000));
  int id = 1;
  for (auto _ : state) {
    auto row = table.GetItem(id);
    benchmark::DoNotOptimize(row.get());
    id = id % 10000 + 7;  // walks the keys without a pattern the cache could learn at once
  }
}
BENCHMARK(BM_ShopGetItem);

}  // namespace
