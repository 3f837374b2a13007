#include "SettingsFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "G4Material.hh"
#include "MaterialDialog.h"

SettingsFrame::SettingsFrame(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Box);

  materialButton = new QPushButton(QStringLiteral("Select Material"), this);
  auto* materialLabel = new QLabel(QStringLiteral("Select basic material:"), this);
  auto* particleLabel = new QLabel(QStringLiteral("Select particle:"), this);
  auto* particleBox = new QComboBox(this);
  particleBox->setEditable(false);
  particleBox->addItem(QStringLiteral("Proton"));
  particleBox->addItem(QStringLiteral("Electron"));
  particleBox->addItem(QStringLiteral("Neutron"));
  particleBox->setCurrentIndex(0);

  auto* grid = new QGridLayout();
  grid->setSpacing(5);
  grid->addWidget(materialLabel, 1, 1);
  grid->addWidget(materialButton, 1, 2);
  grid->addWidget(particleLabel, 2, 1);
  grid->addWidget(particleBox, 2, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 0);
  layout->addStretch(1);

  // Connected after filling, so the filling itself announces nothing.
  connect(materialButton, SIGNAL(clicked()), this, SLOT(onSetMaterial()));
  connect(particleBox, SIGNAL(currentIndexChanged(const QString&)), this,
          SLOT(onSelectParticle(QString)));
}

SettingsFrame::~SettingsFrame() = default;

void SettingsFrame::onSetMaterial() {
  MaterialDialog dialog(nullptr);
  if (dialog.exec() != QDialog::Accepted) return;
  G4Material* material = dialog.getMaterial();
  currentMaterial = material;
  materialButton->setText(QString::fromStdString(material->GetName()));
  emit setMaterial(material);
}

void SettingsFrame::onSelectParticle(QString part) { emit setParticle(part); }
