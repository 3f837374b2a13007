// What orvel-batch does only when asked, a plot picture and the track viewer, lives in a plugin
// beside the executable (liborvel-batch-gui.so): a run without them loads neither Qt's widgets
// nor Irrlicht, which would cost it more start-up time than its tables.
#pragma once

#include <string>

#include "SceneShow.h"

struct RunResult;

namespace orvel::batch {

// The plugin's entry points, by their C names.
using WritePlotFunction = bool (*)(const RunResult& result, const std::string& file,
                                   std::string& error);
constexpr const char* kWritePlotSymbol = "orvel_batch_write_plot";
constexpr const char* kShowSceneSymbol = "orvel_batch_show_scene";
constexpr const char* kGuiPluginFile = "liborvel-batch-gui.so";

// The entry point of that name, the plugin loaded on first use; null, with what to do in error,
// when the plugin or the name is missing.
void* findGuiPluginSymbol(const char* name, std::string& error);

}  // namespace orvel::batch
