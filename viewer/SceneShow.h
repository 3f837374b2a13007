// Showing an event's scene in the Irrlicht viewer. Code that only makes scenes (the event action)
// reaches this through a function it is handed, so a program that shows none does not load
// Irrlicht.
#pragma once

#include <functional>
#include <memory>

#include "ViewerScene.h"
#include "irrWindow.h"

// Makes the viewer of one event; empty: the window of the options.
using ViewerFactory = std::function<std::unique_ptr<irrWindow>(const ViewerOptions&)>;

// How showing a scene ended.
enum class ViewerOutcome { CouldNotOpen, Shown, SnapshotWritten, SnapshotFailed };

// Gives the scene to a window that has not started its loop. The window borrows from the
// scene, which must outlive the loop.
void loadScene(irrWindow& window, const ViewerScene& scene);

// Opens a viewer, shows the scene until the viewer closes (a snapshot viewer closes by itself
// after its frames) and says how it went.
ViewerOutcome showScene(const ViewerScene& scene, const ViewerOptions& options,
                        const ViewerFactory& factory);
