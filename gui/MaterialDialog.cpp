#include "MaterialDialog.h"

#include <exception>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>

#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4ios.hh"

namespace {

// Elements offered, in order of atomic number, at their period (row) and group (column). The
// lanthanides, actinides and everything after radium are left out.
struct ElementCell {
  const char* symbol;
  int row;
  int column;
};

constexpr ElementCell kElements[] = {
    {"H", 1, 1},    {"He", 1, 18},  {"Li", 2, 1},   {"Be", 2, 2},   {"B", 2, 13},
    {"C", 2, 14},   {"N", 2, 15},   {"O", 2, 16},   {"F", 2, 17},   {"Ne", 2, 18},
    {"Na", 3, 1},   {"Mg", 3, 2},   {"Al", 3, 13},  {"Si", 3, 14},  {"P", 3, 15},
    {"S", 3, 16},   {"Cl", 3, 17},  {"Ar", 3, 18},  {"K", 4, 1},    {"Ca", 4, 2},
    {"Sc", 4, 3},   {"Ti", 4, 4},   {"V", 4, 5},    {"Cr", 4, 6},   {"Mn", 4, 7},
    {"Fe", 4, 8},   {"Co", 4, 9},   {"Ni", 4, 10},  {"Cu", 4, 11},  {"Zn", 4, 12},
    {"Ga", 4, 13},  {"Ge", 4, 14},  {"As", 4, 15},  {"Se", 4, 16},  {"Br", 4, 17},
    {"Kr", 4, 18},  {"Rb", 5, 1},   {"Sr", 5, 2},   {"Y", 5, 3},    {"Zr", 5, 4},
    {"Nb", 5, 5},   {"Mo", 5, 6},   {"Tc", 5, 7},   {"Ru", 5, 8},   {"Rh", 5, 9},
    {"Pd", 5, 10},  {"Ag", 5, 11},  {"Cd", 5, 12},  {"In", 5, 13},  {"Sn", 5, 14},
    {"Sb", 5, 15},  {"Te", 5, 16},  {"I", 5, 17},   {"Xe", 5, 18},  {"Cs", 6, 1},
    {"Ba", 6, 2},   {"Hf", 6, 4},   {"Ta", 6, 5},   {"W", 6, 6},    {"Re", 6, 7},
    {"Os", 6, 8},   {"Ir", 6, 9},   {"Pt", 6, 10},  {"Au", 6, 11},  {"Hg", 6, 12},
    {"Tl", 6, 13},  {"Pb", 6, 14},  {"Bi", 6, 15},  {"Po", 6, 16},  {"At", 6, 17},
    {"Rn", 6, 18},  {"Fr", 7, 1},   {"Ra", 7, 2}};

}  // namespace

MaterialDialog::MaterialDialog(QWidget* parent) : QDialog(parent) {
  auto* mapper = new QSignalMapper(this);
  auto* table = new QGridLayout();
  table->setSpacing(1);
  for (const ElementCell& element : kElements) {
    const QString symbol = QString::fromLatin1(element.symbol);
    auto* button = new QPushButton(symbol, this);
    button->setMaximumWidth(30);
    // A click picks at once; Enter must not pick whichever element holds the focus by default.
    button->setAutoDefault(false);
    table->addWidget(button, element.row, element.column);
    connect(button, SIGNAL(clicked()), mapper, SLOT(map()));
    mapper->setMapping(button, QStringLiteral("G4_") + symbol);
  }
  connect(mapper, SIGNAL(mapped(const QString&)), this, SLOT(onSelectElement(const QString&)));

  auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton->setAutoDefault(false);
  auto* buttonRow = new QHBoxLayout();
  buttonRow->addWidget(cancelButton, 0, Qt::AlignRight);
  connect(cancelButton, SIGNAL(clicked()), this, SLOT(reject()));

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(20);
  layout->addLayout(table, 0);
  layout->addLayout(buttonRow, 0);
}

MaterialDialog::~MaterialDialog() = default;

void MaterialDialog::onSelectElement(const QString& name) {
  nistManager = G4NistManager::Instance();
  G4Material* material = nullptr;
  QString problem;
  try {
    material = nistManager->FindOrBuildMaterial(name.toUtf8().toStdString(), true, false);
  } catch (const std::exception& error) {
    problem = QString::fromUtf8(error.what());
  }
  // Every offered element is in the database; should the engine still refuse one, the user
  // keeps the table open and can pick another instead of losing the program.
  if (!material) {
    QMessageBox::warning(this, QStringLiteral("Orvel: material not available"),
                         QStringLiteral("The material %1 could not be built%2. Pick another "
                                        "element or cancel.")
                             .arg(name, problem.isEmpty() ? QString() : ": " + problem));
    return;
  }
  selectedMaterial = material;
  G4cout << "\nMaterialDialog::onSelectElement: material: " << selectedMaterial->GetName()
         << G4endl;
  accept();
}
