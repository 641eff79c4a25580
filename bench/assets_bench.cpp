// Start-up cost of the generated content: every sound and music clip, the world's textures and
// meshes, the interface pictures and a car model of every body type. Pictures are painted when
// first touched and the world's once per process: after the first iteration the world's
// materials come from that.
#include "platform/audio/audio_clip.hpp"
#include "scene/assets/assets.hpp"

#include <benchmark/benchmark.h>

namespace {

// Times the making of the game's sounds, textures, meshes and car models, first group by group and
// then as one total. The helpers each make a whole group and pass the results to DoNotOptimize,
// because nothing else uses them and the compiler could otherwise drop the work. The sound, mesh
// and car benchmarks call the same helpers as the combined one, so their figures can be compared.
// Meshes need the world materials first, which the mesh benchmark builds before its timed loop and
// the combined one builds inside it.
constexpr EnumCarsType kBodyTypes[] = {
    EnumCarsType::SEDAN,  EnumCarsType::HATCH_BACK, EnumCarsType::JEEP, EnumCarsType::OFF_ROAD,
    EnumCarsType::SPORTS, EnumCarsType::VAN,        EnumCarsType::BUS};

void MakeAllSounds() {
    for (const std::string& name : Assets::SoundClipNames())
        benchmark::DoNotOptimize(Assets::MakeSoundClip(name)->data());
}

void MakeWorld(const Assets::WorldMaterials& m) {
    benchmark::DoNotOptimize(Assets::MakeRoadSurface(m));
    benchmark::DoNotOptimize(Assets::MakeGround(m));
    benchmark::DoNotOptimize(Assets::MakeSkyDome(m));
    // Each side is a call of its own, so one pass makes two rails and two lamp posts.
    for (float side : {-1.0f, 1.0f}) {
        benchmark::DoNotOptimize(Assets::MakeGuardRail(m, side));
        benchmark::DoNotOptimize(Assets::MakeLampPost(m, side));
    }
    // Variants 0, 1 and 2 give three trees and three bushes a pass.
    for (int v = 0; v < 3; ++v) {
        benchmark::DoNotOptimize(Assets::MakeTree(m, v));
        benchmark::DoNotOptimize(Assets::MakeBush(m, v));
    }
    benchmark::DoNotOptimize(Assets::MakeMarkerPost(m));
}

void MakeAllCars() {
    for (EnumCarsType type : kBodyTypes) {
        // Every body type gets the same size, so the type is the only input that changes between
        // calls.
        benchmark::DoNotOptimize(Assets::MakeCarModel(type, {1.9f, 1.5f, 4.5f}));
        benchmark::DoNotOptimize(Assets::MakeCarMaterials(Color(0.8f, 0.1f, 0.1f, 1)));
    }
}

void BM_AllSoundClips(benchmark::State& state) {
    for (auto _ : state)
        MakeAllSounds();
}
BENCHMARK(BM_AllSoundClips)->Unit(benchmark::kMillisecond);

void BM_MusicTrack(benchmark::State& state) {
    // Argument 0 picks the menu track and any other value the gameplay one; the label shows the
    // chosen name beside the bare number.
    const char* name = state.range(0) == 0 ? "music_menu" : "music_gameplay";
    for (auto _ : state)
        benchmark::DoNotOptimize(Assets::MakeSoundClip(name)->data());
    state.SetLabel(name);
}
BENCHMARK(BM_MusicTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EngineLoop(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Assets::MakeSoundClip("engine_sedan")->data());
}
BENCHMARK(BM_EngineLoop)->Unit(benchmark::kMillisecond);

void BM_WorldTexturesAndMaterials(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Assets::MakeWorldMaterials());
}
BENCHMARK(BM_WorldTexturesAndMaterials)->Unit(benchmark::kMillisecond);

void BM_WorldMeshes(benchmark::State& state) {
    // Made once, outside the timed loop, so that the figure holds the meshes without the
    // materials' cost.
    const Assets::WorldMaterials m = Assets::MakeWorldMaterials();
    for (auto _ : state)
        MakeWorld(m);
}
BENCHMARK(BM_WorldMeshes)->Unit(benchmark::kMillisecond);

// Painted, as the first frame that shows them paints them.
void PaintUi(const Assets::UiTextures& t) {
    for (const auto& tex :
         {t.roundButton, t.steeringWheel, t.revDial, t.revNeedle, t.acceleratorPedal, t.brakePedal,
          t.arrowLeft, t.arrowRight, t.horn, t.pause})
        benchmark::DoNotOptimize(tex->rawData().data());
}

void BM_UiTextures(benchmark::State& state) {
    for (auto _ : state)
        PaintUi(Assets::MakeUiTextures());
}
BENCHMARK(BM_UiTextures)->Unit(benchmark::kMillisecond);

void BM_CarModelsOfEveryType(benchmark::State& state) {
    for (auto _ : state)
        MakeAllCars();
}
BENCHMARK(BM_CarModelsOfEveryType)->Unit(benchmark::kMillisecond);

// All of it, as the game makes it at start-up.
void BM_EverythingAtStartUp(benchmark::State& state) {
    for (auto _ : state) {
        MakeAllSounds();
        const Assets::WorldMaterials m = Assets::MakeWorldMaterials();
        MakeWorld(m);
        PaintUi(Assets::MakeUiTextures());
        MakeAllCars();
    }
}
BENCHMARK(BM_EverythingAtStartUp)->Unit(benchmark::kMillisecond);

} // namespace
