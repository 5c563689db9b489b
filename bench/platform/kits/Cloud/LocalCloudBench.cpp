// The local cloud's hot paths, with the figures they must reach:
//   a document write while one listener follows the collection: at most 1 ms each;
//   a listener's first snapshot of a 100-document collection: at most 2 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/tasks/FrameLoop.h"

namespace {

using namespace Qor::Platform;
using namespace Qor::Platform::Kits::Cloud;

struct BenchCloud {
    BenchCloud() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qor-cloud-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        cloud = std::make_unique<LocalCloud>(folder / "cloud.db", loop.Dispatcher());
    }
    ~BenchCloud() {
        cloud.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Tasks::FrameLoop loop;
    std::filesystem::path folder;
    std::unique_ptr<LocalCloud> cloud;
};

// 1,000 writes of one 10-field document each, every write's change delivered to the listener at
// the next frame; the time is that of the 1,000 writes (1 s at most), frames' deliveries included.
void BM_DocumentWriteWithListener(benchmark::State& state) {
    BenchCloud bench;
    auto collection = bench.cloud->ServerDocuments().Collection("inbox");
    std::size_t delivered = 0;
    auto registration = collection.Listen(
        [&](const QuerySnapshot& snapshot) { delivered += snapshot.Changes.size(); });
    bench.loop.RunFrame(0.016f);
    CloudFields fields;
    for (int field = 0; field < 10; ++field)
        fields.Set("field" + std::to_string(field), "value of field");
    for (auto _ : state) {
        for (int n = 0; n < 1000; ++n) {
            fields.Set("n", n);
            auto write = collection.Document("doc" + std::to_string(n % 100)).SetAsync(fields);
            benchmark::DoNotOptimize(write.IsCompleted());
            bench.loop.RunFrame(0.016f);
        }
    }
    registration.Stop();
    state.SetItemsProcessed(state.iterations() * 1000);
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_DocumentWriteWithListener)->Unit(benchmark::kMillisecond);

// A new listener on a 100-document collection until its first snapshot has been delivered.
void BM_ListenerSnapshotOf100Documents(benchmark::State& state) {
    BenchCloud bench;
    auto collection = bench.cloud->ServerDocuments().Collection("inbox");
    for (int n = 0; n < 100; ++n) {
        auto write = collection.Document("doc" + std::to_string(n))
                         .SetAsync({{"type", "gift"},
                                    {"isRead", false},
                                    {"subject", "A present"},
                                    {"body", "Something for you"},
                                    {"items", CloudArray{"gold", 100}}});
        benchmark::DoNotOptimize(write.IsCompleted());
    }
    for (auto _ : state) {
        std::size_t documents = 0;
        auto registration = collection.Listen(
            [&](const QuerySnapshot& snapshot) { documents = snapshot.Changes.size(); });
        bench.loop.RunFrame(0.016f);
        registration.Stop();
        if (documents != 100) state.SkipWithError("the snapshot missed documents");
    }
}
BENCHMARK(BM_ListenerSnapshotOf100Documents)->Unit(benchmark::kMicrosecond);

}  // namespace
