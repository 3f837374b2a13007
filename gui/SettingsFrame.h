// The user's choices for the next calculation: target material (from the periodic table) and
// primary particle. The frame reports each choice as a signal; it stores nothing for the run.
#pragma once

#include <QFrame>
#include <QString>

class G4Material;
class QPushButton;

class SettingsFrame : public QFrame {
  Q_OBJECT

 public:
  explicit SettingsFrame(QWidget* parent);
  ~SettingsFrame() override;

  // The material picked last; null before the first pick.
  G4Material* getCurrentMaterial() const { return currentMaterial; }

 signals:
  void setMaterial(G4Material* mat);
  void setParticle(QString part);

 public slots:
  void onSetMaterial();
  void onSelectParticle(QString part);

 private:
  G4Material* currentMaterial = nullptr;  // owned by the material table
  QPushButton* materialButton;
};
