// brinvale-levels: the level designers' tool. Builds the level design asset from the level folders, checks a
// built asset for what a designer must fix (a stage that cannot be won among it), shows one stage as the game
// reads it, and solves stages: the fewest drags that win each one (config/StageSolver.h says how).
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "authoring/DesignerCheck.h"
#include "authoring/FileText.h"
#include "authoring/LevelSources.h"
#include "authoring/ToolError.h"
#include "common/CommandLine.h"
#include "config/ItemConfig.h"
#include "config/JsonFormatError.h"
#include "config/LevelDesignData.h"
#include "config/StagePuzzle.h"
#include "config/StageSolver.h"
#include "content/GameContent.h"
#include "content/LevelThemes.h"
#include "engine/World.h"
#include "tools/levels/PrettyJson.h"
#include "tools/levels/SolveJson.h"
#include "tools/levels/StageJson.h"

namespace {

// A resource path without a file extension; the World's resources turn it into the path of a real
// file.
constexpr const char* kItemConfigPath = "InGame/ItemConfig";

// A format error knows its place inside the text but not which file that was, so it is raised
// again as a ToolError that carries the file name.
LevelDesignData ReadDesign(const std::string& file) {
    const std::string text = levels::ReadUtf8File(file);
    try {
        return LevelDesignData::FromText(text);
    } catch (const config::JsonFormatError& e) {
        throw levels::ToolError(file, e.what());
    }
}

// The given file, else the game's own asset found by its resource path.
ItemConfig ReadItemConfig(const std::string& file) {
    std::string path = file;
    if (path.empty()) {
        // This World serves only to find the file and is gone at the end of the block; the path is
        // copied out as a string. From there on, a given file and the located one are read and
        // reported in the same way.
        engine::World world(engine::WorldOptions{.assetRoot = content::DefaultAssetRoot()});
        const auto located = world.GetResources().Locate(kItemConfigPath);
        if (!located)
            throw levels::ToolError(content::DefaultAssetRoot().string(),
                                    std::string("no ") + kItemConfigPath + " asset here; pass --item-config FILE");
        path = located->string();
    }
    const std::string text = levels::ReadUtf8File(path);
    try {
        return ItemConfig::FromText(text);
    } catch (const config::JsonFormatError& e) {
        throw levels::ToolError(path, e.what());
    }
}

// The level scenes the game has, which a level's "scene" must name.
std::set<std::string> ShippedScenes() {
    std::set<std::string> scenes;
    for (const content::LevelTheme& theme : content::LevelThemes()) scenes.insert(theme.sceneName);
    return scenes;
}

// Builds the asset, refusing what `check` refuses: the findings, located in the sources, go to standard error.
int Build(const std::string& sourceDir, const std::string& output, const std::string& itemConfigFile) {
    const levels::LevelSources sources = levels::ReadLevelSources(sourceDir, ShippedScenes());
    const ItemConfig items = ReadItemConfig(itemConfigFile);
    // Built from the design and folders in sources, so that findings can point at the texts
    // designers edit rather than at the built asset.
    const levels::SourcePlace place(sources.design, sources.folders);
    const std::vector<std::string> findings = levels::CheckDesign(sources.design, items, place, false);
    // All findings are printed, not just the first, and the return comes before anything touches
    // the output, so an earlier asset stays in place.
    if (!findings.empty()) {
        for (const std::string& line : findings) std::cerr << line << '\n';
        std::cerr << "brinvale-levels: " << findings.size() << " errors; " << output << " left as it was\n";
        return 1;
    }
    const std::filesystem::path parent = std::filesystem::path(output).parent_path();
    std::error_code ec;
    // A bare name such as LevelConfig.json has an empty parent and needs no folder;
    // out/LevelConfig.json needs "out". A folder that already exists is no error, and ec stays
    // clear when the call is skipped.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The overload taking an error code reports failure through ec, which is turned here into the
    // same kind of error as the other file faults.
    if (ec) throw levels::ToolError(parent.string(), "cannot make the folder: " + ec.message());
    levels::WriteFileReplacing(output, levels::PrettyJson(sources.design.ToJson()));
    std::cout << "built " << sources.design.GetLvLength() << " levels into " << output << '\n';
    return 0;
}

int Check(const std::string& file, const std::string& itemConfigFile) {
    const LevelDesignData design = ReadDesign(file);
    const ItemConfig items = ReadItemConfig(itemConfigFile);
    // Places are given in terms of the asset itself, since the level folders are not at hand here.
    // The findings are this command's result, so they go to standard output, while Build sends
    // them to standard error.
    const std::vector<std::string> findings = levels::CheckDesign(design, items, levels::AssetPlace(), true);
    for (const std::string& line : findings) std::cout << line << '\n';
    // The parentheses are needed because << binds more tightly than the conditional operator.
    std::cout << (findings.empty() ? std::string("no errors") : std::to_string(findings.size()) + " errors") << " in "
              << design.GetLvLength() << " levels\n";
    return findings.empty() ? 0 : 1;
}

// Levels and stages are counted from 1 on the command line and in every message.
void RequireStage(const LevelDesignData& design, const std::string& file, std::optional<int> level,
                  std::optional<int> stage) {
    // Only the upper end is tested: the option validator in main lets through nothing below 1, so
    // the index after subtracting 1 is not negative.
    if (level && *level > design.GetLvLength())
        throw levels::ToolError(
            file, "no level " + std::to_string(*level) + " (" + std::to_string(design.GetLvLength()) + " levels)");
    // Comes after the level test, which makes sure that the level index lies within the design. A
    // stage given without a level is not checked at all; Solve passes over the levels that lack
    // it.
    if (level && stage && !design.GetSmallLevelData(*level - 1, *stage - 1))
        throw levels::ToolError(file, "no stage " + std::to_string(*stage) + " in level " + std::to_string(*level) +
                                          " (" + std::to_string(design.GetStageLength(*level - 1)) +
                                          " stages in that level)");
}

int Solve(const std::string& file, std::optional<int> level, std::optional<int> stage,
          const std::string& itemConfigFile) {
    const LevelDesignData design = ReadDesign(file);
    RequireStage(design, file, level, stage);
    const ItemConfig items = ReadItemConfig(itemConfigFile);
    // Counts the stages whose search gave up. One of them does not stop the rest, but it turns the
    // exit code into 1; a stage proven impossible to win is a normal result and does not.
    int incomplete = 0;
    const int firstLevel = level ? *level - 1 : 0;
    // A given level makes this a single pass: level 3 runs from index 2 to below 3. Without one,
    // the loop covers the whole design, and the stage loop works the same way.
    for (int lv = firstLevel; lv < (level ? *level : design.GetLvLength()); ++lv) {
        const int firstStage = stage ? *stage - 1 : 0;
        for (int s = firstStage; s < (stage ? *stage : design.GetStageLength(lv)); ++s) {
            // With --stage 4 and no --level, a level of three stages has nothing at index 3 and is
            // skipped without a message.
            if (!design.GetSmallLevelData(lv, s)) continue;
            const StageSolution solved = SolveStage(StagePuzzle::FromDesign(design, items, lv, s));
            // A search that gave up is reported on standard error only, so that each line on
            // standard output is a finished result.
            if (!solved.complete) {
                std::cerr << "brinvale-levels: level " << lv + 1 << " stage " << s + 1 << ": gave up after "
                          << solved.positions << " positions\n";
                ++incomplete;
                continue;
            }
            // Called without an indent, dump writes no line breaks, which keeps each stage on one
            // line.
            std::cout << levels::SolveJson(lv, s, solved).dump() << '\n';
        }
    }
    return incomplete == 0 ? 0 : 1;
}

int Show(const std::string& file, int level, int stage, const std::string& itemConfigFile) {
    const LevelDesignData design = ReadDesign(file);
    // Both numbers are set here, so this proves that the stage exists. It must come before
    // StageJson, which dereferences the stage's data without testing it.
    RequireStage(design, file, level, stage);
    const ItemConfig items = ReadItemConfig(itemConfigFile);
    std::cout << levels::StageJson(design, items, level - 1, stage - 1).dump() << '\n';
    return 0;
}

}  // namespace

