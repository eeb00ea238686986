// brinvale-levels: the level designers' tool. Builds the level design asset from the level folders, checks a
// built asset for what a designer must fix (a stage that cannot be won among it), shows one stage as the game
// reads it, and solves stages: the fewest drags that win each one (rules/StageSolver.h says how).
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

#include "config/ItemConfig.h"
#include "config/JsonFormatError.h"
#include "config/LevelDesignData.h"
#include "content/GameContent.h"
#include "engine/World.h"
#include "rules/StagePuzzle.h"
#include "rules/StageSolver.h"
#include "tools/levels/DesignerCheck.h"
#include "tools/levels/FileText.h"
#include "tools/levels/LevelSources.h"
#include "tools/levels/PrettyJson.h"
#include "tools/levels/SolveJson.h"
#include "tools/levels/StageJson.h"
#include "tools/levels/ToolError.h"

namespace {

constexpr const char* kItemConfigPath = "InGame/ItemConfig";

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

int Build(const std::string& sourceDir, const std::string& output) {
    const LevelDesignData design = levels::ReadLevelSources(sourceDir);
    levels::WriteFileReplacing(output, levels::PrettyJson(design.ToJson()));
    std::cout << "built " << design.GetLvLength() << " levels into " << output << '\n';
    return 0;
}

int Check(const std::string& file, const std::string& itemConfigFile) {
    const LevelDesignData design = ReadDesign(file);
    const ItemConfig items = ReadItemConfig(itemConfigFile);
    const std::vector<std::string> findings = levels::CheckDesign(design, items);
    for (const std::string& line : findings) std::cout << line << '\n';
    std::cout << (findings.empty() ? std::string("no errors") : std::to_string(findings.size()) + " errors") << " in "
              << design.GetLvLength() << " levels\n";
    return findings.empty() ? 0 : 1;
}

int Solve(const std::string& file, std::optional<int> level, std::optional<int> stage,
          const std::string& itemConfigFile) {
    const LevelDesignData design = ReadDesign(file);
    if (level && *level >= design.GetLvLength())
        throw levels::ToolError(file, "no level " + std::to_string(*level) + " (0-based; " +
                                          std::to_string(design.GetLvLength()) + " levels)");
    if (level && stage && !design.GetSmallLevelData(*level, *stage))
        throw levels::ToolError(file, "no stage " + std::to_string(*stage) + " in level " + std::to_string(*level) +
                                          " (0-based; " + std::to_string(design.GetStageLength(*level)) +
                                          " stages in that level)");
    const ItemConfig items = ReadItemConfig(itemConfigFile);
    int incomplete = 0;
    for (int lv = level.value_or(0); lv < (level ? *level + 1 : design.GetLvLength()); ++lv) {
        for (int s = stage.value_or(0); s < (stage ? *stage + 1 : design.GetStageLength(lv)); ++s) {
            if (!design.GetSmallLevelData(lv, s)) continue;
            const StageSolution solved = SolveStage(StagePuzzle::FromDesign(design, items, lv, s));
            if (!solved.complete) {
                std::cerr << "brinvale-levels: level " << lv << " stage " << s << ": gave up after " << solved.positions
                          << " positions\n";
                ++incomplete;
                continue;
            }
            std::cout << levels::SolveJson(lv, s, solved).dump() << '\n';
        }
    }
    return incomplete == 0 ? 0 : 1;
}

int Show(const std::string& file, int level, int stage, const std::string& itemConfigFile) {
    const LevelDesignData design = ReadDesign(file);
    if (!design.GetSmallLevelData(level, stage))
        throw levels::ToolError(file, "no stage " + std::to_string(stage) + " in level " + std::to_string(level) +
                                          " (0-based; " + std::to_string(design.GetLvLength()) + " levels, " +
                                          std::to_string(design.GetStageLength(level)) + " stages in that level)");
    const ItemConfig items = ReadItemConfig(itemConfigFile);
    std::cout << levels::StageJson(design, items, level, stage).dump() << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds, checks and shows Brinvale's level design data"};
    app.require_subcommand(1);
    std::string sourceDir;
    std::string output;
    std::string file;
    std::string itemConfig;
    int level = 0;
    int stage = 0;

    auto* build = app.add_subcommand("build", "Build the level design asset from a folder of level folders");
    build->add_option("SRC_DIR", sourceDir, "Folder holding one folder per level, in play order by name")->required();
    build->add_option("-o,--output", output, "Level design asset to write (LevelConfig.json)")->required();

    auto* check = app.add_subcommand(
        "check",
        "Report what a designer must fix in a level design asset (levels, stages, rows and columns count "
        "from 1); exit 1 when anything is found");
    check->add_option("FILE", file, "Level design asset")->required();

    auto* show = app.add_subcommand("show", "Print one stage as the game reads it, as JSON");
    show->add_option("FILE", file, "Level design asset")->required();
    const CLI::Validator index(
        [](std::string& value) { return value.starts_with("-") ? std::string("indices count from 0") : std::string(); },
        "INDEX");
    show->add_option("--level", level, "Level index, from 0")->required()->check(index);
    show->add_option("--stage", stage, "Stage index, from 0")->required()->check(index);

    auto* solve = app.add_subcommand(
        "solve",
        "Search each stage's play and print, one JSON line per stage, whether it can be won, the fewest drags and "
        "a shortest solution, and how many reachable positions have no win left");
    solve->add_option("FILE", file, "Level design asset")->required();
    std::optional<int> solveLevel;
    std::optional<int> solveStage;
    solve->add_option("--level", solveLevel, "Only this level, from 0")->check(index);
    solve->add_option("--stage", solveStage, "Only this stage of each level, from 0")->check(index);

    for (auto* command : {check, show, solve})
        command->add_option("--item-config", itemConfig, "Item configuration (default: the game's own)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "brinvale-levels: " << e.what() << " (see --help)\n";
        return 2;
    }
    try {
        if (build->parsed()) return Build(sourceDir, output);
        if (check->parsed()) return Check(file, itemConfig);
        if (solve->parsed()) return Solve(file, solveLevel, solveStage, itemConfig);
        return Show(file, level, stage, itemConfig);
    } catch (const std::exception& e) {
        std::cerr << "brinvale-levels: " << e.what() << '\n';
        return 1;
    }
}
