// Scene node that draws one trajectory as a polyline of one colour, in mm, unscaled.
#pragma once

#include <ISceneNode.h>
#include <SColor.h>
#include <SMaterial.h>
#include <aabbox3d.h>
#include <vector3d.h>

#include <vector>

class G4VTrajectory;

class GLineNode : public irr::scene::ISceneNode {
 public:
  GLineNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 id);

  void OnRegisterSceneNode() override;
  void render() override;
  const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return box; }
  irr::video::SMaterial& getMaterial(irr::u32 index) override;
  irr::u32 getMaterialCount() const override { return 1; }

  // Borrowed from the event; it must outlive buildLines.
  void setTrajectory(const G4VTrajectory* track) { trajectory = track; }
  void setColor(irr::video::SColor segmentColour) { color = segmentColour; }
  // Copies the trajectory's points and bounds them; with no point the box is left as it was.
  void buildLines();

  irr::s32 getPointCount() const { return pointCount; }
  const std::vector<irr::core::vector3df>& getPoints() const { return points; }
  irr::video::SColor getColor() const { return color; }

 private:
  irr::core::aabbox3d<irr::f32> box;
  std::vector<irr::core::vector3df> points;  // [mm] the trajectory's points in order
  irr::video::SMaterial material;
  const G4VTrajectory* trajectory;
  irr::video::SColor color;
  irr::s32 pointCount;
};
