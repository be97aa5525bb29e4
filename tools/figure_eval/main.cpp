// figure_eval: measures the gesture recognizer, the game's beside the reference.
//   figure_eval dataset   user-dependent accuracy on the human unistroke logs
//   figure_eval game      the game's figure set: synthetic drawings and scribbles
//   figure_eval loso      the game's figures drawn by subjects left out of the set's build
//   figure_eval export    builds the figure files from the human logs and the hand-made figures
// With no command it runs `dataset`, `game` and `loso`.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "evaluation.h"
#include "figure_set.h"

namespace fs = std::filesystem;
using namespace engine::gesture;
using namespace figure_eval;

namespace {

// The carriage return redraws one line in place, and the newline comes only when the work is done.
// Progress goes to stderr so that a report redirected from stdout stays free of it. A total of
// zero shows as 100% and avoids a division by zero.
void ShowProgress(const char* what, long done, long total) {
    std::fprintf(stderr, "\r%s: %ld / %ld (%3.0f%%)%s", what, done, total, total ? 100.0 * done / total : 100.0,
                 done >= total ? "\n" : "");
    std::fflush(stderr);
}

// Load errors are printed but don't stop the run; the samples that did load are still used. The
// callers deal with an empty result themselves.
GestureLogFolder LoadDataset(const fs::path& folder) {
    GestureLogFolder logs = LoadGestureLogFolder(folder);
    for (const std::string& e : logs.errors) std::fprintf(stderr, "%s\n", e.c_str());
    return logs;
}

// An empty whole gives 0, not a division by zero.
double Percent(long part, long whole) { return whole ? 100.0 * part / whole : 0.0; }

// The game's recognizer over the set as it is, and the reference over the same templates with
// thresholds learned by the same rule.
std::vector<SetRecognizer> BothOver(const PatternSet& set, const RecognizerSettings& settings) {
    RejectionOptions rejection;
    // The reference's thresholds are learned with the margin it will later be run with, so
    // --margin affects the learning as well as the recognition. The other rejection options keep
    // their defaults.
    rejection.margin = settings.minimumMargin;
    return {GameSetRecognizer(set, settings),
            ReferenceSetRecognizer(set, LearnReferenceThresholds(set, rejection), settings.acceptanceThreshold,
                                   settings.minimumMargin)};
}

// Returns 0 when all targets are met, 1 when there is nothing to measure and 2 when a target is
// missed. RunGame and RunLeaveOneOut use the same codes, and main combines them.
int RunDataset(const GestureLogFolder& logs, const fs::path& folder, int trials, int maxK, std::uint64_t seed,
               const RecognizerSettings& settings) {
    if (logs.samples.empty()) {
        std::fprintf(stderr, "figure_eval: no gesture logs under %s\n", folder.string().c_str());
        return 1;
    }
    UserDependentOptions options;
    options.trials = trials;
    options.maxTraining = maxK;
    options.seed = seed;
    options.progress = [](long d, long t) { ShowProgress("user-dependent trials", d, t); };
    // These two own the contenders. RunUserDependent gets raw pointers only, so they must stay
    // alive until it returns.
    const auto game = GameContender(settings);
    const auto reference = ReferenceContender(settings.acceptanceThreshold, settings.minimumMargin);
    const UserDependentReport r = RunUserDependent(logs.samples, {game.get(), reference.get()}, options);
    // The report is read in the order the contenders were passed: index 0 is the game, 1 the
    // reference.
    const auto& ours = r.contenders[0];
    const auto& ref = r.contenders[1];

    std::printf("\nUser-dependent protocol on %zu human samples (%s)\n", logs.samples.size(), folder.string().c_str());
    std::printf("%d subject/speed groups, %d classes, %d trials per k per group, seed %llu; both recognizers\n",
                r.groups, r.classes, trials, static_cast<unsigned long long>(seed));
    std::printf(
        "get the same trials. Classification = nearest class, no rejection. With rejection = score >= %.2f\n"
        "and margin >= %.2f (each recognizer's own score); a rejected sample counts as wrong there.\n\n",
        settings.acceptanceThreshold, settings.minimumMargin);
    std::printf("        |            game                   |          reference                |\n");
    std::printf("   k    | classif.  with rej.  rejected     | classif.  with rej.  rejected     | error ratio\n");
    for (size_t i = 0; i < ours.perK.size(); ++i) {
        const auto& a = ours.perK[i];
        const auto& b = ref.perK[i];
        // The ratio compares error rates, not accuracies: 98% against 97% is 0.02 / 0.03, printed
        // as 0.67, so below 1 the game makes fewer mistakes. When the reference makes none the
        // ratio has no value and 0.00 is printed.
        const double ea = 1.0 - a.accuracy(), eb = 1.0 - b.accuracy();
        std::printf("  %2d    | %7.2f%%  %7.2f%%   %6.2f%%      | %7.2f%%  %7.2f%%   %6.2f%%      | %5.2f\n", a.k,
                    100.0 * a.accuracy(), 100.0 * a.acceptedAccuracy(), Percent(a.empty, a.tests), 100.0 * b.accuracy(),
                    100.0 * b.acceptedAccuracy(), Percent(b.empty, b.tests), eb > 0.0 ? ea / eb : 0.0);
    }
    // The template counts follow from one template per class at k = 1 up to maxK per class: 16
    // classes with maxK 9 would read 16 to 144.
    std::printf(
        "\nMean time of one call on a prepared sample, averaged over k = 1..%d (%d to %d templates):\n"
        "  game:      %.1f us with rejection, %.1f us for the exact nearest class\n"
        "  reference: %.1f us with rejection, %.1f us for the exact nearest class\n",
        maxK, r.classes, r.classes * maxK, ours.meanRecognizeMicroseconds, ours.meanNearestMicroseconds,
        ref.meanRecognizeMicroseconds, ref.meanNearestMicroseconds);
    // perK is indexed by k - 1, so front() is k = 1 and perK[8] is k = 9. A run with a smaller
    // --max-k has no k = 9 row, and that target is then skipped. A report without rows fails.
    bool pass = !ours.perK.empty() && ours.perK.front().accuracy() >= 0.97 &&
                (ours.perK.size() < 9 || ours.perK[8].accuracy() >= 0.995);
    std::printf("Targets (k=1 >= 97%%, k=9 >= 99.5%%): %s\n", pass ? "met" : "NOT MET");
    if (!ours.perK.empty()) {
        const double e1 = 1.0 - ours.perK.front().accuracy(), r1 = 1.0 - ref.perK.front().accuracy();
        // A relative goal on top of the fixed one: if the reference errs on 3.00% of the tests,
        // the game may err on at most 2.10%. If the reference makes no errors, the game must make
        // none either.
        const bool k1 = e1 <= 0.70 * r1;
        std::printf("Goal k=1: error %.2f%% at most 70%% of the reference's %.2f%%: %s\n", 100.0 * e1, 100.0 * r1,
                    k1 ? "met" : "NOT MET");
        pass = pass && k1;
        if (ours.perK.size() >= 9) {
            const bool k9 = ours.perK[8].accuracy() >= ref.perK[8].accuracy();
            std::printf("Goal k=9: %.2f%% no worse than the reference's %.2f%%: %s\n", 100.0 * ours.perK[8].accuracy(),
                        100.0 * ref.perK[8].accuracy(), k9 ? "met" : "NOT MET");
            pass = pass && k9;
        }
    }
    return pass ? 0 : 2;
}

// Measures the figure files as they are on disk, not a fresh build, so an edited or outdated file
// shows up in these numbers. No human logs are needed.
int RunGame(const fs::path& figures, int draws, int scribbles, std::uint64_t seed, const RecognizerSettings& settings) {
    const PatternSetLoad load = LoadPatternDirectory(figures);
    if (!load.ok()) {
        std::fprintf(stderr, "%s\n", load.error().c_str());
        return 1;
    }
    SyntheticOptions options;
    options.drawsPerPattern = draws;
    options.scribbles = scribbles;
    options.seed = seed;
    options.progress = [](long d, long t) { ShowProgress("synthetic drawings", d, t); };
    const SyntheticReport r = RunSynthetic(load.set, BothOver(load.set, settings), options);

    // The printed distortion limits are read from the options the run used, so the text follows if
    // the defaults change.
    const SynthSettings& st = options.synth;
    std::printf("\nGame figure set (%s): %zu figures; acceptance score %.2f unless a figure has its own,\n",
                figures.string().c_str(), load.set.size(), settings.acceptanceThreshold);
    std::printf(
        "margin %.2f. Synthetic drawings traced from the figures' own templates, seed %llu: rotation up to\n"
        "+-%.0f deg, stretch +-%.0f%% per axis, drift %.1f%%, jitter %.1f%%, uneven speed, random direction\n"
        "and stroke order.\n",
        settings.minimumMargin, static_cast<unsigned long long>(seed), st.maxRotationDegrees, 100 * st.maxStretch,
        100 * st.wobble, 100 * st.jitter);
    // Starts as met, and any single miss by the game clears it for good. The reference's rows are
    // printed for comparison and never change the result.
    bool pass = true;
    for (size_t n = 0; n < r.recognizers.size(); ++n) {
        const auto& rec = r.recognizers[n];
        std::printf("\n  %s\n  %-14s %6s %9s %8s %8s  %-8s  %s\n", rec.name.c_str(), "figure", "draws", "correct",
                    "empty", "mean sc", "min sc", "confused with");
        for (const auto& p : rec.patterns) {
            std::string confused;
            for (const auto& [id, count] : p.confusedWith) confused += id + " x" + std::to_string(count) + " ";
            const double acc = p.draws ? double(p.correct) / p.draws : 0.0;
            // Judged figure by figure, not on the average: with 1000 draws each, one figure with
            // 989 correct fails the run even if all the others are perfect.
            if (n == 0) pass = pass && acc >= 0.99;
            // minScore starts at 1.0 and covers correct answers only, so with none correct it
            // would look like a perfect score; 0 is printed instead.
            std::printf("  %-14s %6ld %8.2f%% %7.2f%% %8.3f  %-8.3f  %s\n", p.id.c_str(), p.draws, 100.0 * acc,
                        Percent(p.empty, p.draws), p.meanScore, p.correct ? p.minScore : 0.0f, confused.c_str());
        }
        std::string as;
        for (const auto& [id, count] : rec.scribblesAs) as += id + " x" + std::to_string(count) + " ";
        // With --scribbles 0 there is nothing to reject and the share counts as 1.0, so the
        // scribble target doesn't fail a run that left scribbles out.
        const double rejected = rec.scribbles ? double(rec.scribblesEmpty) / rec.scribbles : 1.0;
        if (n == 0) pass = pass && rejected >= 0.90;
        std::printf("  random scribbles: %ld, empty result %.2f%%; accepted as: %s\n", rec.scribbles, 100.0 * rejected,
                    as.empty() ? "-" : as.c_str());
    }
    std::printf("Targets for the game (each figure >= 99%% as itself, scribbles >= 90%% empty): %s\n",
                pass ? "met" : "NOT MET");
    return pass ? 0 : 2;
}

int RunLeaveOneOut(const GestureLogFolder& logs, const fs::path& folder, int scribbles, std::uint64_t seed,
                   const RecognizerSettings& settings) {
    if (logs.samples.empty()) {
        std::fprintf(stderr, "figure_eval: no gesture logs under %s\n", folder.string().c_str());
        return 1;
    }
    LeaveOneOutOptions options;
    options.scribbles = scribbles;
    options.seed = seed;
    options.progress = [](long d, long t) { ShowProgress("leave-one-subject-out folds", d, t); };
    // The callback receives each fold's own build, so the reference learns its thresholds from
    // that fold's templates and never from the shipped figures. Its reference to settings is valid
    // for the whole call.
    const LeaveOneOutReport r = RunLeaveOneSubjectOut(
        logs.samples, [&settings](const FigureSetBuild& build) { return BothOver(build.set, settings); }, options);
    // A fold whose set couldn't be built ends the command before anything is printed, since the
    // tables need results for every subject.
    if (!r.error.empty()) {
        std::fprintf(stderr, "figure_eval: %s\n", r.error.c_str());
        return 1;
    }
    std::printf(
        "\nLeave one subject out: for each subject the game's figure set (templates and rejection) is\n"
        "built from the other subjects' drawings only, and the subject's drawings of the figures'\n"
        "classes are recognised with the game's rejection rule; %ld random scribbles (seed %llu) are\n"
        "drawn against every fold's set. Correct = recognised as its own figure.\n",
        r.scribblesPerFold, static_cast<unsigned long long>(seed));
    std::printf("\n  %-14s", "figure");
    for (const auto& rec : r.recognizers) std::printf(" | %-9s all   worst subject", rec.name.c_str());
    std::printf("\n");
    bool pass = true;
    // Pools the counts before dividing, so each drawing weighs the same, not each subject: 10 of
    // 10 and 45 of 90 give 55 of 100, 55%, where the mean of the two percentages would be 75%.
    const auto pooled = [](const std::map<int, LeaveOneOutReport::Cell>& bySubject) {
        long samples = 0, correct = 0;
        for (const auto& [s, c] : bySubject) {
            samples += c.samples;
            correct += c.correct;
        }
        return Percent(correct, samples);
    };
    for (const std::string& id : r.ids) {
        std::printf("  %-14s", id.c_str());
        for (size_t n = 0; n < r.recognizers.size(); ++n) {
            const auto& bySubject = r.recognizers[n].cells.at(id);
            int worst = 0;
            // Above any possible percentage, so the first subject is taken even at 100%. On a tie
            // the lower subject number stays, because the map is walked in ascending order and the
            // comparison is strict.
            double worstValue = 101.0;
            for (const auto& [s, c] : bySubject) {
                const double v = Percent(c.correct, c.samples);
                if (v < worstValue) {
                    worstValue = v;
                    worst = s;
                }
            }
            const double all = pooled(bySubject);
            // The goal looks at the pooled value; the worst subject is shown but doesn't decide
            // the result.
            if (n == 0) pass = pass && all >= 97.0;
            std::printf(" | %8.2f%%   s%02d %6.2f%%    ", all, worst, worstValue);
        }
        std::printf("\n");
    }
    for (size_t n = 0; n < r.recognizers.size(); ++n) {
        const auto& rec = r.recognizers[n];
        std::printf("\n  %s, per subject left out (correct / empty; confusions listed below)\n  %-14s",
                    rec.name.c_str(), "figure");
        for (const int s : r.subjects) std::printf("        s%02d", s);
        std::printf("\n");
        // Confusions are collected while the table is printed and written after it, because
        // printing them at once would break up the rows.
        std::string confusions;
        for (const std::string& id : r.ids) {
            std::printf("  %-14s", id.c_str());
            for (const int s : r.subjects) {
                // at() throws when an entry is absent, so a report has to hold a cell for every
                // listed figure and subject, including those without a correct answer.
                const auto& c = rec.cells.at(id).at(s);
                std::printf(" %5.1f/%4.1f", Percent(c.correct, c.samples), Percent(c.empty, c.samples));
                for (const auto& [other, count] : c.confusedWith) {
                    confusions +=
                        "  " + id + " as " + other + " x" + std::to_string(count) + " (s0" + std::to_string(s) + ")\n";
                }
            }
            std::printf("\n");
        }
        std::printf("  %-14s", "scribbles empty");
        for (const int s : r.subjects) {
            const double v = Percent(rec.scribblesEmpty.at(s), r.scribblesPerFold);
            // Unlike the figures, scribbles are judged per fold: one subject's set that rejects
            // too few fails the goal even if the others reject them all.
            if (n == 0) pass = pass && v >= 90.0;
            std::printf("     %5.1f ", v);
        }
        std::printf("\n%s", confusions.c_str());
    }
    std::printf(
        "Goals for the game (every figure >= 97%% over all subjects, scribbles >= 90%% empty in every fold): %s\n",
        pass ? "met" : "NOT MET");
    return pass ? 0 : 2;
}

// With check set, nothing is written and out is ignored: the build is compared with the files in
// figures. The return value is 1 both when files differ and when the build or the writing fails,
// so a script can simply test for non-zero. No seed is passed in, as --seed has no part in the
// export.
int Export(const GestureLogFolder& logs, const fs::path& figures, const std::string& out, bool check) {
    const FigureSetBuild build = BuildFigureSet(logs.samples, ShippedTemplateSubjects());
    if (!build.ok()) {
        std::fprintf(stderr, "figure_eval: %s\n", build.error.c_str());
        return 1;
    }
    if (check) {
        const std::vector<std::string> differing = DifferingFigureFiles(build, figures);
        for (const std::string& name : differing) std::printf("differs: %s\n", name.c_str());
        std::printf("%s: %s\n", figures.string().c_str(),
                    differing.empty() ? "the figure files are what the export builds" : "figure files differ");
        return differing.empty() ? 0 : 1;
    }
    const fs::path folder = out.empty() ? figures : fs::path(out);
    if (const std::string error = WriteFigureFiles(build, folder); !error.empty()) {
        std::fprintf(stderr, "figure_eval: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %zu figure files to %s\n", build.set.size(), folder.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The macro has to be defined by the build as the source folder. Both default paths start from
    // it, so they don't depend on the directory the tool is started in.
    const fs::path root = SPELLWALK_SOURCE_DIR;
    std::string dataset = (root / ".." / "shared" / "datasets" / "unistroke").lexically_normal();
    std::string figures = (root / "assets" / "figures").string();
    std::uint64_t seed = 1;
    int trials = 100, maxK = 9, draws = 1000, scribbles = 1000;
    std::string out;
    bool check = false;
    // The defaults of RecognizerSettings are the defaults of --threshold and --margin. They apply
    // to dataset, game and loso; Export takes no settings.
    RecognizerSettings settings;

    CLI::App app{
        "Measures the gesture recognizer, the game's beside the reference, on human logs and on the game's "
        "figure set."};
    app.add_option("--dataset", dataset, "folder of human gesture logs (XML)")->capture_default_str();
    app.add_option("--figures", figures, "folder of the game's figure files")->capture_default_str();
    app.add_option("--seed", seed, "seed of every random choice")->capture_default_str();
    app.add_option("--threshold", settings.acceptanceThreshold,
                   "acceptance score of the recognizers, for figures without their own")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--margin", settings.minimumMargin, "minimum score margin over the runner-up")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 1.0f));
    auto* cmdDataset = app.add_subcommand("dataset", "user-dependent accuracy on the human logs");
    cmdDataset->add_option("--trials", trials, "trials per k per subject and speed")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    // The upper limit of 9 matches the k = 9 targets in RunDataset, which read the last possible
    // row, perK[8].
    cmdDataset->add_option("--max-k", maxK, "largest number of training samples per class")
        ->capture_default_str()
        ->check(CLI::Range(1, 9));
    auto* cmdGame = app.add_subcommand("game", "synthetic drawings of the game's figures and scribbles");
    cmdGame->add_option("--draws", draws, "synthetic drawings per figure")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    auto* cmdLoso = app.add_subcommand("loso", "the game's figures drawn by subjects left out of the set's build");
    // Both commands share one variable, which is safe to bind twice because at most one command
    // can be given. Without a command, options such as --scribbles or --trials aren't accepted,
    // and the initial values above are used.
    for (CLI::App* sub : {cmdGame, cmdLoso}) {
        sub->add_option("--scribbles", scribbles, "random scribbles")
            ->capture_default_str()
            ->check(CLI::NonNegativeNumber);
    }
    auto* cmdExport = app.add_subcommand(
        "export", "build the figure files from the human logs and the hand-made figures (into --figures)");
    cmdExport->add_option("--out", out, "write into this folder instead of --figures");
    cmdExport->add_flag("--check", check, "write nothing; exit 1 when the files in --figures differ from the build");
    // Common options may come before or after the command.
    for (CLI::App* sub : {cmdDataset, cmdGame, cmdLoso, cmdExport}) sub->fallthrough();
    // Zero or one command: none means the three measurements, and export runs only when it is
    // named.
    app.require_subcommand(0, 1);
    // On a bad option or --help this macro prints the message and returns from main, so nothing
    // below runs with half-read settings.
    CLI11_PARSE(app, argc, argv);

    const bool all = app.get_subcommands().empty();
    GestureLogFolder logs;
    // Only game on its own can do without the human logs, so it skips loading them.
    if (all || !cmdGame->parsed()) logs = LoadDataset(dataset);
    // Export returns here and is never combined with the measurements.
    if (cmdExport->parsed()) return Export(logs, figures, out, check);
    // The worst code wins and a failure doesn't stop the later measurements: if dataset misses a
    // target (2), game passes (0) and loso can't run (1), all three are still tried and the
    // program exits with 2.
    int rc = 0;
    if (all || cmdDataset->parsed()) rc = std::max(rc, RunDataset(logs, dataset, trials, maxK, seed, settings));
    if (all || cmdGame->parsed()) rc = std::max(rc, RunGame(figures, draws, scribbles, seed, settings));
    if (all || cmdLoso->parsed()) rc = std::max(rc, RunLeaveOneOut(logs, dataset, scribbles, seed, settings));
    return rc;
}