// Declares the four commands, parses the arguments and hands over to the function of the chosen
// command. The exit code is 0 for success, 1 when a command found faults or failed, and 2 when the
// command line itself was wrong.
int main(int argc, char** argv) {
    CLI::App app{"Builds, checks and shows Brinvale's level design data"};
    cli::UseStandardHelp(app, "brinvale-levels");
    // At most one command; none is refused after parsing, so that --version works alone.
    app.require_subcommand(0, 1);
    std::string sourceDir;
    std::string output;
    // The commands bind their options to the same variables, which works because at most one
    // command is accepted per run.
    std::string file;
    std::string itemConfig;
    int level = 0;
    int stage = 0;

    auto* build = app.add_subcommand(
        "build",
        "Build the level design asset from a folder of level folders, after the checks of check: a fault is "
        "reported as FILE:ROW:COLUMN: message and nothing is written");
    build->add_option("SRC_DIR", sourceDir, "Folder holding one folder per level, in play order by name")
        ->required()
        ->type_name("DIR");
    build->add_option("-o,--output", output, "Level design asset to write (LevelConfig.json); its folders are made")
        ->required()
        ->type_name("FILE");

    auto* check = app.add_subcommand(
        "check",
        "Report what a designer must fix in a level design asset (levels, stages, rows and columns count "
        "from 1); exit 1 when anything is found");
    check->add_option("FILE", file, "Level design asset")->required()->type_name("FILE");

    auto* show = app.add_subcommand("show", "Print one stage as the game reads it, as JSON");
    show->add_option("FILE", file, "Level design asset")->required()->type_name("FILE");
    // The limit is the largest int, so that an accepted number fits the variables it is stored in.
    const CLI::Validator index = cli::PositiveWholeNumber(std::numeric_limits<int>::max());
    show->add_option("--level", level, "Level, from 1")->required()->check(index)->type_name("L");
    show->add_option("--stage", stage, "Stage, from 1")->required()->check(index)->type_name("S");

    auto* solve = app.add_subcommand(
        "solve",
        "Search each stage's play and print, one JSON line per stage, whether it can be won, the fewest drags and "
        "a shortest solution, and how many reachable positions have no win left");
    solve->add_option("FILE", file, "Level design asset")->required()->type_name("FILE");
    // Optional, because solve must tell an option left out, meaning all levels or stages, from a
    // given number. For show both are required, so plain ints do.
    std::optional<int> solveLevel;
    std::optional<int> solveStage;
    solve->add_option("--level", solveLevel, "Only this level, from 1")->check(index)->type_name("L");
    solve->add_option("--stage", solveStage, "Only this stage of each level, from 1")->check(index)->type_name("S");

    // The option is added to each command rather than to the app, so it is written after the
    // command's name.
    for (auto* command : {build, check, show, solve})
        command->add_option("--item-config", itemConfig, "Item configuration (default: the game's own)")
            ->type_name("FILE");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Printed here rather than through app.exit, so that any wrong command line gives the same
        // exit code, 2, and a single line of text.
        std::cerr << "brinvale-levels: " << e.what() << " (see --help)\n";
        return 2;
    }
    // Parsing accepts a line without a command, so the missing command is caught here.
    if (app.get_subcommands().empty()) {
        std::cerr << "brinvale-levels: a command is required: build, check, show or solve (see --help)\n";
        return 2;
    }
    try {
        // Exactly one command was parsed by now, so if it is none of these three it is show.
        if (build->parsed()) return Build(sourceDir, output, itemConfig);
        if (check->parsed()) return Check(file, itemConfig);
        if (solve->parsed()) return Solve(file, solveLevel, solveStage, itemConfig);
        return Show(file, level, stage, itemConfig);
    } catch (const levels::ToolError& e) {
        // FILE:ROW:COLUMN: first on the line, where editors look for it.
        std::cerr << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        // Other failures do not come with a file position of the tool's own, so the program's name
        // leads the line instead.
        std::cerr << "brinvale-levels: " << e.what() << '\n';
        return 1;
    }
}
