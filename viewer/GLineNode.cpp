#include "GLineNode.h"

#include "G4VTrajectory.hh"
#include "G4VTrajectoryPoint.hh"

#include <ISceneManager.h>
#include <IVideoDriver.h>

GLineNode::GLineNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager,
                     irr::s32 id)
    : irr::scene::ISceneNode(parent, manager, id),
      box(-1, -1, -1, 1, 1, 1),
      trajectory(nullptr),
      pointCount(0) {
  material.Wireframe = true;
  material.Lighting = false;
  material.Thickness = 1;
}

void GLineNode::OnRegisterSceneNode() {
  if (IsVisible) SceneManager->registerNodeForRendering(this, irr::scene::ESNRP_AUTOMATIC);
  irr::scene::ISceneNode::OnRegisterSceneNode();
}

void GLineNode::render() {
  irr::video::IVideoDriver* driver = SceneManager->getVideoDriver();
  driver->setMaterial(material);
  driver->setTransform(irr::video::ETS_WORLD, AbsoluteTransformation);
  for (irr::s32 i = 1; i < pointCount; ++i) driver->draw3DLine(points[i - 1], points[i], color);
}

irr::video::SMaterial& GLineNode::getMaterial(irr::u32) { return material; }

void GLineNode::buildLines() {
  pointCount = trajectory ? trajectory->GetPointEntries() : 0;
  if (pointCount < 0) pointCount = 0;
  points.assign(static_cast<size_t>(pointCount), irr::core::vector3df(0, 0, 0));
  for (irr::s32 i = 0; i < pointCount; ++i) {
    const G4ThreeVector position = trajectory->GetPoint(i)->GetPosition();
    points[static_cast<size_t>(i)].set(static_cast<irr::f32>(position.x()),
                                       static_cast<irr::f32>(position.y()),
                                       static_cast<irr::f32>(position.z()));
  }
  if (pointCount > 0) {
    box.reset(points[0]);
    for (size_t i = 1; i < points.size(); ++i) box.addInternalPoint(points[i]);
  }
}
