// figure_eval: measures the gesture recognizer.
//   figure_eval dataset   user-dependent accuracy on the human unistroke logs
//   figure_eval game      the game's figure set: synthetic drawings, scribbles, human drawings
//   figure_eval export    rewrites assets/figures from the human logs and the hand-made figures
// With no command it runs `dataset` and then `game`.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/gesture/evaluation.h"
#include "engine/gesture/pattern_set.h"
#include "figure_export.h"

namespace fs = std::filesystem;
using namespace engine::gesture;

namespace {

void ShowProgress(const char* what, long done, long total) {
    std::fprintf(stderr, "\r%s: %ld / %ld (%3.0f%%)%s", what, done, total, total ? 100.0 * done / total : 100.0,
                 done >= total ? "\n" : "");
    std::fflush(stderr);
}

GestureLogFolder LoadDataset(const fs::path& folder) {
    GestureLogFolder logs = LoadGestureLogFolder(folder);
    for (const std::string& e : logs.errors) std::fprintf(stderr, "%s\n", e.c_str());
    return logs;
}

int RunDataset(const fs::path& folder, int trials, int maxK, std::uint64_t seed, const RecognizerSettings& settings) {
    const GestureLogFolder logs = LoadDataset(folder);
    if (logs.samples.empty()) {
        std::fprintf(stderr, "figure_eval: no gesture logs under %s\n", folder.string().c_str());
        return 1;
    }
    UserDependentOptions options;
    options.trials = trials;
    options.maxTraining = maxK;
    options.seed = seed;
    options.settings = settings;
    options.progress = [](long d, long t) { ShowProgress("user-dependent trials", d, t); };
    const UserDependentReport r = RunUserDependent(logs.samples, options);

    std::printf("\nUser-dependent protocol on %zu human samples (%s)\n", logs.samples.size(), folder.string().c_str());
    std::printf("%d subject/speed groups, %d classes, %d trials per k per group, seed %llu\n", r.groups, r.classes,
                trials, static_cast<unsigned long long>(seed));
    std::printf(
        "Classification = best class, no rejection. With rejection = the game's settings\n"
        "(score >= %.2f, margin >= %.2f); a rejected sample counts as wrong there.\n\n",
        options.settings.acceptanceThreshold, options.settings.minimumMargin);
    std::printf("   k   tests   classification   with rejection   rejected\n");
    for (const auto& row : r.perK) {
        std::printf("  %2d  %6ld        %7.2f%%         %7.2f%%    %6.2f%%\n", row.k, row.tests, 100.0 * row.accuracy(),
                    100.0 * row.acceptedAccuracy(), row.tests ? 100.0 * row.empty / row.tests : 0.0);
    }
    std::printf(
        "\nMean time of one recognition, resampling included, averaged over k = 1..%d\n"
        "(%d to %d templates): %.1f us with the game's rejection rule, %.1f us for the exact\n"
        "best and runner-up without rejection.\n",
        maxK, r.classes, r.classes * maxK, r.meanRecognizeMicroseconds, r.meanClassifyMicroseconds);
    const bool pass =
        !r.perK.empty() && r.perK.front().accuracy() >= 0.97 && (r.perK.size() < 9 || r.perK[8].accuracy() >= 0.995);
    std::printf("Targets (k=1 >= 97%%, k=9 >= 99.5%%): %s\n", pass ? "met" : "NOT MET");
    return pass ? 0 : 2;
}

int RunGame(const fs::path& figures, const fs::path& dataset, int draws, int scribbles, std::uint64_t seed,
            const RecognizerSettings& settings) {
    const PatternSetLoad load = LoadPatternDirectory(figures);
    if (!load.ok()) {
        std::fprintf(stderr, "%s\n", load.error.c_str());
        return 1;
    }
    const Recognizer recognizer(load.set, settings);
    SyntheticOptions options;
    options.drawsPerPattern = draws;
    options.scribbles = scribbles;
    options.seed = seed;
    options.progress = [](long d, long t) { ShowProgress("synthetic drawings", d, t); };
    const SyntheticReport r = RunSynthetic(recognizer, options);

    const SynthSettings& st = options.synth;
    std::printf("\nGame figure set (%s): %zu figures, acceptance score %.2f, margin %.2f\n", figures.string().c_str(),
                load.set.size(), recognizer.settings().acceptanceThreshold, recognizer.settings().minimumMargin);
    std::printf(
        "Synthetic drawings traced from the figures' own templates, seed %llu: rotation up to "
        "+-%.0f deg,\nstretch +-%.0f%% per axis, drift %.1f%%, jitter %.1f%%, uneven speed, "
        "random direction and stroke order.\n\n",
        static_cast<unsigned long long>(seed), st.maxRotationDegrees, 100 * st.maxStretch, 100 * st.wobble,
        100 * st.jitter);
    std::printf("  %-14s %6s %9s %8s %8s  %-10s  %s\n", "figure", "draws", "correct", "empty", "mean sc", "min sc",
                "confused with");
    bool pass = true;
    for (const auto& p : r.patterns) {
        std::string confused;
        for (const auto& [id, n] : p.confusedWith) confused += id + " x" + std::to_string(n) + " ";
        const double acc = p.draws ? double(p.correct) / p.draws : 0.0;
        pass = pass && acc >= 0.99;
        std::printf("  %-14s %6ld %8.2f%% %7.2f%% %8.3f  %-10.3f  %s\n", p.id.c_str(), p.draws, 100.0 * acc,
                    p.draws ? 100.0 * p.empty / p.draws : 0.0, p.meanScore, p.correct ? p.minScore : 0.0f,
                    confused.c_str());
    }
    std::string as;
    for (const auto& [id, n] : r.scribblesAs) as += id + " x" + std::to_string(n) + " ";
    const double rejected = r.scribbles ? double(r.scribblesEmpty) / r.scribbles : 1.0;
    pass = pass && rejected >= 0.90;
    std::printf("\n  random scribbles: %ld, empty result %.2f%%; accepted as: %s\n", r.scribbles, 100.0 * rejected,
                as.empty() ? "-" : as.c_str());
    std::printf("Targets (each figure >= 99%% as itself, scribbles >= 90%% empty): %s\n", pass ? "met" : "NOT MET");

    // Human drawings of the figures taken from the logs, by subjects whose drawings are not
    // templates: the closest check of how players' figures fare against the shipped set.
    const GestureLogFolder logs = fs::exists(dataset) ? LoadDataset(dataset) : GestureLogFolder{};
    std::vector<GestureSample> heldOut;
    for (const GestureSample& s : logs.samples) {
        if (!figure_eval::IsTemplateSubject(s.subject)) heldOut.push_back(s);
    }
    if (heldOut.empty()) {
        std::printf("\nHuman check skipped: no gesture logs at %s\n", dataset.string().c_str());
        return pass ? 0 : 2;
    }
    const HumanCheckReport h = RunHumanCheck(recognizer, heldOut, figure_eval::IdOfDatasetClass());
    std::printf("\nHuman drawings by subjects not used for templates, game settings (rejection on):\n");
    std::printf("  %-14s %-16s %7s %9s %8s\n", "figure", "class", "samples", "correct", "empty");
    long all = 0, right = 0;
    for (const auto& p : h.patterns) {
        all += p.samples;
        right += p.correct;
        std::printf("  %-14s %-16s %7ld %8.2f%% %7.2f%%\n", p.id.c_str(), p.className.c_str(), p.samples,
                    p.samples ? 100.0 * p.correct / p.samples : 0.0, p.samples ? 100.0 * p.empty / p.samples : 0.0);
    }
    std::printf("  all: %.2f%% of %ld recognised as their figure\n", all ? 100.0 * right / all : 0.0, all);
    return pass ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path root = SPELLWALK_SOURCE_DIR;
    std::string dataset = (root / ".." / "shared" / "datasets" / "unistroke").lexically_normal();
    std::string figures = (root / "assets" / "figures").string();
    std::uint64_t seed = 1;
    int trials = 100, maxK = 9, draws = 1000, scribbles = 1000;
    RecognizerSettings settings;

    CLI::App app{"Measures the gesture recognizer on human logs and on the game's figure set."};
    app.add_option("--dataset", dataset, "folder of human gesture logs (XML)")->capture_default_str();
    app.add_option("--figures", figures, "folder of the game's figure files")->capture_default_str();
    app.add_option("--seed", seed, "seed of every random choice")->capture_default_str();
    app.add_option("--threshold", settings.acceptanceThreshold, "acceptance score of the recognizer")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--margin", settings.minimumMargin, "minimum score margin over the runner-up")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    auto* cmdDataset = app.add_subcommand("dataset", "user-dependent accuracy on the human logs");
    cmdDataset->add_option("--trials", trials, "trials per k per subject and speed")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    cmdDataset->add_option("--max-k", maxK, "largest number of training samples per class")
        ->capture_default_str()
        ->check(CLI::Range(1, 9));
    auto* cmdGame = app.add_subcommand("game", "synthetic and human drawings of the game's figures");
    cmdGame->add_option("--draws", draws, "synthetic drawings per figure")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    cmdGame->add_option("--scribbles", scribbles, "random scribbles")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    auto* cmdExport =
        app.add_subcommand("export", "write the figure files from the human logs and the hand-made figures");
    // Common options may come before or after the command.
    for (CLI::App* sub : {cmdDataset, cmdGame, cmdExport}) sub->fallthrough();
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);

    if (cmdExport->parsed()) {
        const GestureLogFolder logs = LoadDataset(dataset);
        const std::string error = figure_eval::ExportFigures(logs.samples, figures);
        if (!error.empty()) {
            std::fprintf(stderr, "figure_eval: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote %zu figure files to %s\n", figure_eval::GameFigures().size(), figures.c_str());
        return 0;
    }
    int rc = 0;
    if (cmdDataset->parsed() || !cmdGame->parsed())
        rc = std::max(rc, RunDataset(dataset, trials, maxK, seed, settings));
    if (cmdGame->parsed() || !cmdDataset->parsed()) {
        rc = std::max(rc, RunGame(figures, dataset, draws, scribbles, seed, settings));
    }
    return rc;
}
